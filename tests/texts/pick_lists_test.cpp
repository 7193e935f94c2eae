/*
 * Tests for the pick-list builders, run on an English fixture state: FillFunctionTypeLists
 * (function-type groups per editor context), FillFunctionList (entries of one type from the
 * project) and SelectByItemData (choosing list rows by their data). Each test fills a
 * MemoryItemList and compares its data and texts with expected values. Entry data packs a function
 * type and a number as type * 256 + number, so 257 is type 1, number 1. Several tests also check
 * that the list index is reset and that the UI fixture recorded no boxes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/memory_item_list.h"
#include "texts/pick_lists.h"
#include "texts_fixture.h"

namespace vendolar {
namespace {

using testing::EnglishState;
using Data = std::vector<std::int32_t>;
using Strings = std::vector<std::string>;

// ---- Function-type lists ----------------------------------------------------

TEST(FunctionTypeLists, ClockEditorContextGivesTheSixteenGroups) {
  EnglishState s;
  MemoryItemList list;
  // The stale entry and the selection show that filling replaces the list's contents and clears
  // its index, instead of appending.
  list.AddItem("left over", 77);
  list.SetListIndex(0);
  FillFunctionTypeLists(s.state.codes, s.texts, kClockEditorContext, &list);
  // The order follows the context, not the numeric value of the codes.
  EXPECT_EQ(list.Data(), (Data{1, 2, 5, 8, 9, 10, 54, 51, 52, 66, 65, 15, 14, 4, 3, 53}));
  EXPECT_EQ(list.Texts(), (Strings{"Relays", "Dimmers", "Timed function", "Local mood", "Timed local mood",
                                   "General mood", "Messages and Alarmen", "TP zoemer", "Button simulation",
                                   "Audio", "Sensor functions", "Flags", "Clock functions",
                                   "If-Then-Else functions", "Process functions", "Service"}));
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_TRUE(s.ui.boxes.empty());
}

// With a language offset of 10000, the table ids 10210 and 10211 supply the first two group names.
// An entry in FunctionTypeName overrides the name of type 5, which is the third entry. The data
// codes do not change with the language.
TEST(FunctionTypeLists, TextsFollowTheLanguageAndTheDataStay) {
  EnglishState s;
  s.table.Set(10000 + 210, "Relais");
  s.table.Set(10000 + 211, "Dimmers NL");
  s.project.SystemSettings.LanguageOffset = 10000;
  s.state.codes.FunctionTypeName[5] = "Tijdfunctie";
  MemoryItemList list;
  FillFunctionTypeLists(s.state.codes, s.texts, kClockEditorContext, &list);
  EXPECT_EQ(list.Data(), (Data{1, 2, 5, 8, 9, 10, 54, 51, 52, 66, 65, 15, 14, 4, 3, 53}));
  EXPECT_EQ(list.ItemText(0), "Relais");
  EXPECT_EQ(list.ItemText(1), "Dimmers NL");
  EXPECT_EQ(list.ItemText(2), "Tijdfunctie");
}

// Each row lists a context and the codes expected in the first, second and third list. An empty
// row means that the context fills nothing into that list.
TEST(FunctionTypeLists, EveryContextRow) {
  EnglishState s;
  const Data standardKinds{0, 1, 2, 6, 7};
  const Data ifThenElse{0, 1, 2, 5, 6, 55, 7, 8, 9, 10, 15, 66, 65, 4, 3};
  const struct {
    int context;
    Data list1, list2, list3;
  } cases[] = {
      {15, {}, {}, {0, 8, 2, 1, 7}},
      {11, {1, 2, 8, 15, 4, 3}, {}, standardKinds},
      {5, {1, 2, 8, 15, 4, 3}, {}, standardKinds},
      {12, {1, 2, 8, 15, 4, 3}, {}, standardKinds},
      {7, {1, 2, 8, 15, 66, 65}, {1}, {}},
      {6, {1, 103}, {1, 103}, standardKinds},
      {4, ifThenElse, ifThenElse, {}},
      {3, {1, 2, 5, 8, 9, 10, 15, 60}, {1, 2, 5, 55, 8, 9, 15}, {}},
      {8, {1, 2, 5, 6, 55, 7, 8, 9, 10, 54, 51, 66, 65, 15, 14, 4, 3, 53}, {}, standardKinds},
      {9, {1, 2, 5, 6, 55, 7, 8, 9, 10, 54, 51, 66, 65, 15, 14, 4, 3, 53}, {}, standardKinds},
      {10, {5, 55, 8, 9, 54, 51, 66, 65, 15, 14, 4, 3, 53}, {}, standardKinds},
      {60, {1, 2, 8, 10, 15, 14, 65, 28}, {}, {}},
      {100,
       {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 66, 65, 14, 54, 4, 3, 53},
       {0, 1, 2, 5, 6, 7, 8, 9, 10, 66, 65, 14, 54, 4, 3, 53, 16},
       {}},
      {53, {0, 1, 8, 9, 10, 3}, {}, {}},
      {0, {}, {}, {}},
      {1, {}, {}, {}},
      {70, {}, {}, {}},
  };
  // The first two lists start with a stale item that must disappear. The third starts with an item
  // that must survive, because that list is appended to.
  for (const auto& c : cases) {
    MemoryItemList l1, l2, l3;
    l1.AddItem("old", 99);
    l2.AddItem("old", 99);
    l3.AddItem("kept", 99);
    FillFunctionTypeLists(s.state.codes, s.texts, c.context, &l1, &l2, &l3);
    Data expected3{99};
    expected3.insert(expected3.end(), c.list3.begin(), c.list3.end());
    EXPECT_EQ(l1.Data(), c.list1) << "context " << c.context;
    EXPECT_EQ(l2.Data(), c.list2) << "context " << c.context;
    EXPECT_EQ(l3.Data(), expected3) << "context " << c.context;
  }
}

// Covers the texts of the relay, dimmer and output-kind lists, and shows that null list pointers
// are skipped.
TEST(FunctionTypeLists, TextsOfRelaysDimmersAndOutputKinds) {
  EnglishState s;
  MemoryItemList l1, l2, l3;
  FillFunctionTypeLists(s.state.codes, s.texts, 53, &l1);
  EXPECT_EQ(l1.Texts(), (Strings{"None", "Switch", "Local mood", "Timed local mood", "General mood",
                                 "Process functions"}));
  FillFunctionTypeLists(s.state.codes, s.texts, 100, &l1, &l2);
  EXPECT_EQ(l1.ItemText(1), "Switch");
  EXPECT_EQ(l1.ItemText(2), "Dimming");
  // The trailing space is part of the expected text.
  EXPECT_EQ(l2.ItemText(16), "Continuous dimming ");
  FillFunctionTypeLists(s.state.codes, s.texts, 15, nullptr, nullptr, &l3);
  FillFunctionTypeLists(s.state.codes, s.texts, 15, nullptr, nullptr, &l3);  // appended twice
  EXPECT_EQ(l3.Texts(), (Strings{"Not visible", "Control", "Light", "Device", "Mood", "Not visible", "Control",
                                 "Light", "Device", "Mood"}));
  FillFunctionTypeLists(s.state.codes, s.texts, 6, &l1, &l2);
  // Context 6 refills l1, whose data is {1, 103}, so the motor entry uses type 103.
  EXPECT_EQ(l1.Texts(), (Strings{"Relays", "MOTOR Output"}));
}

// ---- Function lists -----------------------------------------------------------

class FunctionLists : public ::testing::Test {
 protected:
  // Wraps FillFunctionList with the fixture's state and list; by default it adds no extra entry
  // and produces no grid rows at detail 1.
  bool Fill(int type, int mode, bool tabs, bool grid = false, int detail = 1,
            ExtraEntry extra = ExtraEntry::Nothing) {
    return FillFunctionList(s.state.project, s.state.codes, s.texts, list, type, mode, tabs, grid, detail, extra);
  }
  EnglishState s;
  MemoryItemList list;
};

// With no modules, ExtraEntry::None still yields a lone "None" row with data -1.
TEST_F(FunctionLists, RelaysAndDimmersByOutputNumber) {
  EXPECT_FALSE(Fill(1, 2, false, false, 1, ExtraEntry::None));
  EXPECT_EQ(list.Texts(), Strings{"None"});
  EXPECT_EQ(list.Data(), Data{-1});

  auto& r0 = s.Module(1, 111, 0);
  auto& r1 = s.Module(2, 111, 1);
  auto& d0 = s.Module(3, 131, 0);
  EnglishState::Channel(r0, 0, "Hall", 0, 2);
  EnglishState::Channel(r0, 1, "Porch", 0, 2);
  EnglishState::Channel(r1, 0, "Garage", 0, 1);
  EnglishState::Channel(d0, 7, "Spots", 0, 2);
  // The data are 1 * 256 + relay number. Channel 0 of the module at position 1 becomes relay 9
  // (256 + 9 = 265), so each module position covers eight relays.
  EXPECT_FALSE(Fill(1, 2, false));
  EXPECT_EQ(list.Data(), (Data{257, 258, 265}));
  EXPECT_EQ(list.Texts(), (Strings{" 01 » Light - Hall", " 02 » Light - Porch", " 09 » Device - Garage"}));
  EXPECT_EQ(list.ListIndex(), -1);
  // Dimmer module 0, channel 7 is dimmer 8, which gives 2 * 256 + 8 = 520.
  Fill(2, 0, false);
  EXPECT_EQ(list.Data(), Data{520});
  EXPECT_EQ(list.Texts(), Strings{"Spots"});

  // The limit of the system type bounds the scan.
  s.project.MaxRelays = 8;
  Fill(1, 0, false);
  EXPECT_EQ(list.Data(), (Data{257, 258}));
}

// Audio data are command * 256 + zone index + 1, so zone 3 shows up as 4. Only named zones produce
// entries.
TEST_F(FunctionLists, AudioCommandsPerZoneByDetail) {
  EnglishState::Name(s.project.AudioZones[3].Name, "Living");
  EnglishState::Name(s.project.AudioZones[5].Name, "Kitchen");
  // Detail 2 gives commands 36 to 42 for each zone.
  EXPECT_FALSE(Fill(kAudioGroup, 0, false, false, 2));
  Data expected;
  for (int z : {4, 6})
    for (int t = 36; t <= 42; ++t) expected.push_back(t * 256 + z);
  EXPECT_EQ(list.Data(), expected);
  EXPECT_EQ(list.ItemText(0), "Living: On");
  EXPECT_EQ(list.ItemText(6), "Living: Aux");
  EXPECT_EQ(list.ItemText(7), "Kitchen: On");

  // With detail 1 each zone gets 18 commands, so two zones give 36 rows.
  Fill(kAudioGroup, 0, false);  // detail 1: every command, in the zone's order
  const Data order{34, 36, 37, 38, 39, 40, 41, 42, 32, 33, 44, 45, 46, 47, 48, 49, 43, 35};
  ASSERT_EQ(list.ListCount(), 36);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(list.ItemData(static_cast<int>(i)), order[i] * 256 + 4);
  EXPECT_EQ(list.ItemData(0), 8708);
  EXPECT_EQ(list.ItemText(0), "Living: Power On/Off");

  // Detail 3 lists nothing for audio.
  Fill(kAudioGroup, 0, false, false, 3);
  EXPECT_EQ(list.ListCount(), 0);
  s.project.MaxAudioZones = 4;  // zone 5 lies above the limit
  Fill(kAudioGroup, 0, false, false, 2);
  EXPECT_EQ(list.ListCount(), 7);
}

// Sensor data are code * 256 + sensor index + 1.
TEST_F(FunctionLists, SensorFunctionsOfUsedSensorsOnly) {
  Project& p = s.project;
  EnglishState::Name(p.Sensors[0].Name, "Hall");
  p.Sensors[0].Kind = 0x09;  // temperature (bits 0-2 = 1)
  p.Sensors[0].Data[3] = 1;
  EnglishState::Name(p.Sensors[2].Name, "Bath");
  p.Sensors[2].Kind = 2;  // humidity
  p.Sensors[2].Data[2] = 7;
  EnglishState::Name(p.Sensors[4].Name, "Unused");
  p.Sensors[4].Kind = 1;
  // Sensor 4 has a name and a kind but is left out of both fills.
  p.Sensors[4].Data[0] = 1;  // Data(2) and Data(3) both 0
  // In mode 3 with detail 2, the temperature sensor gives codes 26, 25 and 24, while the humidity
  // sensor gives only 26 and 25.
  EXPECT_FALSE(Fill(kSensorFunctionsGroup, 3, false, false, 2));
  EXPECT_EQ(list.Data(), (Data{26 * 256 + 1, 25 * 256 + 1, 24 * 256 + 1, 26 * 256 + 3, 25 * 256 + 3}));
  EXPECT_EQ(list.Texts(), (Strings{"TMP  01 Hall: Day", "TMP  01 Hall: Night", "TMP  01 Hall: Frost protection",
                                   "TMP  03 Bath: Day", "TMP  03 Bath: Night"}));
  // Mode 0 with detail 1 adds codes 21 to 23 in front for the temperature sensor.
  Fill(kSensorFunctionsGroup, 0, false);
  EXPECT_EQ(list.Data(), (Data{21 * 256 + 1, 22 * 256 + 1, 23 * 256 + 1, 26 * 256 + 1, 25 * 256 + 1,
                               24 * 256 + 1, 21 * 256 + 3, 22 * 256 + 3, 23 * 256 + 3, 26 * 256 + 3,
                               25 * 256 + 3}));
}

TEST_F(FunctionLists, FixedKeysInterfacesAndTheGeneralScan) {
  // The three LCD keys are fixed entries of type 30: 7683 = 30 * 256 + 3 for MENU, then 1 and 2.
  EXPECT_FALSE(Fill(30, 2, false, false, 1, ExtraEntry::None));
  EXPECT_EQ(list.Texts(), (Strings{"None", "MENU", "UP", "DOWN"}));
  EXPECT_EQ(list.Data(), (Data{-1, 7683, 7681, 7682}));

  Project& p = s.project;
  const std::pair<int, std::uint8_t> interfaces[] = {{0, 5}, {1, 5}, {2, 26}, {3, 2}, {4, 9}, {5, 16}, {6, 20}, {7, 29}};
  for (auto [i, type] : interfaces) {
    EnglishState::Name(p.Interfaces[i].Name, "Panel " + std::to_string(i));
    p.Interfaces[i].Type = type;
  }
  p.Interfaces[8].Type = 5;  // no name
  // Each group below lists the numbers (index + 1) of the named interfaces whose Type fits the
  // requested function type. Interface 8 has a fitting type but no name and never appears.
  auto codes = [&](int type) {
    Fill(type, 0, false);
    return list.Data();
  };
  EXPECT_EQ(codes(68), (Data{68 * 256 + 1, 68 * 256 + 2}));
  EXPECT_EQ(codes(51), (Data{51 * 256 + 1, 51 * 256 + 2, 51 * 256 + 3, 51 * 256 + 5}));
  EXPECT_EQ(codes(52), (Data{52 * 256 + 1, 52 * 256 + 3, 52 * 256 + 4, 52 * 256 + 5, 52 * 256 + 6}));
  Fill(68, 3, false);
  // Mode 3 pads the interface text with trailing spaces.
  EXPECT_EQ(list.ItemText(0), "I 01  LCD Panel 1" + std::string(43, ' '));

  EnglishState::Name(p.TimedFunctions[0].Name, "Stairs");
  EnglishState::Name(p.TimedFunctions[69].Name, "Garden");
  // Only named timed functions are listed, with two-digit numbers taken from their index. This is
  // the only fill in this test expected to return true.
  EXPECT_TRUE(Fill(5, 2, false));
  EXPECT_EQ(list.Data(), (Data{5 * 256, 5 * 256 + 69}));
  EXPECT_EQ(list.Texts(), (Strings{" 00 Stairs", " 69 Garden"}));
  EXPECT_FALSE(Fill(14, 0, false));
  EXPECT_EQ(list.ListCount(), 6);  // the six regimes
  // Type 0 lists nothing on its own, so only the optional "None" row can appear.
  EXPECT_FALSE(Fill(0, 0, false, false, 1, ExtraEntry::None));
  EXPECT_EQ(list.Data(), Data{-1});
  EXPECT_FALSE(Fill(0, 0, false));
  EXPECT_EQ(list.ListCount(), 0);
}

// The New entry carries data 255 and is appended only while unnamed slots remain. Once all 25
// transparent functions are named, it is dropped.
TEST_F(FunctionLists, NewEntryOnlyWhileTheListHasRoom) {
  Project& p = s.project;
  EnglishState::Name(p.TransparentFunctions[0].Name, "First");
  Fill(11, 0, false, false, 1, ExtraEntry::New);
  EXPECT_EQ(list.Texts(), (Strings{"First", "New"}));
  EXPECT_EQ(list.Data(), (Data{11 * 256, 255}));
  for (auto& t : p.TransparentFunctions) EnglishState::Name(t.Name, "Used");
  Fill(11, 0, false, false, 1, ExtraEntry::New);
  EXPECT_EQ(list.ListCount(), 25);
  EXPECT_NE(list.Texts().back(), "New");
  Fill(55, 0, false, false, 1, ExtraEntry::New);  // no list of its own
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_TRUE(s.ui.boxes.empty());
}

TEST_F(FunctionLists, GridRowsCarryTheCodes) {
  auto& r0 = s.Module(1, 111, 0);
  EnglishState::Channel(r0, 2, "Hall", 0, 2);
  // With tabs and grid on, the fields of a row are separated by tabs. The None row still comes
  // first with -1.
  Fill(1, 1, true, true, 1, ExtraEntry::None);
  EXPECT_EQ(list.Data(), (Data{-1, 259}));
  EXPECT_EQ(list.ItemText(1), "REL\t» \tLight\tHall");
}

// ---- Selection by item data -------------------------------------------------

TEST(SelectByItemData, SelectsEveryMatchAndReturnsTheLast) {
  // The value 600 occurs twice, and index 7 is preselected so that a failed search can be seen to
  // leave it alone.
  const Data entries{-1, 257, 600, 9, 66, 600, 65, 7681};
  const struct {
    std::int32_t value;
    std::optional<std::int32_t> mask;
    SubFunctions group;
    int result;
    int clicks;
  } cases[] = {
      {600, {}, SubFunctions::Exact, 5, 2},          // duplicates: entry 2, then entry 5
      {-1, {}, SubFunctions::Exact, 0, 1},           // the "None" entry
      {9, {}, SubFunctions::AsGroup, 3, 1},          // 9 is no sub-function type
      {24, {}, SubFunctions::AsGroup, 6, 1},         // sensor sub-function -> 65
      {40, {}, SubFunctions::AsGroup, 4, 1},         // audio command -> 66
      {24, {}, SubFunctions::Exact, -1, 0},
      {1234, {}, SubFunctions::Exact, -1, 0},        // no match
      {30 * 256, 0xFF00, SubFunctions::Exact, 7, 1}, // masked: any LCD key
      {-1, 0xFF, SubFunctions::Exact, 0, 1},         // -1 looks for the mask itself
      {257, 0xFFFF, SubFunctions::Exact, 1, 1},      // only the masked bits are compared
  };
  for (const auto& c : cases) {
    MemoryItemList list;
    for (auto d : entries) list.AddItem("x", d);
    list.SetListIndex(7);
    const int clicksBefore = list.Clicks();
    // Clicks counts one selection per matching row. The returned index is that of the last match,
    // or -1 when nothing matches.
    EXPECT_EQ(SelectByItemData(list, c.value, c.mask, c.group), c.result) << c.value;
    EXPECT_EQ(list.Clicks() - clicksBefore, c.clicks) << c.value;
    EXPECT_EQ(list.ListIndex(), c.result == -1 ? 7 : c.result) << c.value;
  }
}

}  // namespace
}  // namespace vendolar
