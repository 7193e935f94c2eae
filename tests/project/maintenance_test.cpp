// New project, built-in modules, clear routines, look-ups and clean-ups.
#include <cstring>
#include <functional>
#include <type_traits>

#include "project/list_entries.h"
#include "project/module_groups.h"
#include "project/new_project.h"
#include "project/system_limits.h"
#include "project/unused_references.h"
#include "project_fixture.h"

namespace vendolar {
namespace {

using testing::ProjectTest;

// A record whose every byte is 0xAA.
template <typename R>
R Filled() {
  // memset over the whole object is used below, and it is only defined for trivially copyable
  // records. This assert stops the template being used with any other kind of record.
  static_assert(std::is_trivially_copyable_v<R>);
  R r;
  // 0xAA differs from both zero and a space. Any byte a routine writes therefore shows up when the
  // record is compared with a filled one.
  std::memset(static_cast<void*>(&r), 0xAA, sizeof r);
  return r;
}

template <std::size_t N>
FixedText<N> Spaces() {
  // The default-constructed FixedText is the value the tests compare a cleared name with.
  return FixedText<N>{};
}

std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

template <typename List>
void FillList(List& list) {
  // The element type is taken from the loop variable, which is a reference, so cvref is removed
  // before Filled is called.
  for (auto& r : list) r = Filled<std::remove_cvref_t<decltype(r)>>();
}

// Fills every list and settings record with 0xAA.
void FillProject(Project& p) {
  // Only the lists and the three settings records are filled. Fields not named here, such as
  // SystemType, NbtPath and the limits, keep their values.
  FillList(p.Outputs);
  FillList(p.Interfaces);
  FillList(p.OutputModules);
  FillList(p.Rooms);
  FillList(p.TransparentFunctions);
  FillList(p.Flags);
  FillList(p.TimedFunctions);
  FillList(p.IfThenElseFunctions);
  FillList(p.FanFunctions);
  FillList(p.Motors);
  FillList(p.LocalMoods);
  FillList(p.TimedLocalMoods);
  FillList(p.GeneralMoods);
  FillList(p.Sensors);
  FillList(p.AudioZones);
  FillList(p.ZoneNames);
  FillList(p.Conditions);
  FillList(p.Messages);
  FillList(p.ProcessFunctions);
  p.SystemSettings = Filled<SystemSettingsRec>();
  p.ModemSettings = Filled<ModemSettingsRec>();
  p.SettingsBytes = Filled<SettingsBytesRec>();
}

// ---- The reset each clear routine stores, applied to a 0xAA record --------

OutputRec ExpectClearedOutput() {
  OutputRec r;  // every field reset
  return r;
}
InterfaceRec ExpectClearedInterface() { return InterfaceRec{}; }
NamedItemRec ExpectClearedTransparent() { return NamedItemRec{}; }
// Extra stays 0xAA: ClearMotor, like the reset in NewProject, does not write it. Every field left
// at 0xAA in these expected records is one that the routine leaves alone.
MotorRec ExpectClearedMotor() {
  MotorRec r{};
  r.Extra = 0xAA;
  return r;
}
LocalMoodRec ExpectClearedLocalMood() {
  LocalMoodRec r{};
  // Clearing a local mood keeps its room and output kind.
  r.Room = r.OutputKind = 0xAA;
  return r;
}
TimedLocalMoodRec ExpectClearedTimedLocalMood() {
  TimedLocalMoodRec r{};
  r.Room = r.OutputKind = 0xAA;
  return r;
}
GeneralMoodRec ExpectClearedGeneralMood() {
  // The expected record starts fully filled, because clearing a general mood writes only the name,
  // the levels and the members.
  GeneralMoodRec r = Filled<GeneralMoodRec>();
  r.Name = Spaces<50>();
  // The levels are reset from index 1, so RelayLevels[0] and DimmerLevels[0] keep 0xAA.
  for (int i = 1; i <= 240; ++i) r.RelayLevels[i] = 3;
  for (int i = 1; i <= 120; ++i) r.DimmerLevels[i] = 3;
  for (int m = 0; m < 5; ++m) r.Members[m] = {};
  return r;
}
SensorRec ExpectClearedSensor() {
  SensorRec r{};
  // Only byte 4 of a sensor's data keeps its value through a clear.
  r.Data[4] = 0xAA;
  return r;
}
ConditionRec ExpectClearedCondition() {
  ConditionRec r{};
  // In each of the four data arrays of a condition, byte 5 is kept.
  r.Data1[5] = r.Data2[5] = r.Data3[5] = r.Data4[5] = 0xAA;
  return r;
}
MessageRec ExpectClearedMessage() {
  MessageRec r{};
  r.Beeps = 0xAA;
  return r;
}
OutputModuleRec ExpectClearedOutputModule() {
  OutputModuleRec r{};
  // Each channel keeps its two Extra bytes, and everything else in the module is reset.
  for (auto& ch : r.Channels) ch.Extra = {0xAA, 0xAA};
  return r;
}
RoomRec ExpectRemovedRoom() {
  RoomRec r{};
  // A removed room keeps only its Extra byte.
  r.Extra = 0xAA;
  return r;
}
NamedItemRec ExpectRemovedFlag() {
  // Removing a flag blanks its name and nothing else.
  NamedItemRec r = Filled<NamedItemRec>();
  r.Name = Spaces<50>();
  return r;
}

// Clearing index 3 of a 0xAA list leaves exactly the kept bytes; the
// neighbouring entries are not touched.
TEST_F(ProjectTest, ClearRoutinesKeepExactlyTheKeptFields) {
  struct Case {
    const char* name;
    std::function<bool(Project&)> run;  // fill, clear entry 3, compare
  };
  // The whole list is filled, entry 3 is cleared, and then entry 3 is compared with the expected
  // reset while entries 2 and 4 are compared with the filled record. The list therefore needs at
  // least five entries.
  auto check = [](auto& list, auto clear, const auto& expected) {
    using R = std::remove_cvref_t<decltype(list[0])>;
    FillList(list);
    clear();
    return list[3] == expected && list[2] == Filled<R>() && list[4] == Filled<R>();
  };
  // The number passed to RemoveItem picks the list. Here 3 is process functions, 4 if-then-else,
  // 15 flags, 101 rooms, 5 and 12 timed functions, and 10 general moods.
  Case cases[] = {
      {"ClearOutput", [&](Project& p) { return check(p.Outputs, [&] { ClearOutput(p, 3); }, ExpectClearedOutput()); }},
      {"ClearInterface",
       [&](Project& p) { return check(p.Interfaces, [&] { ClearInterface(p, 3); }, ExpectClearedInterface()); }},
      {"ClearTransparent",
       [&](Project& p) {
         return check(p.TransparentFunctions, [&] { ClearTransparent(p, 3); }, ExpectClearedTransparent());
       }},
      {"ClearTimedFunction",
       [&](Project& p) {
         return check(p.TimedFunctions, [&] { ClearTimedFunction(p, 3); }, TimedFunctionRec{});
       }},
      {"ClearFan", [&](Project& p) { return check(p.FanFunctions, [&] { ClearFan(p, 3); }, FanRec{}); }},
      {"ClearMotor", [&](Project& p) { return check(p.Motors, [&] { ClearMotor(p, 3); }, ExpectClearedMotor()); }},
      {"ClearLocalMood",
       [&](Project& p) { return check(p.LocalMoods, [&] { ClearLocalMood(p, 3); }, ExpectClearedLocalMood()); }},
      {"ClearTimedLocalMood",
       [&](Project& p) {
         return check(p.TimedLocalMoods, [&] { ClearTimedLocalMood(p, 3); }, ExpectClearedTimedLocalMood());
       }},
      {"ClearGeneralMood",
       [&](Project& p) {
         return check(p.GeneralMoods, [&] { ClearGeneralMood(p, 3); }, ExpectClearedGeneralMood());
       }},
      {"ClearSensor", [&](Project& p) { return check(p.Sensors, [&] { ClearSensor(p, 3); }, ExpectClearedSensor()); }},
      {"ClearAudioZone",
       [&](Project& p) { return check(p.AudioZones, [&] { ClearAudioZone(p, 3); }, AudioZoneRec{}); }},
      {"ClearCondition",
       [&](Project& p) { return check(p.Conditions, [&] { ClearCondition(p, 3); }, ExpectClearedCondition()); }},
      {"ClearMessage",
       [&](Project& p) { return check(p.Messages, [&] { ClearMessage(p, 3); }, ExpectClearedMessage()); }},
      {"ClearOutputModule",
       [&](Project& p) {
         return check(p.OutputModules, [&] { ClearOutputModule(p, 3); }, ExpectClearedOutputModule());
       }},
      {"RemoveItem 3",
       [&](Project& p) {
         return check(p.ProcessFunctions, [&] { RemoveItem(p, ui, 3, 3); }, ProcessFunctionRec{});
       }},
      {"RemoveItem 4",
       [&](Project& p) { return check(p.IfThenElseFunctions, [&] { RemoveItem(p, ui, 4, 3); }, IfThenElseRec{}); }},
      {"RemoveItem 15",
       [&](Project& p) { return check(p.Flags, [&] { RemoveItem(p, ui, 15, 3); }, ExpectRemovedFlag()); }},
      {"RemoveItem 101",
       [&](Project& p) { return check(p.Rooms, [&] { RemoveItem(p, ui, 101, 3); }, ExpectRemovedRoom()); }},
      {"RemoveItem 12",
       [&](Project& p) { return check(p.TimedFunctions, [&] { RemoveItem(p, ui, 12, 3); }, TimedFunctionRec{}); }},
      {"RemoveItem 10",
       [&](Project& p) {
         return check(p.GeneralMoods, [&] { RemoveItem(p, ui, 10, 3); }, ExpectClearedGeneralMood());
       }},
  };
  // All cases share one project. Each check refills its own list first, so the order of the cases
  // does not matter.
  for (const Case& c : cases) EXPECT_TRUE(c.run(p())) << c.name;
  // No clear or remove routine shows a message for a list it supports.
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProjectTest, RemoveItemOfATypeWithoutAListShowsItsErrorAndChangesNothing) {
  FillProject(p());
  // The project is copied so that the test can show the lists are unchanged afterwards.
  Project before = p();
  // Types 1 and 2 have no list and are skipped without a message. Each other type listed shows one
  // error box.
  for (int type : {1, 2, 13, 20, 31, 55, 102}) {
    ui.boxes.clear();
    RemoveItem(p(), ui, type, 3);
    if (type == 1 || type == 2) {
      EXPECT_TRUE(ui.boxes.empty()) << type;
    } else {
      ASSERT_EQ(ui.boxes.size(), 1u) << type;
      EXPECT_EQ(ui.boxes[0].text, "ERROR: Can not remove item!");
      EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
      EXPECT_EQ(ui.boxes[0].icon, MsgIcon::None);
      EXPECT_EQ(ui.boxes[0].title, kAppTitle);
    }
  }
  EXPECT_TRUE(p().Sensors == before.Sensors);
  EXPECT_TRUE(p().AudioZones == before.AudioZones);
  EXPECT_TRUE(p().Outputs == before.Outputs);
}

// NewProject on a project filled with 0xAA changes only what it resets.
TEST_F(ProjectTest, NewProjectChangesOnlyWhatItResets) {
  FillProject(p());
  // SystemType, NbtPath and MaxRelays are set to known values to show that NewProject leaves them
  // alone.
  p().SystemType = 1;
  p().NbtPath = "/somewhere/house.nbt";
  p().MaxRelays = 120;
  // The start-up baud rate and language come from the shell settings, and NewProject copies them
  // into the system settings.
  state.shell.IniBaudrate = 19200;
  state.shell.IniLanguage = 20000;
  NewProject(state.project, state.shell, texts);

  for (const auto& r : p().Outputs) EXPECT_TRUE(r == ExpectClearedOutput());
  for (const auto& r : p().Interfaces) EXPECT_TRUE(r == ExpectClearedInterface());
  for (const auto& r : p().TransparentFunctions) EXPECT_TRUE(r == ExpectClearedTransparent());
  for (const auto& r : p().TimedFunctions) EXPECT_TRUE(r == TimedFunctionRec{});
  for (const auto& r : p().FanFunctions) EXPECT_TRUE(r == FanRec{});
  for (const auto& r : p().Motors) EXPECT_TRUE(r == ExpectClearedMotor());
  for (const auto& r : p().LocalMoods) EXPECT_TRUE(r == ExpectClearedLocalMood());
  for (const auto& r : p().TimedLocalMoods) EXPECT_TRUE(r == ExpectClearedTimedLocalMood());
  for (const auto& r : p().GeneralMoods) EXPECT_TRUE(r == ExpectClearedGeneralMood());
  for (const auto& r : p().Sensors) EXPECT_TRUE(r == ExpectClearedSensor());
  for (const auto& r : p().AudioZones) EXPECT_TRUE(r == AudioZoneRec{});
  for (const auto& r : p().Conditions) EXPECT_TRUE(r == ExpectClearedCondition());
  for (const auto& r : p().Messages) EXPECT_TRUE(r == ExpectClearedMessage());
  for (const auto& r : p().OutputModules) EXPECT_TRUE(r == ExpectClearedOutputModule());
  for (const auto& r : p().ProcessFunctions) EXPECT_TRUE(r == ProcessFunctionRec{});
  for (const auto& r : p().IfThenElseFunctions) EXPECT_TRUE(r == IfThenElseRec{});
  for (const auto& r : p().Flags) EXPECT_TRUE(r == ExpectRemovedFlag());
  // Rooms 5 to 49 are reset the way RemoveItem resets a room.
  for (int i = 5; i < 50; ++i) EXPECT_TRUE(p().Rooms[i] == ExpectRemovedRoom()) << i;
  for (int i = 0; i < 5; ++i) {
    RoomRec expected = Filled<RoomRec>();  // only the name is set, in the new language
    // The first five rooms keep every field except the name. The name comes from the new language:
    // offset 20000, plus 1060, plus the room's index, so room 2 becomes "21062".
    expected.Name.Assign(std::to_string(21060 + i));
    EXPECT_TRUE(p().Rooms[i] == expected) << i;
  }
  // Zone names are not touched at all.
  for (const auto& r : p().ZoneNames) EXPECT_TRUE(r == Filled<NameRec>());

  // Every other settings field is zero. Settings 13 to 17 keep 0xAA because NewProject does not
  // write them.
  SystemSettingsRec s{};
  s.Baudrate = 19200;
  s.LanguageOffset = 20000;
  s.Setting1 = 25;
  s.Setting2 = 1;
  // The first five workday flags are set and the last two are clear.
  s.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
  s.Setting5 = 3;
  s.Setting6 = 90;
  s.Setting7 = s.Setting8 = s.Setting9 = 5;
  s.Setting12 = 255;
  s.Setting13 = s.Setting14 = s.Setting15 = s.Setting16 = s.Setting17 = 0xAA;
  EXPECT_TRUE(p().SystemSettings == s);
  ModemSettingsRec m{};
  m.ModemInit.Assign("ATZ0");
  EXPECT_TRUE(p().ModemSettings == m);
  EXPECT_TRUE((p().SettingsBytes == SettingsBytesRec{0, 0, 0, 40}));

  // NewProject changes none of these three values.
  EXPECT_EQ(p().SystemType, 1);
  EXPECT_EQ(p().NbtPath, "/somewhere/house.nbt");
  EXPECT_EQ(p().MaxRelays, 120);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProjectTest, FreshTypeThreeProject) {
  NewProject(state.project, state.shell, texts);
  // The built-in entries are made by SetSystemLimits, not by NewProject, so it is called after it
  // here.
  SetSystemLimits(state.project, state.codes, texts, 3);

  struct Iface {
    int index;
    const char* name;
    int type, option1, shortType;
  };
  const Iface ifaces[] = {
      {0, "Remote control MASTER functions", 1, 1, 192},
      {1, "Input 1 to 8", 17, 0, 64},
      {2, "Input 9 to 16", 18, 0, 64},
      {3, "Input 17 to 24", 19, 0, 64},
      {4, "Input 25 to 32", 20, 0, 64},
      {5, "Analog input 1 and 2", 21, 1, 192},
  };
  for (const Iface& e : ifaces) {
    const InterfaceRec& r = p().Interfaces[e.index];
    EXPECT_EQ(Trimmed(r.Name.View()), e.name);
    EXPECT_EQ(r.Type, e.type) << e.index;
    EXPECT_EQ(r.Option1, e.option1) << e.index;
    EXPECT_EQ(r.Option2, 0) << e.index;
    for (const InputRec& in : r.Inputs) {
      // Each built-in interface sets the same flag value, 192 or 64, on all eight of its inputs.
      // Every other field of an input stays zero or blank.
      EXPECT_EQ(in.ShortType, e.shortType) << e.index;
      EXPECT_EQ(in.ShortNumber + in.LongType + in.LongNumber, 0) << e.index;
      EXPECT_TRUE(in.Name.IsBlank() && in.Label1.IsBlank() && in.Label2.IsBlank());
    }
  }
  // Interfaces 6 to 99 stay empty.
  for (int i = 6; i < 100; ++i) EXPECT_TRUE(p().Interfaces[i] == InterfaceRec{}) << i;

  const char* moduleNames[] = {"TAVERO OUTPUTS (1 - 8)", "TAVERO OUTPUTS (9 - 16)", "TAVERO OUTPUTS (17 - 24)"};
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(Trimmed(p().OutputModules[m].Name.View()), moduleNames[m]);
    // The three built-in modules are numbered in order: types 101 to 103 at addresses 0 to 2.
    EXPECT_EQ(p().OutputModules[m].Type, 101 + m);
    EXPECT_EQ(p().OutputModules[m].Address, m);
  }
  for (int m = 3; m < 65; ++m) EXPECT_TRUE(p().OutputModules[m] == OutputModuleRec{}) << m;
}

TEST_F(ProjectTest, FreshTypeFourProjectHasNoInterfacesThreeFourAndZero) {
  // Type 4 has no limits of its own and keeps the ones in force, so type 3's limits are set first.
  SetSystemLimits(state.project, state.codes, texts, 3);  // the limits type 4 keeps
  NewProject(state.project, state.shell, texts);
  p().SystemType = 4;
  SetSystemLimits(state.project, state.codes, texts, 4);
  // Type 4 builds interfaces 1 and 5 and the three modules of type 3, but not interfaces 0, 3 or
  // 4.
  for (int i : {0, 3, 4}) EXPECT_TRUE(p().Interfaces[i] == InterfaceRec{}) << i;
  EXPECT_EQ(Trimmed(p().Interfaces[1].Name.View()), "Input 1 to 8");
  EXPECT_EQ(Trimmed(p().Interfaces[5].Name.View()), "Analog input 1 and 2");
  EXPECT_EQ(p().OutputModules[2].Type, 103);
  EXPECT_EQ(p().MaxInterfaces, 25);
}

// A type past 4 is taken as 3, with type 3's built-in entries under the
// limits in force.
TEST_F(ProjectTest, TypeSevenMakesTheBuiltInEntriesOfTypeThree) {
  NewProject(state.project, state.shell, texts);
  SetSystemLimits(state.project, state.codes, texts, 0);
  p().SystemType = 7;
  // The type is rewritten to 3, but type 0's limits are not replaced by type 3's.
  SetSystemLimits(state.project, state.codes, texts, 7);
  EXPECT_EQ(p().SystemType, 3);
  EXPECT_EQ(p().MaxInterfaces, 99) << "type 0's limits stay";
  EXPECT_EQ(Trimmed(p().Interfaces[1].Name.View()), "Input 1 to 8");
  for (int m = 0; m < 3; ++m) EXPECT_EQ(p().OutputModules[m].Type, 101 + m) << m;
}

// The second application after a file has named the built-in entries gives
// them back their names and types, keeping addresses and channels.
TEST_F(ProjectTest, SecondApplicationRenamesFileEntriesWithoutMovingThem) {
  NewProject(state.project, state.shell, texts);
  SetSystemLimits(state.project, state.codes, texts, 3);
  OutputModuleRec& mod = p().OutputModules[0];
  mod.Name.Assign("Module from the file");
  mod.Type = 131;
  mod.Address = 7;
  mod.Channels[2].Name.Assign("Hall light");
  InterfaceRec& iface = p().Interfaces[1];
  iface.Name.Assign("Foo");
  iface.Type = 9;
  iface.Option1 = 0x80;
  // The stored short type 30 is dropped and only the 0x40 flag bit is kept. The short number is
  // cleared as well.
  iface.Inputs[2].ShortType = 30 | 0x40;  // an LCD function: dropped
  iface.Inputs[2].ShortNumber = 4;
  // A local mood, type 8, is kept, and the 0x40 flag is added to it.
  iface.Inputs[3].ShortType = 8;  // a local mood: kept
  iface.Inputs[3].ShortNumber = 6;
  iface.Inputs[3].Name.Assign("Key 4");

  // Applying the limits a second time restores the built-in names and types. The module's address
  // and channel names stay as they are.
  SetSystemLimits(state.project, state.codes, texts, 3);
  EXPECT_EQ(Trimmed(mod.Name.View()), "TAVERO OUTPUTS");
  EXPECT_EQ(mod.Type, 101);
  EXPECT_EQ(mod.Address, 7);
  EXPECT_EQ(Trimmed(mod.Channels[2].Name.View()), "Hall light");

  EXPECT_EQ(Trimmed(iface.Name.View()), "Input 1 to 8");
  EXPECT_EQ(iface.Type, 17);
  EXPECT_EQ(iface.Option1, 0);
  EXPECT_EQ(iface.Inputs[2].ShortType, 0x40);
  EXPECT_EQ(iface.Inputs[2].ShortNumber, 0);
  EXPECT_EQ(iface.Inputs[3].ShortType, 8 | 0x40);
  EXPECT_EQ(iface.Inputs[3].ShortNumber, 6);
  EXPECT_EQ(Trimmed(iface.Inputs[3].Name.View()), "Key 4");
}

TEST_F(ProjectTest, LargerTypesTurnLeftoverBuiltInInterfacesIntoPanels) {
  NewProject(state.project, state.shell, texts);
  SetSystemLimits(state.project, state.codes, texts, 0);
  // The name is matched after spaces are trimmed from both ends, so these padded words still count
  // as interface 2's built-in name.
  p().Interfaces[2].Name.Assign("  Input 9 to 16 ");
  p().Interfaces[2].Type = 18;
  // Interface 3 carries interface 2's name, not its own, so it is left alone.
  p().Interfaces[3].Name.Assign("Input 9 to 16");  // not interface 3's built-in name
  p().Interfaces[3].Type = 19;
  p().Interfaces[5].Name.Assign("Analog input 1 and 2");
  p().Interfaces[5].Type = 21;
  // With type 0 in force, leftover built-in interfaces become other kinds: interface 2 becomes
  // touch panel type 8 and interface 5 becomes analog type 11.
  SetSystemLimits(state.project, state.codes, texts, 0);
  EXPECT_EQ(Trimmed(p().Interfaces[2].Name.View()), "Touch panels 2");
  EXPECT_EQ(p().Interfaces[2].Type, 8);
  EXPECT_EQ(p().Interfaces[2].Option1, 1);
  EXPECT_EQ(p().Interfaces[3].Type, 19);
  EXPECT_EQ(Trimmed(p().Interfaces[5].Name.View()), "Analog inputs");
  EXPECT_EQ(p().Interfaces[5].Type, 11);
  // Only the first four inputs of the converted analog interface keep the 0x40 flag.
  for (int j = 0; j < 8; ++j) EXPECT_EQ((p().Interfaces[5].Inputs[j].ShortType & 0x40) != 0, j < 4) << j;
}

TEST_F(ProjectTest, AddModuleOutputModules) {
  struct Case {
    const char* what;
    int kind;
    int typeIn;
    // AddModule gives a new module the next free address in its group. With n modules already
    // using addresses 0 to n-1, the new one gets address n.
    int usedAddresses;  // modules of the kind's group already at 0..n-1
    const char* name;
    bool isNew;
    const char* expectedName;
    int expectedType;
    int expectedAddress;  // -1: untouched (stays 99)
  };
  const std::string name45(45, 'x');
  const std::string cut = std::string(40, 'x') + " (1 - 8)";
  // Each relay or dimmer address covers eight outputs and each motor address four. Address 17
  // therefore names 137 - 144 and address 2 of a motor names 9 - 12. From relay address 18 the
  // type changes to 151. A blank or single-space name takes the group's default name. When the
  // module is not new, its address is left at 99 and the given name is used unchanged.
  const Case cases[] = {
      {"relay below the split", 2, 0, 17, "", true, "Relay modules (137 - 144)", 111, 17},
      {"relay at the split", 2, 0, 18, "", true, "Relay modules (145 - 152)", 151, 18},
      {"relay with a type", 2, 112, 0, "Cellar", true, "Cellar (1 - 8)", 112, 0},
      {"dimmer gets 131", 3, 0, 1, " ", true, "Dimmer modules (9 - 16)", 131, 1},
      {"dimmer 131 when not new", 3, 0, 0, "Dim", false, "Dim", 131, -1},
      {"motor forced to 201", 4, 131, 2, "", true, "MOTOR interfaces (9 - 12)", 201, 2},
      {"motor not new keeps type", 4, 131, 0, "Blinds", false, "Blinds", 131, -1},
      {"long name cut to 40", 2, 111, 0, name45.c_str(), true, cut.c_str(), 111, 0},
  };
  for (const Case& c : cases) {
    AppState fresh;
    fresh.project.EmptyName.Assign("");
    SetSystemLimits(fresh.project, fresh.codes, texts, 0);  // 65 modules, split 144
    // These group types agree with OutputModuleGroup: 111 belongs to relays, 140 to dimmers and
    // 201 to motors.
    const int groupType = c.kind == 2 ? 111 : c.kind == 3 ? 140 : 201;
    for (int a = 0; a < c.usedAddresses; ++a) {
      // Modules 10 onward take up the addresses, so module 5 is never counted as already using
      // one.
      fresh.project.OutputModules[10 + a].Type = static_cast<std::uint8_t>(groupType);
      fresh.project.OutputModules[10 + a].Address = static_cast<std::uint8_t>(a);
    }
    OutputModuleRec& mod = fresh.project.OutputModules[5];
    mod.Address = 99;
    int type = c.typeIn;
    // The type AddModule settles on is both stored in the module and returned.
    type = AddModule(fresh.project, texts, c.kind, 5, c.name, type, c.isNew);
    EXPECT_EQ(Trimmed(mod.Name.View()), c.expectedName) << c.what;
    EXPECT_EQ(mod.Type, c.expectedType) << c.what;
    EXPECT_EQ(type, c.expectedType) << c.what;
    EXPECT_EQ(mod.Address, c.expectedAddress < 0 ? 99 : c.expectedAddress) << c.what;
  }
}

TEST_F(ProjectTest, AddModuleNameIsCutToFortyThenFiftyAndStoredAsWindows1252) {
  SetSystemLimits(state.project, state.codes, texts, 0);
  int type = 111;
  // 39 characters, then a two-byte UTF-8 character that is one byte on disk.
  const std::string name = std::string(39, 'a') + "\xC3\xA9" + "bcdef";
  type = AddModule(state.project, texts, 2, 6, name, type, true);
  // In Windows-1252 é is the single byte 0xE9. Then " (1 - 8)" is appended, 40 + 8 = 48 bytes, and
  // the 50-byte field is padded with two spaces.
  EXPECT_EQ(p().OutputModules[6].Name.Str(), std::string(39, 'a') + "\xE9" + " (1 - 8)" + std::string(2, ' '));
  type = AddModule(state.project, texts, 2, 7, std::string(60, 'z'), type, false);
  // A module that is not new gets no range suffix, and its 60-character name is cut to the field's
  // 50 bytes.
  EXPECT_EQ(p().OutputModules[7].Name.Str(), std::string(50, 'z'));
}

TEST_F(ProjectTest, AddModuleOtherKinds) {
  SetSystemLimits(state.project, state.codes, texts, 0);
  int type = 0;
  // Kind 0 with a blank name is named "Not connected" followed by the output index.
  type = AddModule(state.project, texts, 0, 7, "  ", type, true);
  EXPECT_EQ(Trimmed(p().Outputs[7].Name.View()), "Not connected 7");
  type = AddModule(state.project, texts, 1, 8, "Porch", type, true);
  EXPECT_EQ(Trimmed(p().Outputs[8].Name.View()), "Porch");

  // For kinds 21 to 24 a type of 0 is replaced by that kind's default type: 8, 8, 9 and 15.
  const std::pair<int, int> defaults[] = {{21, 8}, {22, 8}, {23, 9}, {24, 15}};
  for (auto [kind, expected] : defaults) {
    type = 0;
    type = AddModule(state.project, texts, kind, 30, "", type, true);
    EXPECT_EQ(type, expected) << kind;
    EXPECT_EQ(p().Interfaces[30].Type, expected) << kind;
    EXPECT_EQ(Trimmed(p().Interfaces[30].Name.View()), "Interface 30") << kind;
  }

  const Project before = p();
  // Kinds without a list, and indexes outside their list (65 modules, 100 interfaces, or -1),
  // change nothing.
  for (int kind : {5, 20, 25, -1}) {
    type = 0;
    type = AddModule(state.project, texts, kind, 3, "X", type, true);
  }
  type = 0;
  type = AddModule(state.project, texts, 2, 65, "X", type, true);   // past the list
  type = AddModule(state.project, texts, 22, 100, "X", type, true);
  type = AddModule(state.project, texts, 0, -1, "X", type, true);
  EXPECT_TRUE(p().Outputs == before.Outputs);
  EXPECT_TRUE(p().Interfaces == before.Interfaces);
  EXPECT_TRUE(p().OutputModules == before.OutputModules);
}

// Flag bits of each input after SetInterfaceDefaults for a new interface.
TEST(InterfaceDefaults, InputBitsPerType) {
  struct Case {
    int kind, type;
    std::array<int, 8> shortType;
    int option1;
  };
  // Each row gives the interface kind, its type, the flag value expected on each of the eight
  // inputs, and the expected Option1.
  const Case cases[] = {
      {22, 8, {192, 192, 192, 192, 192, 192, 192, 192}, 1},
      {22, 2, {128, 128, 128, 192, 128, 192, 128, 128}, 1},
      {22, 4, {128, 128, 128, 192, 128, 192, 192, 192}, 1},
      {22, 5, {128, 128, 128, 222, 222, 222, 192, 192}, 1},
      {22, 26, {128, 128, 128, 222, 222, 222, 192, 192}, 1},
      {24, 11, {64, 64, 64, 64, 0, 0, 0, 0}, 0},
      {24, 25, {30, 0, 0, 0, 0, 0, 0, 0}, 0},
      {23, 17, {64, 64, 64, 64, 64, 64, 64, 64}, 0},
      {23, 9, {192, 192, 192, 192, 192, 192, 192, 192}, 1},
      {2, 8, {64, 64, 64, 64, 64, 64, 64, 64}, 0},  // kind without option rule: Option1 stays 0
  };
  for (const Case& c : cases) {
    InterfaceRec iface;
    // The stale input name shows that setting up a new interface blanks every input name.
    iface.Inputs[1].Name.Assign("stale");
    SetInterfaceDefaults(c.kind, iface, c.type, true);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(iface.Inputs[j].ShortType, c.shortType[j]) << c.type << " input " << j;
    EXPECT_EQ(iface.Option1, c.option1) << c.type;
    EXPECT_TRUE(iface.Inputs[1].Name.IsBlank());
  }
  InterfaceRec panel;
  SetInterfaceDefaults(22, panel, 5, true);
  // Panel type 5 also presets the short numbers of inputs 3 and 4, and a long press on input 5.
  EXPECT_EQ(panel.Inputs[3].ShortNumber, 2);
  EXPECT_EQ(panel.Inputs[4].ShortNumber, 1);
  EXPECT_EQ(panel.Inputs[5].LongNumber, 3);
  EXPECT_EQ(panel.Inputs[5].LongType, 30);
  InterfaceRec reader;
  SetInterfaceDefaults(24, reader, 25, true);
  EXPECT_EQ(reader.Inputs[0].ShortNumber, 3);
}

TEST_F(ProjectTest, ModuleLookups) {
  // Type 1 allows 25 modules, so module 24 is searched and module 25 is not.
  SetSystemLimits(state.project, state.codes, texts, 1);  // 25 modules
  auto put = [&](int m, int type, int address) {
    p().OutputModules[m].Type = static_cast<std::uint8_t>(type);
    p().OutputModules[m].Address = static_cast<std::uint8_t>(address);
  };
  put(0, 0, 1);     // no type: never found
  put(2, 140, 1);   // dimmer group
  put(3, 114, 1);   // relay group
  put(4, 151, 1);   // a second relay module at 1: the first wins
  put(5, 201, 1);   // motor
  put(6, 102, 0);
  put(24, 131, 5);  // the last module in use
  put(25, 111, 9);  // past MaxOutputModules
  struct Case {
    int (*find)(const Project&, long);
    long n;
    int expected;
  };
  // Relays and dimmers cover eight outputs per address and motors four. Output 41 is address (41 -
  // 1) / 8 = 5, which is module 24. Output 73 is address 9, which only module 25 holds, and that
  // module is past the limit. Output 0 finds the module at address 0, just as output 1 does.
  const Case cases[] = {
      {FindRelayModule, 9, 3},   {FindRelayModule, 16, 3},  {FindRelayModule, 17, -1}, {FindRelayModule, 1, 6},
      {FindRelayModule, 0, 6},   {FindRelayModule, 73, -1}, {FindDimmerModule, 9, 2},  {FindDimmerModule, 41, 24},
      {FindDimmerModule, 1, -1}, {FindMotorModule, 5, 5},   {FindMotorModule, 8, 5},   {FindMotorModule, 9, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.find(p(), c.n), c.expected) << c.n;
  // With no modules allowed, every look-up fails.
  p().MaxOutputModules = 0;
  EXPECT_EQ(FindRelayModule(p(), 9), -1);
}

TEST(ModuleGroups, ByTypeCode) {
  // Relay types 101 to 103, 111 to 114 and 151 belong to group 2. Types 131 and 140 belong to
  // group 3 and 201 to group 4. Any other type, including 0, belongs to no group.
  const std::pair<int, int> modules[] = {{101, 2}, {103, 2}, {111, 2}, {114, 2}, {151, 2}, {131, 3},
                                         {140, 3}, {201, 4}, {0, -1},  {104, -1}, {115, -1}, {132, -1}};
  for (auto [type, group] : modules)
    EXPECT_EQ(OutputModuleGroup(static_cast<std::uint8_t>(type)).value_or(-1), group) << type;
  // These rows give interface types and their groups, 22 to 24. Types with no group, such as 0, 3,
  // 7 and 30, give -1.
  const std::pair<int, int> interfaces[] = {{2, 22},  {8, 22},  {26, 22}, {9, 23},  {20, 23}, {1, 24},
                                            {25, 24}, {29, 24}, {3, -1},  {7, -1},  {0, -1},  {30, -1}};
  for (auto [type, group] : interfaces) {
    InterfaceRec r;
    r.Type = static_cast<std::uint8_t>(type);
    EXPECT_EQ(InterfaceGroup(r).value_or(-1), group) << type;
  }
}

TEST_F(ProjectTest, FindFreeItemAfterNewProject) {
  NewProject(state.project, state.shell, texts);
  SetSystemLimits(state.project, state.codes, texts, 0);
  // After a new project every list is free from entry 0, except rooms: rooms 0 to 4 are named, so
  // the first free room is 5. Types 2 and 55 have no list.
  const std::pair<int, int> cases[] = {{11, 0}, {54, 0}, {5, 0},  {12, 0},  {6, 0},   {7, 0},
                                       {8, 0},  {9, 0},  {10, 0}, {31, 0},  {20, 0},  {60, 0},
                                       {4, 0},  {3, 0},  {15, 0}, {101, 5}, {2, -1},  {55, -1}};
  for (auto [type, expected] : cases) EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, type, WhenFull::Quiet), expected) << type;
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProjectTest, FindFreeItemSearchesFromEntryZeroWithinTheLimit) {
  SetSystemLimits(state.project, state.codes, texts, 3);  // MaxFlags 20
  for (auto& f : p().Flags) f.Name.Assign("flag");
  p().Flags[0].Name.Assign("");
  EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, 15, WhenFull::Quiet), 0);
  p().Flags[0].Name.Assign("flag");
  // The free flags lie at 20 and above, past MaxFlags 20, so the search finds none.
  for (int i = 20; i < 40; ++i) p().Flags[i].Name.Assign("");
  EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, 15, WhenFull::Quiet), -1);  // free entries only past the limit

  // A name of 49 spaces and one other character is in use; a room of spaces is free.
  for (auto& t : p().TransparentFunctions) t.Name.Assign(std::string(49, ' ') + ".");
  p().TransparentFunctions[24].Name.Assign("");
  EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, 11, WhenFull::Quiet), 24);
  for (auto& r : p().Rooms) r.Name.Assign("room");
  p().Rooms[9].Name.Assign("   ");
  EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, 101, WhenFull::Quiet), 9);

  // Only the name counts: in a list whose every byte is 0xAA, the entry
  // whose name alone is blanked is the free one, whatever its other fields hold.
  SetSystemLimits(state.project, state.codes, texts, 0);
  // The list is picked through a member pointer. Every byte of the list is filled, and then only
  // one entry's name is blanked.
  auto blankNameOnly = [&](auto Project::*list, int type, int index) {
    auto& entries = p().*list;
    FillList(entries);
    entries[static_cast<std::size_t>(index)].Name.Assign("");
    EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, type, WhenFull::Quiet), index) << type;
  };
  blankNameOnly(&Project::TransparentFunctions, 11, 24);
  blankNameOnly(&Project::Messages, 54, 9);
  blankNameOnly(&Project::TimedFunctions, 5, 69);
  blankNameOnly(&Project::TimedFunctions, 12, 0);
  blankNameOnly(&Project::Motors, 6, 87);
  blankNameOnly(&Project::FanFunctions, 7, 3);
  blankNameOnly(&Project::LocalMoods, 8, 124);
  blankNameOnly(&Project::TimedLocalMoods, 9, 5);
  blankNameOnly(&Project::GeneralMoods, 10, 19);
  blankNameOnly(&Project::AudioZones, 31, 31);
  blankNameOnly(&Project::Sensors, 20, 35);
  blankNameOnly(&Project::Conditions, 60, 29);
  blankNameOnly(&Project::IfThenElseFunctions, 4, 39);
  blankNameOnly(&Project::ProcessFunctions, 3, 1);
  blankNameOnly(&Project::Flags, 15, 39);
  blankNameOnly(&Project::Rooms, 101, 2);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProjectTest, FindFreeItemTellsTheUserOnlyWhenNotQuiet) {
  SetSystemLimits(state.project, state.codes, texts, 0);
  for (auto& t : p().TransparentFunctions) t.Name.Assign("used");
  EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, 11, WhenFull::Quiet), -1);
  EXPECT_TRUE(ui.boxes.empty());
  // Without WhenFull::Quiet a full list shows a critical message naming its kind.
  EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, 11), -1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "No More Transparent function Available!");
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Critical);
  EXPECT_EQ(ui.boxes[0].title, kDuvantorTitle);
  // No list and no name in the table: the message still comes, nameless.
  EXPECT_EQ(FindFreeItem(state.project, state.codes, texts, 300), -1);
  ASSERT_EQ(ui.boxes.size(), 2u);
  // Type 300 has no name in the table, so the message has two spaces where the name would be.
  EXPECT_EQ(ui.boxes[1].text, "No More  Available!");
}

TEST_F(ProjectTest, HasTouchscreenInterface) {
  SetSystemLimits(state.project, state.codes, texts, 3);  // MaxInterfaces 25
  struct Case {
    int index;
    const char* name;
    int type;
    bool expected;
  };
  // Only type 29 with a non-blank name counts. It is found at indexes 1 to 25, with MaxInterfaces
  // 25 including index 25, but not at index 0 or index 26.
  const Case cases[] = {
      {0, "Screen", 29, false}, {1, "Screen", 29, true},  {25, "Screen", 29, true},
      {26, "Screen", 29, false}, {7, "", 29, false},      {7, "Screen", 28, false},
  };
  for (const Case& c : cases) {
    // Each case works on a copy whose interfaces are all reset, so only the one entry set here can
    // match.
    Project fresh = p();
    for (auto& i : fresh.Interfaces) i = InterfaceRec{};
    fresh.Interfaces[c.index].Name.Assign(c.name);
    fresh.Interfaces[c.index].Type = static_cast<std::uint8_t>(c.type);
    EXPECT_EQ(HasTouchscreenInterface(fresh), c.expected) << c.index << " " << c.type;
  }
}

TEST(CleanUnused, OnlyShortPressReferencesKeepSensorsAndZones) {
  Project p;
  for (auto& s : p.Sensors) s.Name.Assign("sensor");
  for (auto& z : p.AudioZones) z.Name.Assign("zone");
  auto input = [&](int iface, int in, int type, int number) -> InputRec& {
    InputRec& r = p.Interfaces[iface].Inputs[in];
    r.ShortType = static_cast<std::uint8_t>(type);
    r.ShortNumber = static_cast<std::uint8_t>(number);
    return r;
  };
  // Short type 20 refers to sensors and 31 to audio zones. The flag bits 0x40 and 0x80 are ignored
  // when the type is matched. Number n refers to entry n - 1.
  input(0, 0, 20 | 0xC0, 5);   // keeps sensor 4 (flag bits ignored)
  input(99, 7, 20, 36);        // keeps sensor 35, on the last interface
  // Number 0 and numbers past the list refer to nothing: 37 for the 36 sensors, 33 for the 32
  // zones. Such references are removed.
  input(3, 1, 20, 0);          // outside: loses its short press
  input(3, 2, 20 | 0x40, 37);  // outside: loses it, keeps its flag bit
  input(4, 0, 31, 1);          // keeps zone 0
  input(4, 1, 31, 33);         // outside
  InputRec& longOnly = input(5, 0, 0, 0);
  longOnly.LongType = 20;
  longOnly.LongNumber = 7;     // a long press keeps nothing
  p.Interfaces[6].Option2 = 8; // nor a linked sensor
  p.Rooms[1].Sensors[0] = 9;   // nor a room

  CleanUnusedReferences(p);
  // Only sensors 4 and 35 and zone 0 keep their names, because only they are reached by a valid
  // short press.
  for (int s = 0; s < 36; ++s) EXPECT_EQ(!p.Sensors[s].Name.IsBlank(), s == 4 || s == 35) << s;
  for (int z = 0; z < 32; ++z) EXPECT_EQ(!p.AudioZones[z].Name.IsBlank(), z == 0) << z;
  EXPECT_EQ(p.Interfaces[3].Inputs[1].ShortType, 0);
  // Removing a reference clears the short number and the short type's low bits, but the 0x40 flag
  // bit stays.
  EXPECT_EQ(p.Interfaces[3].Inputs[2].ShortType, 0x40);
  EXPECT_EQ(p.Interfaces[3].Inputs[2].ShortNumber, 0);
  EXPECT_EQ(p.Interfaces[4].Inputs[1].ShortType, 0);
  EXPECT_EQ(p.Interfaces[0].Inputs[0].ShortType, 20 | 0xC0);
  EXPECT_EQ(p.Interfaces[0].Inputs[0].ShortNumber, 5);
}

}  // namespace
}  // namespace vendolar
