/*
 * Covers the project's function look-ups and text builders: output numbers resolved to module
 * channels by address, the room and output kind of each function type, timed-function chains,
 * function texts in each display mode with or without tabs, Windows-1252 names, whether a function
 * counts as defined, and the module and output texts. Each test fills an EnglishState by adding
 * modules with Module, where the second and third arguments are the module type and address, and
 * by naming channels with Channel, which can also take a room and a kind. The results are compared
 * with literal expected values, so a change to a format or a numbering rule shows up as a changed
 * string or number.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/cp1252.h"
#include "project/function_lookup.h"
#include "texts/function_texts.h"
#include "texts_fixture.h"

namespace vendolar {
namespace {

using testing::EnglishState;

// Module type codes passed to Module. A module of another type, such as 0, never serves an output.
constexpr std::uint8_t kRelayModule = 111;
constexpr std::uint8_t kDimmerModule = 131;
constexpr std::uint8_t kMotorModule = 201;

// ---- Output numbering -----------------------------------------------------

TEST(OutputNames, OutputNumbersMapToModuleAddressAndChannel) {
  // The cases show the numbering. Relay n is channel (n-1)%8 of the relay module at address
  // (n-1)/8, so relay 9 is address 1, channel 0. Motor n is channel (n-1)%4 at address (n-1)/4, so
  // motor 5 is address 1, channel 0, and channel 4 is never reached.
  EnglishState s;
  // Modules deliberately not in address order, and a free module of the
  // relay address in front, so the look-up by address is what counts.
  s.Module(3, 0, 1);  // Type 0: never found
  auto& relays1 = s.Module(4, kRelayModule, 1);
  auto& relays0 = s.Module(5, kRelayModule, 0);
  auto& dimmers0 = s.Module(6, kDimmerModule, 0);
  auto& motors1 = s.Module(7, kMotorModule, 1);
  auto& motors0 = s.Module(8, kMotorModule, 0);
  EnglishState::Channel(relays0, 0, "R1");
  EnglishState::Channel(relays0, 7, "R8");
  EnglishState::Channel(relays1, 0, "R9");
  EnglishState::Channel(relays1, 7, "R16");
  EnglishState::Channel(dimmers0, 2, "D3");
  EnglishState::Channel(motors0, 3, "M4");
  EnglishState::Channel(motors1, 0, "M5");
  EnglishState::Channel(motors1, 4, "not a motor channel");

  // An empty name that no channel holds, so that a missing module shows.
  s.project.EmptyName.Assign("(no name)");
  struct Case {
    char group;
    // The number is signed so that 0 and -7 can be tested. Neither matches a channel, and both
    // give the empty name.
    long n;
    const char* name;
  } cases[] = {
      {'R', 1, "R1"}, {'R', 8, "R8"}, {'R', 9, "R9"}, {'R', 16, "R16"}, {'R', 17, ""}, {'R', 0, ""}, {'R', -7, ""},
      {'D', 3, "D3"}, {'D', 9, ""},   {'M', 4, "M4"}, {'M', 5, "M5"},   {'M', 9, ""},  {'M', 0, ""},
  };
  for (const auto& c : cases) {
    const FixedText<50> name = c.group == 'R'   ? GetRelayName(s.project, c.n)
                               : c.group == 'D' ? GetDimmerName(s.project, c.n)
                                                : GetMotorName(s.project, c.n);
    // An empty expected string in a row marks "no module serves this output".
    if (*c.name == '\0') {
      // No module serves the output: exactly the project's empty name.
      EXPECT_EQ(name, s.project.EmptyName) << c.group << c.n;
    } else {
      // The channel's name as stored, trailing blanks included.
      EXPECT_EQ(name.Str(), std::string(c.name) + std::string(50 - std::strlen(c.name), ' ')) << c.group << c.n;
    }
  }
}

// ---- Rooms and output kinds ---------------------------------------------

struct RoomKindCase {
  int type;
  long number;
  int room;
  int kind;
};

// The two extra arguments to Channel are the room and the output kind. Types 6 and 55 read Motors:
// if RelayNumber is not 255, the relay's room is used; if it is 255, motor output MotorNumber is
// used. The kind is always 6 when the motor is found. A timed function (type 5) has no room (-1)
// and takes the kind of what it points to, so timed 6 → timed 2 → relay 4 gives 2.
TEST(FunctionRoomAndKind, FollowTheRowsOfEachFunctionType) {
  EnglishState s;
  Project& p = s.project;
  auto& relays = s.Module(1, kRelayModule, 0);
  auto& relays2 = s.Module(2, kRelayModule, 2);
  auto& dimmers = s.Module(3, kDimmerModule, 0);
  auto& motors = s.Module(4, kMotorModule, 0);
  EnglishState::Channel(relays, 3, "Light", 4, 2);          // relay 4
  EnglishState::Channel(relays, 5, "Power relay", 5, 4);    // relay 6
  EnglishState::Channel(relays2, 0, "Direction", 6, 5);     // relay 17
  EnglishState::Channel(dimmers, 1, "Spots", 7, 2);         // dimmer 2
  EnglishState::Channel(motors, 2, "Blind", 8, 5);          // motor output 3

  p.Motors[1].RelayNumber = 6;
  p.Motors[1].MotorNumber = 3;  // ignored: the relay counts
  p.Motors[2].RelayNumber = 255;
  p.Motors[2].MotorNumber = 3;
  p.Motors[3].RelayNumber = 17;
  p.Motors[4].RelayNumber = 99;  // no module
  p.TimedFunctions[2] = {1, 4, 255, 10, {}};
  p.TimedFunctions[3] = {8, 7, 0, 0, {}};
  p.TimedFunctions[4] = {6, 2, 0, 0, {}};
  p.TimedFunctions[5] = {103, 3, 0, 0, {}};
  p.TimedFunctions[6] = {5, 2, 0, 0, {}};   // timed -> timed -> relay
  p.TimedFunctions[7] = {5, 70, 0, 0, {}};  // target outside the list
  p.LocalMoods[7].Room = 9;
  p.LocalMoods[7].OutputKind = 7;
  p.GeneralMoods[19].Room = 10;
  p.GeneralMoods[19].OutputKind = 8;
  p.TimedLocalMoods[9].Room = 11;
  p.TimedLocalMoods[9].OutputKind = 1;
  p.Flags[4].Param1 = 3;
  p.Flags[4].Param2 = 2;

  // The fields are type, number, expected room and expected kind. The types that come last in the
  // table (flags without a touchscreen, 0, 3, 4, 7, 11, 12, 14, 20) return room -1 and kind 0.
  const RoomKindCase withoutTouchscreen[] = {
      {1, 4, 4, 2},      {1, 12, 0, 0},    {1, 0, 0, 0},        {2, 2, 7, 2},      {2, 3, 0, 0},
      {6, 1, 5, 6},      {55, 1, 5, 6},    {6, 2, 8, 6},        {6, 3, 6, 6},      {6, 4, 0, 0},
      {6, 88, 0, 0},     {103, 3, 8, 5},   {103, 4, 0, 0},      {5, 2, -1, 2},     {5, 3, -1, 7},
      {5, 4, -1, 6},     {5, 5, -1, 5},    {5, 6, -1, 2},       {5, 7, -1, 0},     {5, 70, -1, 0},
      {8, 7, 9, 7},      {8, 125, 0, 0},   {10, 19, 10, 8},     {10, 20, 0, 0},    {9, 9, 11, 1},
      {9, 10, 0, 0},     {15, 4, -1, 0},   {0, 1, -1, 0},       {3, 1, -1, 0},     {4, 1, -1, 0},
      {7, 1, -1, 0},     {11, 1, -1, 0},   {12, 2, -1, 0},      {14, 1, -1, 0},    {20, 1, -1, 0},
  };
  for (const auto& c : withoutTouchscreen) {
    EXPECT_EQ(GetFunctionRoom(p, c.type, c.number), c.room) << c.type << "/" << c.number;
    EXPECT_EQ(GetFunctionOutputKind(p, c.type, c.number), c.kind) << c.type << "/" << c.number;
  }

  // Interface 0 of type 29 does not count; a named one above it does.
  p.Interfaces[0].Type = 29;
  EnglishState::Name(p.Interfaces[0].Name, "Built-in");
  // Interface 0 of type 29 is not enough: flag 4 still has no room.
  EXPECT_EQ(GetFunctionRoom(p, 15, 4), -1);
  p.Interfaces[12].Type = 29;
  EnglishState::Name(p.Interfaces[12].Name, "Hall screen");
  // Once a named interface of type 29 exists, flag 4 takes Param1 as its room and Param2 as its
  // kind. Flag 5 has both params at 0.
  const RoomKindCase withTouchscreen[] = {{15, 4, 3, 2}, {15, 40, 0, 0}, {15, 5, 0, 0}};
  for (const auto& c : withTouchscreen) {
    EXPECT_EQ(GetFunctionRoom(p, c.type, c.number), c.room) << c.number;
    EXPECT_EQ(GetFunctionOutputKind(p, c.type, c.number), c.kind) << c.number;
  }
}

// Chains of timed functions must end even when they loop. A function that points to itself, a
// cycle of two, and a chain that enters that cycle all give kind 0.
TEST(FunctionRoomAndKind, TimedFunctionChainsThatLoopEndWithKindZero) {
  EnglishState s;
  Project& p = s.project;
  auto& relays = s.Module(1, kRelayModule, 0);
  EnglishState::Channel(relays, 0, "Light", 1, 2);
  p.TimedFunctions[0] = {5, 0, 0, 0, {}};   // itself
  p.TimedFunctions[1] = {5, 2, 0, 0, {}};   // 1 -> 2 -> 1
  p.TimedFunctions[2] = {5, 1, 0, 0, {}};
  p.TimedFunctions[3] = {5, 1, 0, 0, {}};   // into the loop above
  p.TimedFunctions[10] = {5, 11, 0, 0, {}}; // a long chain that ends on relay 1
  // The chain runs through 60 timed functions (10 to 69) before it reaches relay 1. That it still
  // resolves to kind 2 shows that long chains are followed to the end.
  for (std::uint8_t i = 11; i < 69; ++i) p.TimedFunctions[i] = {5, static_cast<std::uint8_t>(i + 1), 0, 0, {}};
  p.TimedFunctions[69] = {1, 1, 0, 0, {}};
  for (long n : {0L, 1L, 2L, 3L}) EXPECT_EQ(GetFunctionOutputKind(p, 5, n), 0) << n;
  EXPECT_EQ(GetFunctionOutputKind(p, 5, 10), 2);
}

// ---- Function texts ---------------------------------------------------------

struct TextCase {
  int type;
  long number;
  int mode;
  bool tabs;
  const char* text;
};

// The fixture has named relays 5 to 8 and dimmer 3 with various rooms and kinds. Rooms 3, 4 and 5
// are named, and so is one entry in each of several lists. Some names have leading or trailing
// blanks, and the texts show them trimmed.
class FunctionTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    Project& p = s.project;
    auto& relays = s.Module(1, kRelayModule, 0);
    EnglishState::Channel(relays, 4, "Kitchen light", 3, 2);  // relay 5
    EnglishState::Channel(relays, 5, "Spare relay", 0, 0);    // relay 6
    EnglishState::Channel(relays, 6, "Odd room", 60, 9);      // relay 7: room past the list, unknown kind
    EnglishState::Channel(relays, 7, "Küche", 4, 1);          // relay 8
    auto& dimmers = s.Module(2, kDimmerModule, 0);
    EnglishState::Channel(dimmers, 2, "Hall spots", 5, 2);    // dimmer 3
    s.Room(3, "  Kitchen ");
    s.Room(4, "Küche");
    s.Room(5, "Hall");
    EnglishState::Name(p.TimedFunctions[5].Name, "Stairs");
    p.TimedFunctions[5].FunctionType = 1;
    p.TimedFunctions[5].FunctionNumber = 5;
    EnglishState::Name(p.Sensors[0].Name, "Hall");
    EnglishState::Name(p.Sensors[1].Name, " ");
    EnglishState::Name(p.AudioZones[3].Name, "Living");
    EnglishState::Name(p.Conditions[2].Name, "  Dark outside  ");
    EnglishState::Name(p.Rooms[7].Name, "  Attic ");
    EnglishState::Name(p.Messages[9].Name, "Alarm");
    EnglishState::Name(p.Interfaces[5].Name, "Hall panel");
    p.Interfaces[5].Type = 29;
    EnglishState::Name(p.Outputs[7].Name, "Spare");
    EnglishState::Name(p.LocalMoods[124].Name, "Evening");
    p.LocalMoods[124].Room = 3;
    p.LocalMoods[124].OutputKind = 7;
  }
  // Every test goes through this helper, with the project, code table and texts of one
  // EnglishState.
  std::string Text(int type, long n, int mode, bool tabs) {
    return GetFunctionText(s.state.project, s.state.codes, s.texts, type, n, mode, tabs);
  }
  EnglishState s;
};

TEST_F(FunctionTexts, ColumnsInEveryModeAndSeparator) {
  // Mode 0 gives the name only. Mode 1 adds a type code, room and kind, mode 2 adds the number,
  // and mode 3 adds both. Numbers are zero-padded to two digits in a field of three (5 → " 05",
  // 124 → "124"). With tabs, each " - " and the gap after the number or code become a tab. Type 22
  // names sensor n-1 and adds ": Down", so number 0 has no name. Type 0 is "None" in every mode,
  // and an unknown type gives "Function: type number" whatever the mode.
  const TextCase cases[] = {
      {1, 5, 0, false, "Kitchen light"},
      {1, 5, 0, true, "Kitchen light"},
      {1, 5, 1, false, "REL Kitchen - Light - Kitchen light"},
      {1, 5, 1, true, "REL\tKitchen\tLight\tKitchen light"},
      {1, 5, 2, false, " 05 Kitchen - Light - Kitchen light"},
      {1, 5, 2, true, " 05\tKitchen\tLight\tKitchen light"},
      {1, 5, 3, false, "REL  05 Kitchen - Light - Kitchen light"},
      {1, 5, 3, true, "REL  05\tKitchen\tLight\tKitchen light"},
      // Room 0 and kind 0: the placeholder, no " - ".
      {1, 6, 3, false, "REL  06 » » Spare relay"},
      {1, 6, 1, true, "REL\t» \t» \tSpare relay"},
      // A room past the list and a kind without a name keep their separators.
      {1, 7, 3, false, "REL  07  - - Odd room"},
      {1, 7, 1, true, "REL\t\t\tOdd room"},
      // Windows-1252 names come out as UTF-8.
      {1, 8, 3, false, "REL  08 Küche - Device - Küche"},
      {2, 3, 3, false, "DIM  03 Hall - Light - Hall spots"},
      {16, 3, 0, false, "Hall spots"},
      // A timed function has no room: no room or kind columns.
      {5, 5, 3, false, "TMD  05 Stairs"},
      {5, 5, 3, true, "TMD  05\tStairs"},
      {8, 124, 2, false, "124 Kitchen - Mood - Evening"},
      // Sensors show their number plus 1; sub-functions name sensor n - 1.
      {20, 0, 3, false, "SEN  01 Hall"},
      {22, 1, 3, false, "TMP  01 Hall: Down"},
      {22, 1, 0, false, "Hall: Down"},
      {22, 2, 0, false, ": Down"},
      {22, 0, 3, false, "TMP  00"},
      {22, 0, 0, false, ""},
      {22, 37, 0, false, ""},
      {36, 4, 0, false, "Living: On"},
      {36, 33, 0, false, ""},
      {31, 3, 2, false, " 03 Living"},
      {60, 2, 0, false, "Dark outside"},
      {101, 7, 0, false, "Attic"},
      {14, 3, 0, false, "Regime: Presence simulation"},
      {14, 7, 0, false, ""},
      {53, 1, 0, false, "No-Action Control ON/OFF"},
      {53, 2, 0, false, ""},
      {54, 9, 0, false, "Alarm"},
      {54, 10, 3, false, "MSG  10"},
      {52, 5, 0, false, "Hall panel"},
      {200, 7, 0, false, "Spare"},
      {1, 200, 0, false, ""},
      {0, 5, 3, false, "None"},
      {0, 0, 0, true, "None"},
      {18, 3, 0, false, "Function: 18 3"},
      {18, 3, 3, true, "Function: 18 3"},
      {250, 1, 1, false, "Function: 250 1"},
  };
  // The streamed fields identify the failing row, since the message also prints the tabs flag as 0
  // or 1.
  for (const auto& c : cases)
    EXPECT_EQ(Text(c.type, c.number, c.mode, c.tabs), c.text)
        << "type " << c.type << " number " << c.number << " mode " << c.mode << " tabs " << c.tabs;
}

// Types 6 and 55 share the Motors list, and 12 and 5 share the timed functions. Type 103 reads
// motor module channels by output number, and 28 reads the sensors directly without the offset of
// 22. The blank rows name entries that were left unnamed.
TEST_F(FunctionTexts, NameColumnReadsTheListOfEachFunctionType) {
  // Every list names a different entry, so reading the wrong list or the
  // wrong entry gives a blank or another name.
  Project& p = s.project;
  // Motor output 2 is channel 1 of the motor module at address 0.
  auto& motors = s.Module(3, kMotorModule, 0);
  EnglishState::Channel(motors, 1, "Blind", 0, 6);  // motor output 2
  EnglishState::Name(p.Motors[3].Name, "Garage door");
  EnglishState::Name(p.FanFunctions[2].Name, "Bathroom fan");
  EnglishState::Name(p.TimedLocalMoods[9].Name, "Goodnight");
  EnglishState::Name(p.GeneralMoods[19].Name, "Away");
  EnglishState::Name(p.TransparentFunctions[24].Name, "Gate");
  EnglishState::Name(p.IfThenElseFunctions[39].Name, "Night check");
  EnglishState::Name(p.ProcessFunctions[9].Name, "Heating watch");
  EnglishState::Name(p.Flags[39].Name, "Holiday");
  EnglishState::Name(p.Interfaces[99].Name, "Attic keys");
  const struct {
    int type;
    long number;
    const char* name;
  } cases[] = {
      {103, 2, "Blind"},        {103, 3, ""},
      {12, 5, "Stairs"},        {12, 70, ""},
      {6, 3, "Garage door"},    {55, 3, "Garage door"},      {6, 88, ""},   {55, 2, ""},
      {7, 2, "Bathroom fan"},   {7, 10, ""},
      {9, 9, "Goodnight"},      {9, 10, ""},
      {10, 19, "Away"},         {10, 20, ""},
      {11, 24, "Gate"},         {11, 25, ""},
      {4, 39, "Night check"},   {4, 40, ""},
      {3, 9, "Heating watch"},  {3, 10, ""},
      {15, 39, "Holiday"},      {15, 40, ""},
      {51, 5, "Hall panel"},    {100, 5, "Hall panel"},      {52, 99, "Attic keys"}, {100, 100, ""},
      {28, 0, "Hall"},          {28, 36, ""},                {20, 36, ""},
      {31, 32, ""},             {60, 30, ""},                {101, 50, ""},          {200, 252, ""},
      {16, 121, ""},            {2, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(c.type, c.number, 0, false), c.name) << "type " << c.type << " number " << c.number;
}

// The Windows-1252 name must equal the UTF-8 name-only text converted back, for every type from 0
// to 255, and also for -1 and for numbers beyond the named entries.
TEST_F(FunctionTexts, Windows1252NamesAreTheNameOnlyTextsConverted) {
  // The central unit's images take names in Windows-1252 straight from the
  // records; they must read as the name-only text does, for every type.
  EXPECT_EQ(GetFunctionNameCp1252(s.project, s.state.codes, s.texts, 1, 8), "K\xFC" "che");
  for (int type = 0; type <= 255; ++type)
    for (long n : {-1L, 0L, 1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L, 9L, 124L, 200L})
      EXPECT_EQ(GetFunctionNameCp1252(s.project, s.state.codes, s.texts, type, n),
                Utf8ToCp1252(Text(type, n, kDisplayNameOnly, false)))
          << "type " << type << " number " << n;
}

// Relay 4 has no channel name and counts as free, just like timed function 6 and sensor -1 (type
// 22, number 0). Type 0 and the unknown type 18 count as defined, which matches the texts they get
// above.
TEST_F(FunctionTexts, FreeEntriesAndNumbersOutsideTheListsAreNotDefined) {
  const struct {
    int type;
    long number;
    bool defined;
  } cases[] = {
      {1, 5, true},   {1, 4, false},  {1, -1, false}, {5, 5, true},   {5, 6, false}, {5, 70, false},
      {22, 1, true},  {22, 0, false}, {8, 124, true}, {8, 125, false}, {0, 3, true}, {18, 3, true},
      {60, 2, true},  {60, 3, false}, {101, 7, true}, {101, 8, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsFunctionDefined(s.state.project, s.state.codes, s.texts, c.type, c.number), c.defined) << c.type << "/" << c.number;
}

TEST_F(FunctionTexts, ModuleAndOutputTextsKeepTheNamesBlanks) {
  // These names are kept at their stored 50 characters, trailing blanks included.
  const std::string hallPanel = "Hall panel" + std::string(40, ' ');
  const std::string spare = "Spare" + std::string(45, ' ');
  const std::string module1 = "Module 1" + std::string(42, ' ');
  const std::string kitchen = "Kitchen light" + std::string(37, ' ');
  const struct {
    char which;  // 'M' module text, 'O' output text
    int group;
    long number;
    int mode;
    bool tabs;
    std::string text;
  } cases[] = {
      {'M', 22, 5, 3, false, "I 05  PLN " + hallPanel},
      {'M', 22, 5, 2, true, "I 05 \t" + hallPanel},
      {'M', 22, 5, 1, false, "PLN " + hallPanel},
      {'M', 22, 5, 0, false, " " + hallPanel},
      {'M', 22, 5, 0, true, "\t" + hallPanel},
      {'M', 2, 1, 3, false, "O 01  RNO " + module1},
      {'M', 0, 7, 3, false, "07  NO " + spare},
      {'M', 22, 100, 3, false, "I 100  "},
      {'M', 9, 7, 3, false, "07   "},
      {'O', 0, 7, 3, false, "07  NO  " + spare},
      {'O', 0, 7, 1, true, "NO\t\t" + spare},
      {'O', 0, 7, 0, false, " " + spare},
      {'O', 1, 5, 2, false, "05  " + kitchen},
      // An output no module holds takes the empty name like any other.
      {'O', 1, 123, 2, false, "123 " + std::string(50, ' ')},
      {'O', 2, 123, 0, false, " " + std::string(50, ' ')},
      {'O', 3, 5, 3, false, ""},
      {'O', 0, 252, 3, false, "252 NO  "},
  };
  // 'M' rows go to GetModuleText and the others to GetOutputText, and both take the same
  // arguments.
  for (const auto& c : cases) {
    const std::string text = c.which == 'M' ? GetModuleText(s.state.project, s.state.codes, c.group, c.number, c.mode, c.tabs)
                                            : GetOutputText(s.state.project, s.state.codes, c.group, c.number, c.mode, c.tabs);
    EXPECT_EQ(text, c.text) << c.which << " " << c.group << "/" << c.number << " mode " << c.mode;
  }
}

}  // namespace
}  // namespace vendolar
