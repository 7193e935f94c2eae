// Project files of the older versions: every section lands field by field,
// the older record layouts are converted, counts follow the system type, and
// damaged files end as for the current version.
#include <algorithm>
#include <memory>

#include "nbt_entry_check.h"
#include "project/loader.h"
#include "project/new_project.h"
#include "project/system_limits.h"
#include "project/messages.h"
#include "project_fixture.h"
#include "support/nbt_writer.h"

namespace vendolar {
namespace {

using testing::CheckEntry;
using testing::FieldCheck;
using testing::Idx;
using testing::NbtFile;
using testing::NbtFill;
using testing::NbtLimitsFor;
using testing::NbtVersion;
using testing::ProjectTest;

// The inputs a file holds with their long-press bytes as the reader left
// them: the renumbering of older versions is pinned by the table tests
// (LongPressType17BecomesSix, LongPressDerivedFromShortPress,
// InputsAreRenumbered) with values written from the layout documents; the
// field-by-field checks compare every other byte.
NbtFile WithLongPressAsRead(const NbtFile& f, const Project& p, int interfaces) {
  // The copy keeps every byte of `f` except the long-press fields, which are overwritten below.
  NbtFile expected = f;
  // Only interfaces 0 to 98 are overwritten. Interface 99 is left as read, so its raw file bytes
  // already match what was loaded.
  for (int i = 0; i < std::min(interfaces, 99); ++i)
    for (int j = 0; j < 8; ++j) {
      const std::string at = Idx("Inputs", j);
      const InputRec& in = p.Interfaces[static_cast<std::size_t>(i)].Inputs[static_cast<std::size_t>(j)];
      // With the loaded long-press values written into the copy, the field-by-field comparison
      // passes on these two bytes. Any other byte of the interface still has to match the file.
      expected.SetU8("Interfaces", i, at + ".LongType", in.LongType);
      expected.SetU8("Interfaces", i, at + ".LongNumber", in.LongNumber);
    }
  return expected;
}

// Fixture for reading the bodies of older versions. Start must run before ReadBody, and the checks
// compare against `fresh`.
class OldVersionTest : public ProjectTest {
 protected:
  // A new project with the limits of `type`; `fresh` keeps a copy of it.
  void Start(int type) {
    // Order matters: the new project first, then the limits of the type, and only then the
    // snapshot. That way `fresh` holds the defaults of this type.
    NewProject(state.project, state.shell, texts);
    SetSystemLimits(state.project, state.codes, texts, type);
    fresh = std::make_unique<Project>(p());
  }
  // Reads the body of `f` with the version's reader, as LoadNbt would.
  void ReadBody(int version, const NbtFile& f, bool expectWhole = true) {
    // Reading starts at offset 5, after the header. Byte 3 holds the version and byte 4 the type
    // digit, as later tests write and check them.
    ByteReader in(f.bytes(), 5);
    // ASSERT_TRUE returns only from this helper, so the calling test keeps running after a failed
    // read.
    ASSERT_TRUE(ReadNbtBody(LoadContext{state.project, state.codes, state.shell, texts},
                            static_cast<std::uint8_t>(version), in))
        << version;
    // Callers pass false to skip the two end-of-body checks.
    if (expectWhole) {
      EXPECT_TRUE(in.ok()) << version;
      // The reader must stop exactly at the end of the layout's body. Stopping one byte early or
      // late means some section's size is wrong.
      EXPECT_EQ(in.position(), f.BodyEnd()) << version;
    }
  }

  // An entry of a list stored in an older layout, compared with the file
  // and with the defaults the conversion gives.
  void CheckConverted(const NbtFile& f, const std::string& layout, const std::string& list, int i) {
    FieldCheck c(f, list, i);
    const std::string where = list + "[" + std::to_string(i) + "]";
    // The older Flags layout stores only names, so both parameters must come out as zero.
    if (layout == "NameRec" && list == "Flags") {
      c.Text("Name", p().Flags[i].Name);
      EXPECT_EQ(p().Flags[i].Param1, 0) << where;
      EXPECT_EQ(p().Flags[i].Param2, 0) << where;
    } else if (layout == "MotorRecV60") {
      const auto& r = p().Motors[i];
      c.U8("RelayNumber", r.RelayNumber), c.U8("MotorNumber", r.MotorNumber), c.I16("Time", r.Time);
      c.Text("Name", r.Name);
      // The V60 motor layout has no Extra, so it must be zero.
      EXPECT_EQ(r.Extra, 0) << where;
    } else if (layout == "LocalMoodRecV60") {
      const auto& r = p().LocalMoods[i];
      for (int k = 0; k < 10; ++k) c.Members(Idx("Members", k), r.Members[k]);
      c.U8("Extra", r.Extra), c.Text("Name", r.Name);
      // Moods read from V60 layouts get room 0 and output kind 7.
      ExpectMoodDefaults(r.Room, r.OutputKind, where);
    } else if (layout == "TimedLocalMoodRecV60") {
      const auto& r = p().TimedLocalMoods[i];
      c.U8("Extra", r.Extra), c.Text("Name", r.Name);
      for (int k = 0; k < 10; ++k) {
        const std::string at = Idx("Members", k);
        c.U8(at + ".FunctionType", r.Members[k].FunctionType);
        c.U8(at + ".FunctionNumber", r.Members[k].FunctionNumber);
        c.U8(at + ".Level", r.Members[k].Level), c.I16(at + ".Value", r.Members[k].Value);
      }
      ExpectMoodDefaults(r.Room, r.OutputKind, where);
    } else if (layout == "GeneralMoodRecV60" || layout == "GeneralMoodRecV63") {
      const auto& r = p().GeneralMoods[i];
      // V60 stores 177 relay levels and V63 stores 185, out of 241. For V60, k = 176 is compared
      // with the file, while k = 177 to 240 must keep the new-project levels.
      const int stored = layout == "GeneralMoodRecV60" ? 177 : 185;
      for (int k = 0; k < 241; ++k) {
        if (k < stored)
          c.U8(Idx("RelayLevels", k), r.RelayLevels[k]);
        else
          EXPECT_EQ(r.RelayLevels[k], fresh->GeneralMoods[i].RelayLevels[k]) << where << " relay " << k;
      }
      c.Bytes("DimmerLevels", r.DimmerLevels);
      for (int k = 0; k < 6; ++k) c.Members(Idx("Members", k), r.Members[k]);
      c.Text("Name", r.Name);
      ExpectMoodDefaults(r.Room, r.OutputKind, where);
    } else if (layout == "OutputModuleRecV60") {
      const auto& r = p().OutputModules[i];
      c.Text("Name", r.Name), c.U8("Type", r.Type), c.U8("Address", r.Address);
      for (int k = 0; k < 8; ++k) {
        const auto& ch = r.Channels[k];
        const std::string at = Idx("Channels", k);
        c.Text(at + ".Name", ch.Name), c.I16(at + ".Power", ch.Power), c.U8(at + ".DimTime", ch.DimTime);
        // The V60 layout stores a channel's kind as a letter. 'L' becomes 2, 'S' becomes 1, and
        // any other byte becomes 0.
        const std::uint8_t letter = f.U8(list, i, at + ".Kind");
        EXPECT_EQ(ch.Kind, letter == 'L' ? 2 : letter == 'S' ? 1 : 0) << where << at;
        // The V60 channel has no room or extra bytes, so the room keeps its new-project value and
        // both extra bytes are zero.
        EXPECT_EQ(ch.Room, fresh->OutputModules[i].Channels[k].Room) << where << at;
        EXPECT_EQ(ch.Extra, (std::array<std::uint8_t, 2>{0, 0})) << where << at;
      }
    } else if (layout == "IfThenElseRecV26") {
      const auto& r = p().IfThenElseFunctions[i];
      c.Text("Name", r.Name), c.U8("IfNumber", r.IfNumber);
      c.U8("ThenType", r.ThenType), c.U8("ThenNumber", r.ThenNumber), c.U8("ThenLevel", r.ThenLevel);
      c.U8("ElseType", r.ElseType), c.U8("ElseNumber", r.ElseNumber), c.U8("ElseLevel", r.ElseLevel);
      // V26 stores no IfType; the conversion sets it to 60 while IfNumber is copied.
      EXPECT_EQ(r.IfType, 60) << where;
    } else if (layout == "SystemSettingsRecV25") {
      const auto& r = p().SystemSettings;
      const auto& f0 = fresh->SystemSettings;
      c.I32("Baudrate", r.Baudrate), c.I32("LanguageOffset", r.LanguageOffset);
      c.Text("Text1", r.Text1), c.Text("Text6", r.Text6), c.U8("Setting1", r.Setting1), c.U8("Setting2", r.Setting2);
      c.Bytes("WorkdayFlags", r.WorkdayFlags), c.U8("Setting3", r.Setting3), c.U8("Setting9", r.Setting9);
      c.Bytes("SettingArray1", r.SettingArray1), c.Bytes("SettingArray2", r.SettingArray2);
      CheckEveryCopiedSetting(c, r);
      EXPECT_EQ(r.Setting10, 0);
      EXPECT_EQ(r.Setting11, 0);
      EXPECT_EQ(r.Setting12, 255);
      // Setting12 is in both arrays, so together with the line above this also requires the
      // new-project value of Setting12 to be 255.
      EXPECT_EQ((std::array{r.Setting12, r.Setting13, r.Setting14, r.Setting15, r.Setting16, r.Setting17}),
                (std::array{f0.Setting12, f0.Setting13, f0.Setting14, f0.Setting15, f0.Setting16, f0.Setting17}));
    } else if (layout == "SystemSettingsRecV24") {
      const auto& r = p().SystemSettings;
      const auto& f0 = fresh->SystemSettings;
      EXPECT_EQ(r.Baudrate, state.shell.IniBaudrate);
      EXPECT_EQ(r.LanguageOffset, state.shell.IniLanguage);
      c.Bytes("WorkdayFlags", r.WorkdayFlags), c.U8("Setting5", r.Setting5), c.U8("Setting6", r.Setting6);
      c.Bytes("SettingArray1", r.SettingArray1), c.Bytes("SettingArray2", r.SettingArray2);
      c.U8("Setting1", r.Setting1);
      EXPECT_EQ(r.Setting3, 0);
      EXPECT_EQ(r.Setting4, 0);
      EXPECT_TRUE(r.Text1 == f0.Text1 && r.Text6 == f0.Text6);
      EXPECT_EQ((std::array{r.Setting7, r.Setting8, r.Setting9, r.Setting10, r.Setting12, r.Setting17}),
                (std::array{f0.Setting7, f0.Setting8, f0.Setting9, f0.Setting10, f0.Setting12, f0.Setting17}));
    } else if (layout == "SettingsBytesRecV24") {
      // Version 24 keeps Setting2 in its settings-bytes section, which holds a single record at
      // index 0. The settings bytes themselves become {0, 0, 0, 40}.
      EXPECT_EQ(p().SystemSettings.Setting2, f.U8(list, 0, "Setting2"));
      EXPECT_TRUE(p().SettingsBytes == (SettingsBytesRec{0, 0, 0, 40}));
    } else if (layout == "FanRecV24") {
      const auto& r = p().FanFunctions[i];
      c.U8("FunctionType", r.FunctionType), c.U8("FunctionNumber", r.FunctionNumber), c.U8("Level", r.Level);
      c.U8("LightRelay", r.LightRelay), c.I16("Time", r.Time), c.Text("Name", r.Name);
      // The V24 fan layout has no Mode, so it is zero.
      EXPECT_EQ(r.Mode, 0) << where;
    } else if (layout == "InterfaceRecV24") {
      // `f` holds the inputs as the renumbering leaves them.
      const auto& r = p().Interfaces[i];
      c.Text("Name", r.Name), c.U8("Type", r.Type), c.U8("Option1", r.Option1), c.U8("Option2", r.Option2);
      for (int k = 0; k < 8; ++k) {
        const auto& in = r.Inputs[k];
        const std::string at = Idx("Inputs", k);
        c.U8(at + ".ShortType", in.ShortType), c.U8(at + ".ShortNumber", in.ShortNumber);
        c.U8(at + ".LongType", in.LongType), c.U8(at + ".LongNumber", in.LongNumber), c.Text(at + ".Name", in.Name);
        // Version 24 stores one text per input. Label1 is its first seven characters and Label2 is
        // the seven starting at index 3; for "ABCDEFGHIJ" that gives "ABCDEFG" and "DEFGHIJ".
        const std::string text = f.Text(list, i, at + ".Text");
        EXPECT_EQ(in.Label1.Str(), text.substr(0, 7)) << where << at;
        EXPECT_EQ(in.Label2.Str(), text.substr(3, 7)) << where << at;
      }
    } else if (layout == "SystemSettingsRecV38") {
      const auto& r = p().SystemSettings;
      c.I32("Baudrate", r.Baudrate), c.I32("LanguageOffset", r.LanguageOffset);
      c.Text("Text1", r.Text1), c.Text("Text6", r.Text6), c.U8("Setting1", r.Setting1), c.U8("Setting2", r.Setting2);
      c.Bytes("WorkdayFlags", r.WorkdayFlags), c.U8("Setting3", r.Setting3), c.U8("Setting9", r.Setting9);
      c.Bytes("SettingArray1", r.SettingArray1), c.Bytes("SettingArray2", r.SettingArray2);
      c.U8("Setting10", r.Setting10), c.U8("Setting11", r.Setting11);
      CheckEveryCopiedSetting(c, r);
      EXPECT_EQ(r.Setting12, 255);
      const auto& f0 = fresh->SystemSettings;
      EXPECT_EQ((std::array{r.Setting13, r.Setting14, r.Setting15, r.Setting16, r.Setting17}),
                (std::array{f0.Setting13, f0.Setting14, f0.Setting15, f0.Setting16, f0.Setting17}));
    } else {
      // An unhandled layout is reported rather than skipped.
      ADD_FAILURE() << "no check for " << layout << " in " << list;
    }
  }

  // The fields that the settings records of versions 25 to 38 store under
  // their current names, each copied into its own field.
  static void CheckEveryCopiedSetting(FieldCheck& c, const SystemSettingsRec& r) {
    // Fields that versions 25 to 38 copy unchanged: four texts and Setting4 to Setting8.
    c.Text("Text2", r.Text2), c.Text("Text3", r.Text3), c.Text("Text4", r.Text4), c.Text("Text5", r.Text5);
    c.U8("Setting4", r.Setting4), c.U8("Setting5", r.Setting5), c.U8("Setting6", r.Setting6);
    c.U8("Setting7", r.Setting7), c.U8("Setting8", r.Setting8);
  }

  // Room 0 and output kind 7 are what the conversion gives every mood read from an older layout.
  static void ExpectMoodDefaults(std::uint8_t room, std::uint8_t kind, const std::string& where) {
    EXPECT_EQ(room, 0) << where;
    EXPECT_EQ(kind, 7) << where;
  }

  // Copy of the project right after Start, used to show which entries a read left alone.
  std::unique_ptr<Project> fresh;
};

// Any layout whose name contains "RecV" is an older one. NameRec counts as older only for Flags,
// whose current record has two parameters besides the name.
bool IsOlderLayout(const std::string& layout, const std::string& list) {
  return layout.find("RecV") != std::string::npos || (layout == "NameRec" && list == "Flags");
}

// First and last entry of every section, for every version and system type,
// from a file whose every byte depends on its position.
TEST_F(OldVersionTest, EverySectionLandsFieldByField) {
  // Nonzero settings-file values, so that a version-24 load visibly takes them over.
  state.shell.IniBaudrate = 38400;
  state.shell.IniLanguage = 30000;
  // Thirteen versions times three system types give 39 full reads.
  for (int version : {66, 65, 64, 63, 60, 40, 38, 37, 28, 27, 26, 25, 24}) {
    for (int type : {0, 1, 3}) {
      SCOPED_TRACE("version " + std::to_string(version) + ", type " + std::to_string(type));
      Start(type);
      // The writer fills the file so that every byte depends on its position. A field read from
      // the wrong place then differs from the file.
      const NbtFile f(NbtVersion(version), type);
      ReadBody(version, f);
      // The count of sections[1] serves as the number of interface records whose long-press bytes
      // are taken from the loaded project.
      const NbtFile expected = WithLongPressAsRead(f, p(), NbtVersion(version).sections[1].Count(NbtLimitsFor(type), type));
      for (const auto& section : NbtVersion(version).sections) {
        const int count = section.Count(NbtLimitsFor(type), type);
        // This section has no list of its own; its names reach the project through the inputs and
        // are checked in ZoneNamesComeFromTheInputPositions.
        if (section.list == "ZoneNamesByInput") continue;  // only through the inputs
        // The first and the last entry are enough to show both where a section starts and how many
        // records it holds.
        for (int i : {0, count - 1}) {
          if (IsOlderLayout(section.record->name, section.list))
            CheckConverted(section.list == "Interfaces" ? expected : f, section.record->name, section.list, i);
          else
            CheckEntry(p(), section.list == "Interfaces" ? expected : f, section.list, i);
        }
      }
    }
  }
}

// System types 2 and 4 have counts of their own in the sections that follow
// the type (interfaces, motors, sensors, output modules), while the limits
// stay those of the last type applied (here type 1's). Every section still
// lands field by field and the body ends where the layout says.
TEST_F(OldVersionTest, SectionsOfSystemTypesTwoAndFour) {
  // The documented record count of each section whose count depends on the type, for one version
  // and type.
  struct Case {
    int version, type;
    std::vector<std::pair<std::string, int>> counts;  // section, records the documentation gives
  };
  const std::vector<Case> cases = {
      {40, 2, {{"Interfaces", 41}, {"Motors", 40}, {"Sensors", 10}, {"OutputModules", 5}}},
      {40, 4, {{"Interfaces", 41}, {"Motors", 30}, {"Sensors", 10}, {"OutputModules", 14}}},
      {38, 2, {{"Motors", 40}, {"Sensors", 10}, {"OutputModules", 5}}},
      {38, 4, {{"Motors", 30}, {"Sensors", 10}, {"OutputModules", 14}}},
      {37, 2, {{"Interfaces", 11}, {"Motors", 40}, {"Sensors", 10}, {"OutputModules", 5}}},
      {37, 4, {{"Interfaces", 21}, {"Motors", 30}, {"Sensors", 10}, {"OutputModules", 10}}},
      {28, 2, {{"Interfaces", 11}, {"Motors", 40}, {"Sensors", 10}, {"OutputModules", 5}}},
      {28, 4, {{"Interfaces", 21}, {"Motors", 30}, {"Sensors", 10}, {"OutputModules", 10}}},
      {27, 2, {{"Interfaces", 11}, {"Motors", 30}, {"Sensors", 10}, {"OutputModules", 5}}},
      {27, 4, {{"Interfaces", 21}, {"Motors", 30}, {"Sensors", 10}, {"OutputModules", 10}}},
      {26, 2, {{"Interfaces", 11}, {"Motors", 30}, {"Sensors", 10}, {"OutputModules", 5}}},
      {25, 4, {{"Interfaces", 21}, {"Motors", 30}, {"Sensors", 10}, {"OutputModules", 10}}},
      {24, 2, {{"Interfaces", 11}, {"Sensors", 10}, {"OutputModules", 5}}},
      {24, 4, {{"Interfaces", 21}, {"Sensors", 10}, {"OutputModules", 10}}},
      {64, 2, {{"OutputModules", 20}}},
      {63, 4, {{"OutputModules", 20}}},
      {60, 4, {{"Motors", 30}, {"OutputModules", 14}}},
  };
  state.shell.IniBaudrate = 38400;
  state.shell.IniLanguage = 30000;
  // Types 2 and 4 are read with type 1's limits, because Start(1) is the last type applied.
  const testing::NbtLimits limits = NbtLimitsFor(1);
  for (const Case& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + ", type " + std::to_string(c.type));
    Start(1);
    // Setting SystemType after Start changes the type the reader follows but not the limits, which
    // is the situation this test covers.
    p().SystemType = static_cast<std::uint8_t>(c.type);
    // The file is written with the counts of `c.type` but the limits of type 1, matching what the
    // reader expects.
    const NbtFile f(NbtVersion(c.version), c.type, limits);
    ReadBody(c.version, f);
    const auto& sections = NbtVersion(c.version).sections;
    // Confirms that the writer's section counts are the documented ones before the read result is
    // checked against them.
    for (const auto& count : c.counts) {
      const auto s =
          std::find_if(sections.begin(), sections.end(), [&](const auto& x) { return x.list == count.first; });
      ASSERT_NE(s, sections.end()) << count.first;
      EXPECT_EQ(s->Count(limits, c.type), count.second) << count.first;
    }
    // As in the first test, interfaces are compared against a copy that holds the loaded
    // long-press bytes.
    const NbtFile expected = WithLongPressAsRead(f, p(), sections[1].Count(limits, c.type));
    for (const auto& section : sections) {
      if (section.list == "ZoneNamesByInput") continue;
      const int count = section.Count(limits, c.type);
      // A section with no records for this type has nothing to check.
      if (count == 0) continue;
      for (int i : {0, count - 1}) {
        const NbtFile& from = section.list == "Interfaces" ? expected : f;
        if (IsOlderLayout(section.record->name, section.list))
          CheckConverted(from, section.record->name, section.list, i);
        else
          CheckEntry(p(), from, section.list, i);
      }
      // Sections whose count does not depend on the type have no boundary to test here. Sensors
      // are left to SensorCountOfTypesWithoutOne.
      if (section.byType.empty() || section.list == "Sensors") continue;
      // The entry after the last one read keeps its new-project value.
      if (section.list == "Interfaces" && count < 100)
        EXPECT_TRUE(p().Interfaces[count] == fresh->Interfaces[count]) << section.list;
      if (section.list == "Motors") EXPECT_TRUE(p().Motors[count] == fresh->Motors[count]) << section.list;
      if (section.list == "OutputModules")
        EXPECT_TRUE(p().OutputModules[count] == fresh->OutputModules[count]) << section.list;
    }
  }
}

// What a version does not store keeps its new-project value.
TEST_F(OldVersionTest, EntriesBeyondAVersionsSectionsKeepTheirNewProjectValues) {
  struct Case {
    int version, type;
    std::string what;
    // Returns true when the entries past the stored ones equal `fresh`. Most cases also require
    // the last stored entry to differ, which shows the boundary is exactly there.
    bool (*kept)(const Project& now, const Project& fresh);
  };
  const Case cases[] = {
      {65, 0, "sensors 32 to 35",
       [](const Project& n, const Project& f) {
         // Version 65 of type 0 stores 32 sensors: index 31 came from the file, and indices 32 up
         // to the end did not.
         return std::equal(n.Sensors.begin() + 32, n.Sensors.end(), f.Sensors.begin() + 32) &&
                !(n.Sensors[31] == f.Sensors[31]);
       }},
      {65, 1, "sensors 24 and up",
       [](const Project& n, const Project& f) {
         return n.Sensors[24] == f.Sensors[24] && !(n.Sensors[23] == f.Sensors[23]);
       }},
      {64, 0, "rooms 15 to 49",
       [](const Project& n, const Project& f) {
         return std::equal(n.Rooms.begin() + 15, n.Rooms.end(), f.Rooms.begin() + 15) &&
                !(n.Rooms[14] == f.Rooms[14]);
       }},
      {63, 0, "every room, the default names included",
       [](const Project& n, const Project& f) { return n.Rooms == f.Rooms && !f.Rooms[4].Name.IsBlank(); }},
      {60, 1, "every room", [](const Project& n, const Project& f) { return n.Rooms == f.Rooms; }},
      {64, 0, "local moods 100 to 124",
       [](const Project& n, const Project& f) {
         return std::equal(n.LocalMoods.begin() + 100, n.LocalMoods.end(), f.LocalMoods.begin() + 100) &&
                !(n.LocalMoods[99] == f.LocalMoods[99]);
       }},
      {60, 0, "motors 40 and up, output modules 37 and up",
       [](const Project& n, const Project& f) {
         return n.Motors[40] == f.Motors[40] && !(n.Motors[39] == f.Motors[39]) &&
                n.OutputModules[37] == f.OutputModules[37] && !(n.OutputModules[36] == f.OutputModules[36]);
       }},
      {28, 1, "interfaces 41 to 99",
       [](const Project& n, const Project& f) {
         return std::equal(n.Interfaces.begin() + 41, n.Interfaces.end(), f.Interfaces.begin() + 41) &&
                !(n.Interfaces[40] == f.Interfaces[40]);
       }},
      {26, 0, "if-then-else 10 and up, timed functions 20 and up, conditions 20 and up, flags 10 and up",
       [](const Project& n, const Project& f) {
         // Both the first and the last unstored entries are checked for if-then-else functions and
         // flags, so a partial overwrite cannot pass.
         return n.IfThenElseFunctions[10] == f.IfThenElseFunctions[10] &&
                n.IfThenElseFunctions[39] == f.IfThenElseFunctions[39] && n.TimedFunctions[20] == f.TimedFunctions[20] &&
                n.Conditions[20] == f.Conditions[20] && n.Flags[10] == f.Flags[10] && n.Flags[39] == f.Flags[39] &&
                !(n.Flags[9] == f.Flags[9]);
       }},
      {27, 0, "motors 30 and up, whatever the type", [](const Project& n, const Project& f) {
         return n.Motors[30] == f.Motors[30] && !(n.Motors[29] == f.Motors[29]);
       }},
      {25, 1, "motors 30 and up, if-then-else 10 and up, conditions 20 and up, zone names",
       [](const Project& n, const Project& f) {
         return n.Motors[30] == f.Motors[30] && n.Motors[87] == f.Motors[87] &&
                n.IfThenElseFunctions[10] == f.IfThenElseFunctions[10] && n.Conditions[20] == f.Conditions[20] &&
                n.TimedFunctions[20] == f.TimedFunctions[20] && n.Flags[10] == f.Flags[10] &&
                n.ZoneNames == f.ZoneNames && n.ModemSettings == f.ModemSettings && n.Rooms == f.Rooms;
       }},
      {24, 3, "the same counts, and settings bytes",
       [](const Project& n, const Project& f) {
         return n.Motors[30] == f.Motors[30] && n.IfThenElseFunctions[10] == f.IfThenElseFunctions[10] &&
                n.Conditions[20] == f.Conditions[20] && n.Flags[10] == f.Flags[10] && n.Interfaces[21] == f.Interfaces[21] &&
                !(n.Interfaces[20] == f.Interfaces[20]) && n.SettingsBytes == f.SettingsBytes;
       }},
      {37, 0, "modem settings, rooms, output modules 37 and up",
       [](const Project& n, const Project& f) {
         return n.ModemSettings == f.ModemSettings && n.Rooms == f.Rooms && n.OutputModules[37] == f.OutputModules[37];
       }},
      {28, 3, "output modules 10 and up",
       [](const Project& n, const Project& f) {
         return n.OutputModules[10] == f.OutputModules[10] && !(n.OutputModules[9] == f.OutputModules[9]);
       }},
      {63, 0, "output modules 55 and up",
       [](const Project& n, const Project& f) {
         return n.OutputModules[55] == f.OutputModules[55] && !(n.OutputModules[54] == f.OutputModules[54]);
       }},
  };
  for (const Case& c : cases) {
    Start(c.type);
    const NbtFile f(NbtVersion(c.version), c.type);
    ReadBody(c.version, f);
    // Each case starts from Start, so the expectations of one case do not rely on another.
    EXPECT_TRUE(c.kept(p(), *fresh)) << c.version << " type " << c.type << ": " << c.what;
  }
}

TEST_F(OldVersionTest, ChannelKindLettersBecomeOutputKinds) {
  // Only the upper-case letters map to nonzero kinds; lower-case letters, zero, 2 and a space all
  // give 0.
  const std::pair<std::uint8_t, std::uint8_t> letters[] = {
      {'L', 2}, {'S', 1}, {'O', 0}, {'l', 0}, {'s', 0}, {0, 0}, {2, 0}, {' ', 0}};
  Start(0);
  NbtFile f(NbtVersion(60), 0);
  // Eight letters land in module 0, channels 0 to 7, because k / 8 is 0 and k % 8 runs from 0 to
  // 7.
  for (std::size_t k = 0; k < std::size(letters); ++k)
    f.SetU8("OutputModules", static_cast<int>(k / 8), Idx("Channels", static_cast<int>(k % 8)) + ".Kind",
            letters[k].first);
  ReadBody(60, f);
  for (std::size_t k = 0; k < std::size(letters); ++k)
    EXPECT_EQ(p().OutputModules[k / 8].Channels[k % 8].Kind, letters[k].second) << "letter " << +letters[k].first;
}

// Versions 28 to 40 number a long-press function 17 that is 6 now; the
// flag bits stay, nothing else changes, and interface 99 is left as read.
TEST_F(OldVersionTest, LongPressType17BecomesSix) {
  struct Case {
    std::uint8_t longType, expected;
  };
  // The top two bits are flag bits and 17 is 0x11. So 81 (0x40 | 0x11) becomes 0x40 | 6 = 70, and
  // 0xD1 becomes 0xC6. Values whose low bits are not 17, such as 18, 61 or 0x52, stay as they are.
  const Case cases[] = {{17, 6}, {81, 70}, {0xD1, 0xC6}, {0x91, 0x86}, {18, 18}, {6, 6}, {61, 61}, {0x51 + 1, 0x52}};
  for (int version : {40, 38, 37, 28, 27, 26}) {
    // Versions 26 and 27 only read the cases. Their long-press bytes are then expected exactly as
    // written, because the all-zero short type written by NbtFill::Empty is not changed.
    const bool renumbers = version >= 28;  // older versions derive long from short instead
    Start(0);
    NbtFile f(NbtVersion(version), 0, NbtFill::Empty);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const std::string at = Idx("Inputs", static_cast<int>(k % 8));
      // Each case goes into its own interface and also into interfaces 98 and 99. Interface 98 is
      // renumbered and 99 is not, which pins the boundary.
      for (int i : {static_cast<int>(k / 8), 98, 99}) {
        f.SetU8("Interfaces", i, at + ".LongType", cases[k].longType);
        f.SetU8("Interfaces", i, at + ".LongNumber", 33);
        // The short fields carry 17 and 44 as well, to show that only the long-press byte is
        // renumbered.
        f.SetU8("Interfaces", i, at + ".ShortType", 17);
        f.SetU8("Interfaces", i, at + ".ShortNumber", 44);
      }
    }
    ReadBody(version, f);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const std::string what = std::to_string(version) + ": long type " + std::to_string(cases[k].longType);
      for (int i : {static_cast<int>(k / 8), 98, 99}) {
        const InputRec& in = p().Interfaces[static_cast<std::size_t>(i)].Inputs[k % 8];
        // Interface 99, and every interface in versions without renumbering, keeps the long type
        // as read.
        EXPECT_EQ(in.LongType, i == 99 || !renumbers ? cases[k].longType : cases[k].expected)
            << what << ", interface " << i;
        EXPECT_EQ(in.LongNumber, 33) << what;
        EXPECT_EQ(in.ShortType, 17) << what;
        EXPECT_EQ(in.ShortNumber, 44) << what;
      }
    }
  }
}

// Before version 28 the long-press function of most inputs follows the
// short-press one; the flag bits of the long-press byte stay.
TEST_F(OldVersionTest, LongPressDerivedFromShortPress) {
  struct Case {
    std::uint8_t shortType, shortNumber, longType, longNumber;
    std::uint8_t expectedType, expectedNumber;
  };
  // For example, short 0x42 number 5 has low bits 2, which give long type 16 (0x10). The long
  // byte's flag 0x80 is kept, so the result is 0x90 with the short press's number 5. Short types
  // 11 and 12 clear the long press entirely. Short types that the table does not list, such as 17,
  // 3 and 0, leave it as read.
  const Case cases[] = {
      {0x42, 5, 0x83, 9, 0x90, 5},    // flag bit of the short byte ignored, the long byte's kept
      {2, 7, 0, 0, 16, 7},           {6, 8, 0x40, 1, 0x46, 8},      {21, 9, 0, 0, 26, 9},
      {22, 1, 0, 0, 25, 1},          {30, 2, 0, 0, 30, 2},          {32, 3, 0, 0, 32, 3},
      {33, 4, 0, 0, 33, 4},          {36, 5, 0, 0, 45, 5},          {37, 6, 0, 0, 46, 6},
      {38, 7, 0, 0, 47, 7},          {39, 8, 0, 0, 48, 8},          {40, 9, 0, 0, 49, 9},
      {41, 10, 0, 0, 43, 10},        {42, 11, 0xC0, 0, 0xC0 | 35, 11},
      {11, 5, 0xC3, 9, 0, 0},        {0x80 | 12, 5, 0x51, 9, 0, 0},  // no long press at all
      {17, 5, 17, 9, 17, 9},         {3, 5, 0x91, 9, 0x91, 9},      {0, 0, 61, 4, 61, 4},
  };
  for (int version : {27, 26, 25, 24}) {
    Start(0);
    NbtFile f(NbtVersion(version), 0, NbtFill::Empty);
    auto set = [&](int i, int j, const Case& c) {
      const std::string at = Idx("Inputs", j);
      f.SetU8("Interfaces", i, at + ".ShortType", c.shortType);
      f.SetU8("Interfaces", i, at + ".ShortNumber", c.shortNumber);
      f.SetU8("Interfaces", i, at + ".LongType", c.longType);
      f.SetU8("Interfaces", i, at + ".LongNumber", c.longNumber);
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) set(static_cast<int>(k / 8), static_cast<int>(k % 8), cases[k]);
    set(99, 0, cases[0]);
    ReadBody(version, f);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const InputRec& in = p().Interfaces[k / 8].Inputs[k % 8];
      const std::string what = std::to_string(version) + ": case " + std::to_string(k);
      EXPECT_EQ(in.LongType, cases[k].expectedType) << what;
      EXPECT_EQ(in.LongNumber, cases[k].expectedNumber) << what;
      EXPECT_EQ(in.ShortType, cases[k].shortType) << what;
      EXPECT_EQ(in.ShortNumber, cases[k].shortNumber) << what;
    }
    // Had interface 99 been derived like the others, this would be 0x90 with number 5.
    EXPECT_EQ(p().Interfaces[99].Inputs[0].LongType, 0x83) << version;  // read, never passed over
    EXPECT_EQ(p().Interfaces[99].Inputs[0].LongNumber, 9) << version;
  }
}

// Security zones take the name stored for the position of the input that
// refers to them.
TEST_F(OldVersionTest, ZoneNamesComeFromTheInputPositions) {
  struct ZoneInput {
    int iface, input;
    std::uint8_t longType, zone;
  };
  struct Case {
    std::string what;
    std::vector<ZoneInput> inputs;
    std::vector<std::pair<int, int>> named;  // zone, stored name position
    std::vector<int> untouched;
  };
  const std::vector<Case> cases = {
      {"one input", {{3, 5, 61, 12}}, {{12, 5}}, {11, 13}},
      {"the last input in order wins", {{3, 5, 61, 12}, {7, 1, 61, 12}}, {{12, 1}}, {}},
      {"order is by interface, then input", {{1, 6, 61, 9}, {3, 2, 61, 9}}, {{9, 2}}, {}},
      {"flag bits do not matter", {{0, 0, 0xC0 | 61, 255}}, {{255, 0}}, {254}},
      {"zone 0", {{2, 7, 61, 0}}, {{0, 7}}, {1}},
      {"interface 99 is not looked at", {{99, 4, 61, 20}}, {}, {20}},
      {"short-press zones are not looked at", {{4, 4, 60, 21}}, {}, {21}},
      {"interface 98 is", {{98, 3, 61, 22}}, {{22, 3}}, {}},
  };
  for (int version : {40, 38, 37}) {
    for (const Case& c : cases) {
      Start(0);
      NbtFile f(NbtVersion(version), 0, NbtFill::Empty);
      // Eight names, one per input position. An input at position j gives its zone the name stored
      // at j.
      for (int j = 0; j < 8; ++j) f.SetText("ZoneNamesByInput", j, "Name", "Zone name " + std::to_string(j));
      for (const ZoneInput& z : c.inputs) {
        const std::string at = Idx("Inputs", z.input);
        f.SetU8("Interfaces", z.iface, at + ".LongType", z.longType);
        f.SetU8("Interfaces", z.iface, at + ".LongNumber", z.zone);
        // The short-press bytes point to zone 77 with type 61. Zone 77 must stay untouched, which
        // shows that only the long press is consulted.
        f.SetU8("Interfaces", z.iface, at + ".ShortType", 61);
        f.SetU8("Interfaces", z.iface, at + ".ShortNumber", 77);
      }
      ReadBody(version, f);
      const std::string what = std::to_string(version) + ": " + c.what;
      // `named` maps each zone to the input position whose stored name it must carry.
      for (auto [zone, j] : c.named)
        EXPECT_EQ(p().ZoneNames[zone].Name.Str(), f.Text("ZoneNamesByInput", j, "Name")) << what;
      for (int zone : c.untouched) EXPECT_TRUE(p().ZoneNames[zone] == fresh->ZoneNames[zone]) << what << " zone " << zone;
      EXPECT_TRUE(p().ZoneNames[77] == fresh->ZoneNames[77]) << what;
    }
  }
}

// The file sizes the older layouts give with the limits of system type 0.
TEST(OlderNbtWriter, CompleteFilesHaveTheDocumentedSizes) {
  struct Size {
    int version, type;
    std::size_t bytes;
  };
  // These are complete files of the older versions for the listed system types, most of them type
  // 0.
  const Size sizes[] = {{28, 0, 126979}, {37, 0, 127379}, {26, 0, 119699},
                        {25, 0, 119697}, {24, 0, 148189}, {25, 1, 73550}, {25, 3, 57090}};
  for (auto [version, type, size] : sizes)
    EXPECT_EQ(NbtFile(NbtVersion(version), type).bytes().size(), size) << version << " type " << type;
}

// Versions 38 to 66 have no documented file sizes of their own; each follows
// from the 163,248 bytes of a complete version-67 file of system type 0 and
// the documented differences of its sections. Version 38 of type 0 then
// equals the documented size of version 37, which differs from it only in
// counts that type 0 does not change.
TEST(OlderNbtWriter, FileSizesFollowFromTheSectionDifferences) {
  constexpr std::size_t v67 = 163248;
  // Each step removes what the newer version adds: here 40 flag records shrink by 2 bytes each,
  // giving 163,248 - 80 = 163,168.
  constexpr std::size_t v66 = v67 - 40 * (52 - 50);  // flags as names
  constexpr std::size_t v65 = v66 - (36 - 32) * 56;  // 32 sensors
  constexpr std::size_t v63 = v65 - (125 - 100) * 83  // 100 local moods
                              - 20 * (432 - 376)      // older general moods
                              - (65 - 55) * 508       // 55 output modules
                              - 50 * 32;              // no rooms
  // Version 64 is version 63 plus 15 rooms of 32 bytes.
  constexpr std::size_t v64 = v63 + 15 * 32;          // rooms 0 to 14
  // Moving from version 63 to 60 shrinks motors, moods, general moods and output modules, by
  // 13,132 bytes in all.
  constexpr std::size_t v60 = v63 - (88 * 55 - 40 * 54)  // 40 older motors
                              - 100 * (83 - 81)          // older local moods
                              - 10 * (103 - 101)         // older timed local moods
                              - 20 * (376 - 366)         // older general moods
                              - (55 * 508 - 37 * 484);   // 37 older output modules
  // Version 40 has no 152-byte modem section. It stores 8 zone names of 50 bytes by input instead
  // of 256 of 50 bytes.
  constexpr std::size_t v40 = v60 - 152 - 256 * 50 + 8 * 50;  // no modem, zone names by input
  constexpr std::size_t v38 = v40 - (346 - 340);
  // The trace: 163,168, then 162,944 for version 65, 153,069 for 63, 139,937 for 60, 127,385 for
  // 40, and 127,379 for 38, the documented size of version 37. A wrong step fails at compile time.
  static_assert(v38 == 127379);
  const std::pair<int, std::size_t> sizes[] = {{66, v66}, {65, v65}, {64, v64}, {63, v63},
                                               {60, v60}, {40, v40}, {38, v38}};
  for (auto [version, size] : sizes) EXPECT_EQ(NbtFile(NbtVersion(version), 0).bytes().size(), size) << version;
}

// Version 24 cuts the two labels of an input from one longer text.
TEST_F(OldVersionTest, Version24LabelsAreCutFromTheInputText) {
  // Each case gives the stored text, then the expected Label1 and Label2. Short texts are padded
  // with spaces to seven characters, so "ABC" gives "ABC    " and a blank Label2.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"ABCDEFGHIJKLMNOP", "ABCDEFG", "DEFGHIJ"},
      {"ABC", "ABC    ", "       "},
      {"", "       ", "       "},
      {"ABCDEFGHIJ", "ABCDEFG", "DEFGHIJ"},
      {"ABCDEFGHI", "ABCDEFG", "DEFGHI "},
  };
  Start(1);
  NbtFile f(NbtVersion(24), 1);
  // All five texts go into inputs 0 to 4 of interface 40.
  for (std::size_t k = 0; k < std::size(cases); ++k)
    f.SetText("Interfaces", 40, Idx("Inputs", static_cast<int>(k)) + ".Text", std::get<0>(cases[k]));
  ReadBody(24, f);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(p().Interfaces[40].Inputs[k].Label1.Str(), std::get<1>(cases[k])) << std::get<0>(cases[k]);
    EXPECT_EQ(p().Interfaces[40].Inputs[k].Label2.Str(), std::get<2>(cases[k])) << std::get<0>(cases[k]);
  }
}

// ---- Whole loads -----------------------------------------------------------------

class OldVersionLoadTest : public OldVersionTest {
 protected:
  // Clearing the boxes makes each call's messages its own. The path is set beforehand so that a
  // rejected load shows up as a cleared path.
  void Load(const std::vector<std::uint8_t>& bytes) {
    ui.boxes.clear();
    p().NbtPath = "house.nbt";
    LoadNbtBytes(state.project, state.codes, state.shell, texts, bytes);
  }
};

TEST_F(OldVersionLoadTest, CompleteFilesLoadAndDamagedOnesAreRejected) {
  // Text of the box that reports a damaged file.
  const std::string k904 = "No GALDRIN file!";
  struct Case {
    std::string what;
    int version, type;
    std::string appName;
    std::vector<std::uint8_t> (*damage)(std::vector<std::uint8_t>);
    std::vector<std::string> boxes;
    bool kept;
  };
  auto none = [](std::vector<std::uint8_t> b) { return b; };
  auto cutLast = [](std::vector<std::uint8_t> b) {
    b.pop_back();
    return b;
  };
  // Removing 23 bytes cuts into the body rather than just the final byte.
  auto cutInBody = [](std::vector<std::uint8_t> b) {
    b.resize(b.size() - 3 - 20);
    return b;
  };
  // Two extra bytes after a complete file are expected to load without a box.
  auto appended = [](std::vector<std::uint8_t> b) {
    b.insert(b.end(), {'x', 'y'});
    return b;
  };
  std::vector<Case> cases;
  // Each version gets three complete and three damaged cases across system types 0, 1 and 3.
  for (int version : {66, 65, 64, 63, 60, 40, 38, 37, 28, 27, 26, 25, 24}) {
    cases.push_back({"complete", version, 1, "Vendolar", none, {}, true});
    cases.push_back({"complete", version, 3, "Vendolar", appended, {}, true});
    cases.push_back({"last byte cut", version, 0, "Vendolar", cutLast, {k904}, false});
    cases.push_back({"body cut", version, 1, "Vendolar", cutInBody, {k904}, false});
    cases.push_back({"complete", version, 0, "Vendolar", none, {}, true});
    cases.push_back({"last byte cut", version, 3, "Vendolar", cutLast, {k904}, false});
  }
  for (const Case& c : cases) {
    const std::string what = c.what + ", version " + std::to_string(c.version) + ", type " + std::to_string(c.type);
    Start(1);
    state.shell.AppName = c.appName;
    NbtFile f(NbtVersion(c.version), c.type);
    // With language offset 0 the rejection box shows exactly k904. A nonzero offset changes the
    // text, as Version38SettingsAndLanguage shows.
    if (c.version != 24) f.SetI32("SystemSettings", 0, "LanguageOffset", 0);  // 24 takes the settings file's
    Load(c.damage(f.bytes()));
    EXPECT_EQ(ui.BoxTexts(), c.boxes) << what;
    // A successful load keeps the path; a rejected one clears it.
    EXPECT_EQ(p().NbtPath, c.kept ? std::filesystem::path("house.nbt") : std::filesystem::path()) << what;
    // The system type from the file's header is kept even when the load is rejected.
    EXPECT_EQ(p().SystemType, c.type) << what;
    // Read as far as the file goes.
    EXPECT_EQ(p().Outputs[250].Name.Str(), f.Text("Outputs", 250, "Name")) << what;
  }
}

// Version 38 carries neither modem settings nor rooms; its language and
// baud rate are taken, a valid language reaching every later text.
TEST_F(OldVersionLoadTest, Version38SettingsAndLanguage) {
  Start(1);
  NbtFile f(NbtVersion(38), 1);
  // Nonzero values that differ from the shell's, so that taking them from the file is visible.
  f.SetI32("SystemSettings", 0, "LanguageOffset", 10000);
  f.SetI32("SystemSettings", 0, "Baudrate", 4800);
  Load(f.bytes());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(p().SystemSettings.LanguageOffset, 10000);
  EXPECT_EQ(p().SystemSettings.Baudrate, 4800);
  EXPECT_EQ(p().SystemSettings.Setting12, 255);
  EXPECT_TRUE(p().ModemSettings == fresh->ModemSettings);
  EXPECT_TRUE(p().Rooms == fresh->Rooms);
  // After the load, texts are looked up with the file's language offset of 10000, so text 904
  // comes back as "10904".
  EXPECT_EQ(texts.LoadText(904), "10904");

  auto cut = f.bytes();
  cut.pop_back();
  Load(cut);
  // The second load is rejected, and its box uses the language the first load set.
  EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"10904"});  // in the file's language
  EXPECT_TRUE(p().NbtPath.empty());
}

// Version 24 stores no baud rate or language: the settings file's hold, and
// a damaged file is reported in that language.
TEST_F(OldVersionLoadTest, Version24TakesBaudRateAndLanguageFromTheSettingsFile) {
  state.shell.IniBaudrate = 19200;
  state.shell.IniLanguage = 20000;
  Start(1);
  // A type-3 file loaded after Start(1).
  NbtFile f(NbtVersion(24), 3);
  Load(f.bytes());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(p().SystemSettings.Baudrate, 19200);
  EXPECT_EQ(p().SystemSettings.LanguageOffset, 20000);
  // Version 24 stores no Text1, so it must be blank after the load.
  EXPECT_TRUE(p().SystemSettings.Text1.IsBlank());
  auto cut = f.bytes();
  cut.pop_back();
  Load(cut);
  // The box text follows the settings file's language offset of 20000.
  EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"20904"});
}

// A file of one version labelled as another does not end where its trailer
// is (with a system type whose counts tell the two layouts apart).
TEST_F(OldVersionLoadTest, AFileReadWithAnotherVersionsLayoutIsRejected) {
  struct Case {
    int written, label, type;
  };
  // Each pair is written in one version and labelled as its neighbour. The type is chosen so that
  // the two layouts differ in size.
  const Case cases[] = {{67, 66, 0}, {66, 67, 0}, {66, 65, 0}, {64, 63, 0}, {63, 60, 0}, {60, 63, 0},
                        {60, 40, 0}, {40, 60, 0}, {40, 38, 0}, {38, 40, 0}, {38, 37, 3}, {37, 28, 0},
                        {28, 37, 0}, {28, 27, 1}, {27, 26, 0}, {26, 27, 0}, {26, 25, 0}, {25, 26, 0},
                        {25, 24, 0}, {24, 25, 0}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.written) + " as " + std::to_string(c.label);
    Start(1);
    NbtFile f(NbtVersion(c.written), c.type);
    // Byte 3 of the header holds the version.
    f.bytes()[3] = static_cast<std::uint8_t>(c.label);
    Load(f.bytes());
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"No GALDRIN file!"}) << what;
    EXPECT_TRUE(p().NbtPath.empty()) << what;
  }
}

// Types 2 and 4 have no sensor count of their own in these versions: the
// sensor section reuses the count last taken from the type within the same
// file (the motors' in version 60, none before it in versions 63 to 65).
TEST_F(OldVersionLoadTest, SensorCountOfTypesWithoutOne) {
  struct Case {
    int version, type;
    // 0 means the section is empty, and the next check then looks at sensor 0.
    int sensorsRead;  // -1: more than the list holds, the file is rejected
  };
  // Version 60 reuses the motor count: 30 for type 4 fits the sensor list, while type 2's 40 does
  // not.
  const Case cases[] = {{60, 4, 30}, {60, 2, -1}, {65, 2, 0}, {63, 4, 0}, {64, 2, 0}};
  for (const Case& c : cases) {
    const std::string what = "version " + std::to_string(c.version) + ", type " + std::to_string(c.type);
    Start(1);  // types 2 and 4 read with the limits in force: type 1's
    NbtFile f(NbtVersion(c.version), c.type, NbtLimitsFor(1));
    f.SetI32("SystemSettings", 0, "LanguageOffset", 0);
    ByteReader in(f.bytes(), 5);
    p().SystemType = static_cast<std::uint8_t>(c.type);
    // The return value is not checked, because the reader's ok() state is what decides each case.
    ReadNbtBody(LoadContext{state.project, state.codes, state.shell, texts}, static_cast<std::uint8_t>(c.version),
                in);
    if (c.sensorsRead < 0) {
      EXPECT_FALSE(in.ok()) << what;
      // The same bytes loaded whole must be rejected as a damaged file.
      Load(f.bytes());
      EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"No GALDRIN file!"}) << what;
      EXPECT_TRUE(p().NbtPath.empty()) << what;
      continue;
    }
    EXPECT_TRUE(in.ok()) << what;
    EXPECT_EQ(in.position(), f.BodyEnd()) << what;
    // The last sensor read must match the file, and the one after it must keep its new-project
    // value.
    if (c.sensorsRead > 0) CheckEntry(p(), f, "Sensors", c.sensorsRead - 1);
    EXPECT_TRUE(p().Sensors[c.sensorsRead] == fresh->Sensors[c.sensorsRead]) << what;
  }
}

// ---- Versions 10 and 11 ------------------------------------------------------------

class OldestVersionTest : public OldVersionLoadTest {
 protected:
  // These module type names supply the names of the output modules that are rebuilt from the relay
  // and dimmer lists.
  OldestVersionTest() {
    state.codes.ModuleTypeName[101] = "Built-in A";
    state.codes.ModuleTypeName[102] = "Built-in B";
    state.codes.ModuleTypeName[103] = "Built-in C";
    state.codes.ModuleTypeName[111] = "Relay modules";
    state.codes.ModuleTypeName[131] = "Dimmer modules";
    state.shell.IniBaudrate = 38400;
    // Language offset 0, so boxes show their plain texts.
    state.shell.IniLanguage = 0;
  }
  // An empty file: blank names, no conditions, general moods stay on the
  // short press.
  static NbtFile Empty(int version, int type) { return NbtFile(NbtVersion(version), type, NbtFill::Empty); }
};

TEST(OldestNbtWriter, CompleteFilesHaveTheDocumentedSizes) {
  const std::tuple<int, int, std::size_t> sizes[] = {{10, 0, 115020}, {11, 0, 115850}, {10, 1, 68872},
                                                     {11, 1, 69702},  {10, 2, 44528},  {11, 2, 45358},
                                                     {10, 3, 53138},  {11, 3, 53968},  {10, 4, 53138},
                                                     {11, 4, 53968}};
  for (auto [version, type, size] : sizes) {
    // Types 2 and 4 are written with type 1's limits, as the reader will see them.
    const NbtFile f(NbtVersion(version), type, NbtLimitsFor(type == 2 || type == 4 ? 1 : type));
    EXPECT_EQ(f.bytes().size(), size) << version << " type " << type;
    // Byte 4 of the header is the system type as an ASCII digit.
    EXPECT_EQ(f.bytes()[4], '0' + type);
  }
}

// Relays and dimmers rebuild the output modules, eight outputs to a module.
TEST_F(OldestVersionTest, RelayAndDimmerListsBecomeOutputModules) {
  struct Output {
    std::string list;  // "Relays" or "Dimmers"
    int number;
    std::string name;
    std::uint8_t kind;
  };
  struct Module {
    int index;
    std::uint8_t type, address;
    std::string name;  // trimmed
    int channel;
    std::string channelName;  // trimmed; empty: the channel is untouched
    std::uint8_t kind;
  };
  struct Case {
    std::string what;
    int type;
    std::vector<Output> outputs;
    std::vector<Module> modules;
    std::vector<int> emptyModules;
  };
  // Relay n lands in module (n - 1) / 8, channel (n - 1) % 8, so relay 9 goes to module 1, channel
  // 0 and relay 144 to module 17, channel 7. Record 0 and blank names are skipped. Dimmer modules
  // follow the last relay module with addresses counted from 0, so type 0's dimmer 120 goes to
  // module 32, address 14.
  const std::vector<Case> cases = {
      {"relay 9 alone", 0, {{"Relays", 9, "Porch", 'L'}}, {{1, 111, 1, "Relay modules (9 - 16)", 0, "Porch", 2}}, {0, 2}},
      {"names are trimmed", 0, {{"Relays", 16, "   Hall  ", 'S'}}, {{1, 111, 1, "Relay modules (9 - 16)", 7, "Hall", 1}}, {}},
      {"blank and record 0 are skipped", 0, {{"Relays", 0, "Ghost", 'L'}, {"Relays", 1, "   ", 'L'}}, {}, {0}},
      {"last relay of type 0", 0, {{"Relays", 144, "Last", 'O'}}, {{17, 111, 17, "Relay modules (137 - 144)", 7, "Last", 0}}, {}},
      {"built-in modules of type 3", 3,
       {{"Relays", 1, "One", 'L'}, {"Relays", 9, "Nine", 'L'}, {"Relays", 24, "Twenty-four", 'l'}, {"Relays", 25, "Next", 's'}},
       {{0, 101, 0, "Built-in A", 0, "One", 2},
        {1, 102, 1, "Built-in B", 0, "Nine", 2},
        {2, 103, 2, "Built-in C", 7, "Twenty-four", 0},
        {3, 111, 3, "Relay modules (25 - 32)", 0, "Next", 0}},
       {}},
      {"type 4 has no built-in modules", 4, {{"Relays", 1, "One", 'L'}}, {{0, 111, 0, "Relay modules (1 - 8)", 0, "One", 2}}, {}},
      {"dimmers follow the relay modules", 0,
       {{"Dimmers", 1, "Dim one", 'L'}, {"Dimmers", 120, "Dim last", 'S'}, {"Dimmers", 0, "Ghost", 'L'}},
       {{18, 131, 0, "Dimmer modules (1 - 8)", 0, "Dim one", 2}, {32, 131, 14, "Dimmer modules (113 - 120)", 7, "Dim last", 1}},
       {17, 33}},
      {"dimmers of type 1", 1, {{"Dimmers", 40, "Dim", 'L'}}, {{13, 131, 4, "Dimmer modules (33 - 40)", 7, "Dim", 2}}, {9, 14}},
      {"dimmers of type 3", 3, {{"Dimmers", 16, "Dim", 0}}, {{6, 131, 1, "Dimmer modules (9 - 16)", 7, "Dim", 0}}, {5}},
  };
  for (const Case& c : cases) {
    Start(1);
    // Type 4 is written with type 1's limits.
    NbtFile f(NbtVersion(10), c.type, NbtLimitsFor(c.type == 4 ? 1 : c.type), NbtFill::Empty);
    for (const Output& o : c.outputs) {
      f.SetText(o.list, o.number, "Name", o.name);
      if (o.list == "Relays") {
        f.SetU8(o.list, o.number, "Kind", o.kind);
        // Extra, Power and DimTime are written so that the check at the end can show which of them
        // reach the channel.
        f.SetI16(o.list, o.number, "Extra", static_cast<std::int16_t>(1000 + o.number));
      } else {
        f.SetU8(o.list, o.number, "Kind", o.kind);
        f.SetI16(o.list, o.number, "Power", static_cast<std::int16_t>(2000 + o.number));
        f.SetU8(o.list, o.number, "DimTime", static_cast<std::uint8_t>(o.number));
      }
    }
    p().SystemType = static_cast<std::uint8_t>(c.type);
    // Only the converted modules matter here, so the end-of-body checks are skipped.
    ReadBody(10, f, false);
    for (const Module& m : c.modules) {
      const auto& r = p().OutputModules[static_cast<std::size_t>(m.index)];
      const std::string what = c.what + ", module " + std::to_string(m.index);
      EXPECT_EQ(r.Type, m.type) << what;
      EXPECT_EQ(r.Address, m.address) << what;
      // The expected name is the text of a default FixedText<50> with the trimmed name written
      // over its start.
      EXPECT_EQ(r.Name.Str(), FixedText<50>{}.Str().replace(0, m.name.size(), m.name)) << what;
      const auto& ch = r.Channels[static_cast<std::size_t>(m.channel)];
      EXPECT_EQ(ch.Name.Str(), FixedText<50>{}.Str().replace(0, m.channelName.size(), m.channelName)) << what;
      EXPECT_EQ(ch.Kind, m.kind) << what;
      // A relay or dimmer has no room, so the channel keeps the new-project room.
      EXPECT_EQ(ch.Room, fresh->OutputModules[static_cast<std::size_t>(m.index)].Channels[static_cast<std::size_t>(m.channel)].Room) << what;
    }
    for (int e : c.emptyModules)
      EXPECT_TRUE(p().OutputModules[static_cast<std::size_t>(e)] == fresh->OutputModules[static_cast<std::size_t>(e)])
          << c.what << ", module " << e;
  }
  // Power and dimming time.
  Start(0);
  // A relay's Extra becomes its channel's Power, and a dimmer's Power and DimTime carry over
  // unchanged. Relay 3 maps to module 0, channel 2, and dimmer 2 to module 18, channel 1.
  NbtFile f = Empty(10, 0);
  f.SetText("Relays", 3, "Name", "R");
  f.SetI16("Relays", 3, "Extra", -300);
  f.SetText("Dimmers", 2, "Name", "D");
  f.SetI16("Dimmers", 2, "Power", 750);
  f.SetU8("Dimmers", 2, "DimTime", 9);
  ReadBody(10, f, false);
  EXPECT_EQ(p().OutputModules[0].Channels[2].Power, -300);
  EXPECT_EQ(p().OutputModules[18].Channels[1].Power, 750);
  EXPECT_EQ(p().OutputModules[18].Channels[1].DimTime, 9);
}

// The other sections land where their layouts say, converted.
TEST_F(OldestVersionTest, SectionsLandFieldByField) {
  // Version 10 and 11 files store no language, so the settings file's 5000 must appear in the
  // project.
  state.shell.IniLanguage = 5000;
  for (int version : {10, 11}) {
    for (int type : {0, 1, 3}) {
      SCOPED_TRACE("version " + std::to_string(version) + ", type " + std::to_string(type));
      Start(type);
      NbtFile f(NbtVersion(version), type);
      // A flag of 0 keeps general moods on the short press, so only the renumbering of type 3
      // changes the inputs.
      f.SetU8("SystemSettings", 0, "GeneralMoodsOnLongPress", 0);
      const testing::NbtLimits limits = NbtLimitsFor(type);
      ByteReader in(f.bytes(), 5);
      ASSERT_TRUE(ReadNbtBody(LoadContext{state.project, state.codes, state.shell, texts},
                            static_cast<std::uint8_t>(version), in))
        << version;
      EXPECT_TRUE(in.ok());
      EXPECT_EQ(in.position(), f.BodyEnd());
      // Looks up a section's count for this version and type; it returns 0 for a list that the
      // version does not have.
      auto count = [&](const char* list) {
        for (const auto& s : NbtVersion(version).sections)
          if (s.list == list) return s.Count(limits, type);
        return 0;
      };
      for (const char* list : {"Outputs", "AudioZones", "TimedFunctions", "Conditions"})
        for (int i : {0, count(list) - 1}) CheckEntry(p(), f, list, i);
      for (int i : {0, 99}) CheckConverted(f, "LocalMoodRecV60", "LocalMoods", i);
      for (int i : {0, 9}) {
        FieldCheck c(f, "FanFunctions", i);
        const auto& r = p().FanFunctions[i];
        c.U8("FunctionType", r.FunctionType), c.U8("FunctionNumber", r.FunctionNumber), c.U8("Level", r.Level);
        c.U8("LightRelay", r.LightRelay), c.Text("Name", r.Name);
        // The old layout stores Time as a single byte; it is widened into the I16 field.
        EXPECT_EQ(r.Time, f.U8("FanFunctions", i, "Time"));
        EXPECT_EQ(r.Mode, 0);
      }
      for (int i : {0, 29}) {
        FieldCheck c(f, "Motors", i);
        const auto& r = p().Motors[i];
        c.U8("RelayNumber", r.RelayNumber), c.U8("MotorNumber", r.MotorNumber), c.Text("Name", r.Name);
        EXPECT_EQ(r.Time, f.U8("Motors", i, "Time"));
        EXPECT_EQ(r.Extra, 0);
      }
      // The old layout holds 30 motors, so index 30 keeps its new-project value.
      EXPECT_TRUE(p().Motors[30] == fresh->Motors[30]);
      for (int i : {0, 9}) {
        FieldCheck c(f, "TimedLocalMoods", i);
        const auto& r = p().TimedLocalMoods[i];
        c.U8("Extra", r.Extra), c.Text("Name", r.Name);
        for (int k = 0; k < 10; ++k) {
          const std::string at = Idx("Members", k);
          c.U8(at + ".FunctionType", r.Members[k].FunctionType), c.U8(at + ".FunctionNumber", r.Members[k].FunctionNumber);
          c.U8(at + ".Level", r.Members[k].Level);
          EXPECT_EQ(r.Members[k].Value, f.U8("TimedLocalMoods", i, at + ".Value"));
        }
        ExpectMoodDefaults(r.Room, r.OutputKind, "timed local mood");
      }
      for (int i : {0, 19}) {
        FieldCheck c(f, "GeneralMoods", i);
        const auto& r = p().GeneralMoods[i];
        // The old general mood stores 145 relay levels out of 241; the rest keep the new-project
        // values.
        for (int k = 0; k < 241; ++k) {
          if (k < 145)
            c.U8(Idx("RelayLevels", k), r.RelayLevels[k]);
          else
            EXPECT_EQ(r.RelayLevels[k], fresh->GeneralMoods[i].RelayLevels[k]) << k;
        }
        c.Bytes("DimmerLevels", r.DimmerLevels), c.Text("Name", r.Name);
        for (int k = 0; k < 6; ++k) c.Members(Idx("Members", k), r.Members[k]);
        ExpectMoodDefaults(r.Room, r.OutputKind, "general mood");
      }
      for (int i : {0, count("Sensors") - 1}) {
        FieldCheck c(f, "Sensors", i);
        const auto& r = p().Sensors[i];
        c.U8("Kind", r.Kind), c.Text("Name", r.Name);
        for (int k = 0; k < 4; ++k) c.U8(Idx("Data", k), r.Data[k]);
        // Four data bytes are stored, so the fifth is zero.
        EXPECT_EQ(r.Data[4], 0);
      }
      for (int i : {0, 24}) {
        FieldCheck c(f, "TransparentFunctions", i);
        c.U8("Param1", p().TransparentFunctions[i].Param1), c.U8("Param2", p().TransparentFunctions[i].Param2);
      }
      {
        FieldCheck c(f, "SystemSettings", 0);
        const auto& r = p().SystemSettings;
        const auto& f0 = fresh->SystemSettings;
        EXPECT_EQ(r.Baudrate, 38400);
        EXPECT_EQ(r.LanguageOffset, 5000);
        c.Bytes("WorkdayFlags", r.WorkdayFlags), c.U8("Setting5", r.Setting5), c.U8("Setting6", r.Setting6);
        c.Bytes("SettingArray1", r.SettingArray1), c.Bytes("SettingArray2", r.SettingArray2);
        c.U8("Setting1", r.Setting1);
        // As in version 24, Setting2 comes from the settings-bytes section.
        EXPECT_EQ(r.Setting2, f.U8("SettingsBytes", 0, "Setting2"));
        EXPECT_TRUE(r.Text1 == f0.Text1 && r.Text6 == f0.Text6);
        EXPECT_EQ((std::array{r.Setting3, r.Setting4, r.Setting7, r.Setting9, r.Setting12, r.Setting17}),
                  (std::array{f0.Setting3, f0.Setting4, f0.Setting7, f0.Setting9, f0.Setting12, f0.Setting17}));
      }
      // Interface records past the list are read and dropped.
      const int interfaces = std::min(count("Interfaces"), 100);
      for (int i : {0, interfaces - 1}) {
        FieldCheck c(f, "Interfaces", i);
        const auto& r = p().Interfaces[i];
        c.Text("Name", r.Name), c.U8("Type", r.Type), c.U8("Option1", r.Option1), c.U8("Option2", r.Option2);
        for (int k = 0; k < 8; ++k) {
          const std::string at = Idx("Inputs", k);
          InputRec stored;
          const std::uint8_t shortType = f.U8("Interfaces", i, at + ".ShortType");
          const std::uint8_t longType = f.U8("Interfaces", i, at + ".LongType");
          // Type 3 becomes 11 on either press. Only the long press of interface 99 can be compared
          // directly, because the other interfaces also get long presses derived from the short
          // press.
          stored.ShortType = shortType == 3 ? 11 : shortType;
          stored.ShortNumber = f.U8("Interfaces", i, at + ".ShortNumber");
          stored.LongType = longType == 3 ? 11 : longType;
          stored.LongNumber = f.U8("Interfaces", i, at + ".LongNumber");
          EXPECT_EQ(r.Inputs[k].ShortType, stored.ShortType) << i << at;
          EXPECT_EQ(r.Inputs[k].ShortNumber, stored.ShortNumber) << i << at;
          if (i == 99) {  // the last interface is read but never renumbered
            EXPECT_EQ(r.Inputs[k].LongType, stored.LongType) << i << at;
            EXPECT_EQ(r.Inputs[k].LongNumber, stored.LongNumber) << i << at;
          }
          c.Text(at + ".Name", r.Inputs[k].Name), c.Text(at + ".Label1", r.Inputs[k].Label1);
          c.Text(at + ".Label2", r.Inputs[k].Label2);
        }
      }
      for (int i : {0, 9}) {
        // Version 10 has no messages section, so its messages keep the new-project values.
        if (version == 10) {
          EXPECT_TRUE(p().Messages[i] == fresh->Messages[i]);
          continue;
        }
        FieldCheck c(f, "Messages", i);
        const auto& r = p().Messages[i];
        c.Text("Name", r.Name), c.Text("Line1", r.Line1), c.Text("Line2", r.Line2), c.U8("Interface", r.Interface);
        // The old message layout has no beep count.
        EXPECT_EQ(r.Beeps, 0);
      }
      EXPECT_TRUE(p().SettingsBytes == fresh->SettingsBytes);
      EXPECT_TRUE(p().ModemSettings == fresh->ModemSettings);
      EXPECT_TRUE(p().Flags == fresh->Flags);
      EXPECT_TRUE(p().ProcessFunctions == fresh->ProcessFunctions);
      EXPECT_TRUE(p().ZoneNames == fresh->ZoneNames);
      EXPECT_TRUE(p().Rooms == fresh->Rooms);
    }
  }
}

// System types 2 and 4 have lists of their own lengths; the limits in force
// stay those of the last type applied.
TEST_F(OldestVersionTest, ListsOfSystemTypesTwoAndFour) {
  struct Case {
    int type;
    int relays, dimmers, interfaces, audioZones, sensors;
    int lastRelayModule, lastDimmerModule, lastDimmerAddress;
  };
  // Field order matches the struct: type, list lengths, then where the last relay and last dimmer
  // land. Since record 0 is skipped, type 4's 41 relays end at relay 40, which goes to module 4,
  // channel 7. Its dimmer 16 goes to address 1, in module 6, the second after the relay modules.
  const Case cases[] = {
      {2, 17, 9, 11, 2, 2, 1, 2, 0},
      {4, 41, 17, 21, 10, 10, 4, 6, 1},
  };
  for (int version : {10, 11}) {
    for (const Case& c : cases) {
      const std::string what = std::to_string(version) + " type " + std::to_string(c.type);
      Start(1);
      p().SystemType = static_cast<std::uint8_t>(c.type);
      NbtFile f(NbtVersion(version), c.type, NbtLimitsFor(1), NbtFill::Empty);
      // Each list's last record gets a name, so a wrong length shows as a missing or misplaced
      // name.
      f.SetText("Relays", c.relays - 1, "Name", "Last relay");
      f.SetText("Dimmers", c.dimmers - 1, "Name", "Last dimmer");
      f.SetText("Interfaces", c.interfaces - 1, "Name", "Last interface");
      f.SetText("AudioZones", c.audioZones - 1, "Name", "Last zone");
      f.SetText("Sensors", c.sensors - 1, "Name", "Last sensor");
      // Output 250 is named to show that the reader reached the last list.
      f.SetText("Outputs", 250, "Name", "Last output");
      ByteReader in(f.bytes(), 5);
      ASSERT_TRUE(ReadNbtBody(LoadContext{state.project, state.codes, state.shell, texts},
                            static_cast<std::uint8_t>(version), in))
        << version;
      EXPECT_TRUE(in.ok()) << what;
      EXPECT_EQ(in.position(), f.BodyEnd()) << what;
      // Compares a stored text with a default FixedText<50> whose start is overwritten by the
      // name.
      const auto named = [](const auto& text, const std::string& name) {
        return text.Str() == FixedText<50>{}.Str().replace(0, name.size(), name);
      };
      const auto& relayModule = p().OutputModules[static_cast<std::size_t>(c.lastRelayModule)];
      EXPECT_TRUE(named(relayModule.Channels[7].Name, "Last relay")) << what;
      EXPECT_EQ(relayModule.Type, 111) << what;
      const auto& dimmerModule = p().OutputModules[static_cast<std::size_t>(c.lastDimmerModule)];
      EXPECT_TRUE(named(dimmerModule.Channels[7].Name, "Last dimmer")) << what;
      EXPECT_EQ(dimmerModule.Type, 131) << what;
      EXPECT_EQ(dimmerModule.Address, c.lastDimmerAddress) << what;
      EXPECT_TRUE(named(p().Interfaces[static_cast<std::size_t>(c.interfaces - 1)].Name, "Last interface")) << what;
      // One past the last interface record must keep its new-project value.
      EXPECT_TRUE(p().Interfaces[static_cast<std::size_t>(c.interfaces)] ==
                  fresh->Interfaces[static_cast<std::size_t>(c.interfaces)])
          << what;
      EXPECT_TRUE(named(p().AudioZones[static_cast<std::size_t>(c.audioZones - 1)].Name, "Last zone")) << what;
      EXPECT_TRUE(named(p().Sensors[static_cast<std::size_t>(c.sensors - 1)].Name, "Last sensor")) << what;
      EXPECT_TRUE(p().Sensors[static_cast<std::size_t>(c.sensors)] == fresh->Sensors[static_cast<std::size_t>(c.sensors)])
          << what;
      EXPECT_TRUE(named(p().Outputs[250].Name, "Last output")) << what;
    }
  }
}

// Inputs: the old transparent-function type 3, general moods moved to the
// long press when the settings ask for it, then the long press derived from
// the short press.
TEST_F(OldestVersionTest, InputsAreRenumbered) {
  struct Case {
    std::string what;
    bool moodsOnLongPress;
    std::uint8_t shortType, shortNumber, longType, longNumber;
    std::uint8_t eShortType, eShortNumber, eLongType, eLongNumber;
  };
  // Field order: the flag, the four stored bytes, then the four expected bytes. When general moods
  // move, the short byte keeps only its flag bits (0x4A becomes 0x40, number 0) and the whole byte
  // with its number moves to the long press. Type 3 with flag bits set is not renumbered.
  const Case cases[] = {
      {"short type 3", false, 3, 7, 0x45, 2, 11, 7, 0, 0},
      {"long type 3", false, 0, 0, 3, 2, 0, 0, 11, 2},
      {"type 3 with flag bits", false, 0x43, 7, 0x83, 2, 0x43, 7, 0x83, 2},
      {"general mood moved", true, 0x4A, 3, 0x11, 9, 0x40, 0, 0x4A, 3},
      {"general mood with both flags", true, 0xCA, 4, 0, 0, 0xC0, 0, 0xCA, 4},
      {"general mood kept", false, 0x4A, 3, 0x11, 9, 0x4A, 3, 0x11, 9},
      {"short type 2", true, 2, 6, 0x80, 1, 2, 6, 0x90, 6},
  };
  for (int iface : {5, 99}) {
    for (const Case& c : cases) {
      Start(0);
      NbtFile f = Empty(10, 0);
      f.SetU8("SystemSettings", 0, "GeneralMoodsOnLongPress", c.moodsOnLongPress ? 1 : 0);
      const std::string at = Idx("Inputs", 4);
      f.SetU8("Interfaces", iface, at + ".ShortType", c.shortType);
      f.SetU8("Interfaces", iface, at + ".ShortNumber", c.shortNumber);
      f.SetU8("Interfaces", iface, at + ".LongType", c.longType);
      f.SetU8("Interfaces", iface, at + ".LongNumber", c.longNumber);
      ReadBody(10, f);
      const InputRec& in = p().Interfaces[static_cast<std::size_t>(iface)].Inputs[4];
      const std::string what = c.what + ", interface " + std::to_string(iface);
      EXPECT_EQ(in.ShortType, c.eShortType) << what;
      EXPECT_EQ(in.ShortNumber, c.eShortNumber) << what;
      // Interface 99 is moved to the long press but never derived from it.
      if (iface == 99 && c.what == "short type 2") continue;
      if (iface == 99 && c.what == "short type 3") {
        EXPECT_EQ(in.LongType, 0x45) << what;
        continue;
      }
      EXPECT_EQ(in.LongType, c.eLongType) << what;
      EXPECT_EQ(in.LongNumber, c.eLongNumber) << what;
    }
  }
}

// Only a general-mood flag of exactly 1 moves general moods to the long
// press; any other value leaves them on the short press.
TEST_F(OldestVersionTest, OnlyAFlagOfOneMovesGeneralMoods) {
  // Only exactly 1 moves the moods; values such as 0x81 are not treated as 1.
  const std::pair<std::uint8_t, bool> flags[] = {{0, false}, {1, true}, {2, false}, {3, false}, {0x81, false}, {255, false}};
  for (auto [flag, moved] : flags) {
    Start(1);
    NbtFile f = Empty(11, 1);
    f.SetU8("SystemSettings", 0, "GeneralMoodsOnLongPress", flag);
    const std::string at = Idx("Inputs", 2);
    f.SetU8("Interfaces", 7, at + ".ShortType", 0x4A);
    f.SetU8("Interfaces", 7, at + ".ShortNumber", 3);
    f.SetU8("Interfaces", 7, at + ".LongType", 0x11);
    f.SetU8("Interfaces", 7, at + ".LongNumber", 9);
    ReadBody(11, f);
    const InputRec& in = p().Interfaces[7].Inputs[2];
    const std::string what = "flag " + std::to_string(flag);
    // When moved, the short byte keeps only 0x40 and its number 0, and the long press takes 0x4A
    // with number 3.
    EXPECT_EQ(in.ShortType, moved ? 0x40 : 0x4A) << what;
    EXPECT_EQ(in.ShortNumber, moved ? 0 : 3) << what;
    EXPECT_EQ(in.LongType, moved ? 0x4A : 0x11) << what;
    EXPECT_EQ(in.LongNumber, moved ? 3 : 9) << what;
  }
}

// The two warnings: each at most once, after its section, in file order;
// none stops the load.
TEST_F(OldestVersionTest, ConditionAndGoWarnings) {
  // The text of each box must match these strings exactly, including their spelling.
  const std::string conditions = "Please check your function, Conditions must be handled by IfElse Functions";
  const std::string go = "Please check your functions! Some GO fucntions will be lost or converted to IfElse Functions";
  struct Case {
    std::string what;
    std::string appName;
    std::vector<std::pair<int, int>> conditionInputs;  // interface, input
    std::vector<int> goNames;
    std::vector<std::string> boxes;
  };
  // Record 100 lies past the kept interfaces, so a condition there raises no warning. Each warning
  // appears at most once, however many inputs or GO functions trigger it.
  const std::vector<Case> cases = {
      {"none", "Vendolar", {}, {}, {}},
      {"conditions on several inputs", "Vendolar", {{0, 0}, {3, 7}, {99, 1}}, {}, {conditions}},
      {"conditions only on record 100", "Vendolar", {{100, 2}}, {}, {}},
      {"one GO function", "Vendolar", {}, {19}, {go}},
      {"both", "Vendolar", {{2, 2}}, {0, 5}, {conditions, go}},
      {"both, one GO function", "Vendolar", {{2, 2}}, {0}, {conditions, go}},
  };
  for (const Case& c : cases) {
    Start(0);
    state.shell.AppName = c.appName;
    NbtFile f = Empty(11, 0);
    // Any nonzero condition byte on an input counts as a condition.
    for (auto [i, j] : c.conditionInputs) f.SetU8("Interfaces", i, Idx("Inputs", j) + ".Condition", 5);
    for (int g : c.goNames) f.SetText("GoFunctions", g, "Name", "Go " + std::to_string(g));
    Load(f.bytes());
    EXPECT_EQ(ui.BoxTexts(), c.boxes) << c.what;
    // Both warnings are plain OK boxes with the application title and no icon.
    for (const auto& b : ui.boxes)
      if (b.text == conditions || b.text == go) {
        EXPECT_EQ(b.icon, MsgIcon::None) << c.what;
        EXPECT_EQ(b.title, kAppTitle) << c.what;
        EXPECT_EQ(b.buttons, MsgButtons::Ok) << c.what;
      }
    // Neither warning rejects the file; the path stays set.
    EXPECT_EQ(p().NbtPath, std::filesystem::path("house.nbt")) << c.what;
  }
}

// GO functions become if-then-else functions without a condition.
TEST_F(OldestVersionTest, GoFunctionsBecomeIfThenElse) {
  Start(3);
  // GO functions 0 and 19 carry the type, number and level that must end up in the Then part.
  NbtFile f = Empty(10, 3);
  for (int g : {0, 19}) {
    f.SetText("GoFunctions", g, "Name", "Go " + std::to_string(g));
    f.SetU8("GoFunctions", g, "FunctionType", 8);
    f.SetU8("GoFunctions", g, "FunctionNumber", static_cast<std::uint8_t>(g + 1));
    f.SetU8("GoFunctions", g, "Level", 200);
  }
  ReadBody(10, f);
  for (int g : {0, 19}) {
    const auto& r = p().IfThenElseFunctions[static_cast<std::size_t>(g)];
    EXPECT_EQ(r.Name.Str(), f.Text("GoFunctions", g, "Name"));
    EXPECT_EQ(r.ThenType, 8);
    EXPECT_EQ(r.ThenNumber, g + 1);
    EXPECT_EQ(r.ThenLevel, 200);
    EXPECT_EQ(r.IfType, 0);
    EXPECT_EQ(r.IfNumber, 0);
    EXPECT_EQ(r.ElseType, 0);
  }
  // Only the 20 GO function slots are filled; if-then-else entry 20 keeps its new-project value.
  EXPECT_TRUE(p().IfThenElseFunctions[20] == fresh->IfThenElseFunctions[20]);
}

// A transparent function is named after the function it refers to.
TEST_F(OldestVersionTest, TransparentFunctionsTakeTheirTargetsNames) {
  Start(0);
  NbtFile f = Empty(10, 0);
  f.SetText("Relays", 5, "Name", "Garden light");
  // A transparent function with type 1 and number 5 takes the name stored for relay 5, padded to
  // 50 characters.
  f.SetU8("TransparentFunctions", 0, "Param1", 1);
  f.SetU8("TransparentFunctions", 0, "Param2", 5);
  // With no type there is no name, but the stored parameter is still copied.
  f.SetU8("TransparentFunctions", 1, "Param2", 5);  // no type: no name
  ReadBody(10, f);
  EXPECT_EQ(p().TransparentFunctions[0].Name.Str(), FixedText<50>{}.Str().replace(0, 12, "Garden light"));
  EXPECT_TRUE(p().TransparentFunctions[1].Name.IsBlank());
  EXPECT_EQ(p().TransparentFunctions[1].Param2, 5);
}

// No closing signature: bytes after the body are never read. A body cut
// short is no project.
TEST_F(OldestVersionTest, WholeLoads) {
  for (int version : {10, 11}) {
    for (int type : {0, 1, 3}) {
      const std::string what = std::to_string(version) + " type " + std::to_string(type);
      // The project starts with a type other than the file's, so the SystemType check shows that
      // the type comes from the file.
      Start(type == 1 ? 0 : 1);
      NbtFile f = Empty(version, type);
      f.SetText("Outputs", 250, "Name", "Last output");
      Load(f.bytes());
      EXPECT_TRUE(ui.boxes.empty()) << what;
      EXPECT_EQ(p().NbtPath, std::filesystem::path("house.nbt")) << what;
      EXPECT_EQ(p().SystemType, type) << what;
      EXPECT_EQ(p().SystemSettings.Baudrate, 38400) << what;

      auto longer = f.bytes();
      // Bytes after the body are not read, so these four extra bytes change nothing.
      longer.insert(longer.end(), {'Z', '&', 'x', 0});
      Load(longer);
      EXPECT_TRUE(ui.boxes.empty()) << what;
      EXPECT_EQ(p().NbtPath, std::filesystem::path("house.nbt")) << what;

      auto cut = f.bytes();
      cut.pop_back();
      Load(cut);
      EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"No GALDRIN file!"}) << what;
      EXPECT_TRUE(p().NbtPath.empty()) << what;
      // The body is read up to the cut, so output 250 still matches the file even though the load
      // is rejected.
      EXPECT_EQ(p().Outputs[250].Name.Str(), f.Text("Outputs", 250, "Name")) << what;
    }
  }
}

}  // namespace
}  // namespace vendolar
