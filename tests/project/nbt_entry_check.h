/*
 * Compares each field of a loaded Project entry with the value an NbtFile reports for the same
 * field, so a test can confirm that every byte ended up where its layout puts it. FieldCheck is
 * bound once to a file, a list name and an index, so each typed call needs only a dotted field
 * path and the value taken from the Project. Any mismatch is recorded with a non-fatal EXPECT_EQ
 * and tagged with its full location. CheckEntry selects the record by list name and walks all of
 * its fields, building nested paths such as "Inputs[3].Label1" with Idx.
 */
#pragma once
// Checks a loaded project entry, field by field, against the bytes the test
// writer put at each field's documented place.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "project/project.h"
#include "support/nbt_writer.h"

namespace vendolar::testing {

// Compares every field of one entry with the bytes the writer put at the
// field's documented place.
class FieldCheck {
 public:
  // Holds a reference to `f`, not a copy, so the NbtFile must outlive the checker.
  FieldCheck(const NbtFile& f, std::string list, int index) : f_(f), list_(std::move(list)), i_(index) {}
  // The Project's value comes first and the file's value second. Each failure gets the full
  // location appended, so one failing byte among hundreds can be found.
  void U8(const std::string& path, std::uint8_t v) { EXPECT_EQ(v, f_.U8(list_, i_, path)) << Where(path); }
  void I16(const std::string& path, std::int16_t v) { EXPECT_EQ(v, f_.I16(list_, i_, path)) << Where(path); }
  void I32(const std::string& path, std::int32_t v) { EXPECT_EQ(v, f_.I32(list_, i_, path)) << Where(path); }
  template <std::size_t N>
  void Text(const std::string& path, const FixedText<N>& t) {
    // Compares the fixed-size text as a std::string through Str() with the string the file reports
    // at the same path.
    EXPECT_EQ(t.Str(), f_.Text(list_, i_, path)) << Where(path);
  }
  template <std::size_t N>
  void Bytes(const std::string& path, const std::array<std::uint8_t, N>& a) {
    // Expands an array into one U8 check per element with paths such as "Data[0]", "Data[1]" and
    // so on. A mismatch then names the exact element. The element count N comes from the array
    // type.
    for (std::size_t k = 0; k < N; ++k) U8(path + "[" + std::to_string(k) + "]", a[k]);
  }
  // The three bytes of one mood member. Local moods use ten of these per record and general moods
  // use six.
  void Members(const std::string& path, const MoodMemberRec& m) {
    U8(path + ".FunctionType", m.FunctionType);
    U8(path + ".FunctionNumber", m.FunctionNumber);
    U8(path + ".Level", m.Level);
  }

 private:
  // For list "Interfaces", index 2 and path "Inputs[1].Name", this gives
  // "Interfaces[2].Inputs[1].Name".
  std::string Where(const std::string& path) const { return list_ + "[" + std::to_string(i_) + "]." + path; }
  const NbtFile& f_;
  std::string list_;
  int i_;
};

// Idx("Members", 3) gives "Members[3]". It builds the prefix of nested paths.
inline std::string Idx(const char* name, int k) { return std::string(name) + "[" + std::to_string(k) + "]"; }

// Selects the Project record by the list name and checks every field of the current layout. Lists
// that hold a single record (SystemSettings, ModemSettings, SettingsBytes) ignore `i` on the
// Project side, but `i` still reaches the file lookup.
inline void CheckEntry(const Project& p, const NbtFile& f, const std::string& list, int i) {
  FieldCheck c(f, list, i);
  if (list == "Outputs") {
    const auto& r = p.Outputs[i];
    // The comma operator runs these checks left to right, as if they were separate statements.
    c.Text("Name", r.Name), c.Text("Kind", r.Kind), c.I16("Extra", r.Extra);
  } else if (list == "Interfaces") {
    const auto& r = p.Interfaces[i];
    c.Text("Name", r.Name), c.U8("Type", r.Type), c.U8("Option1", r.Option1), c.U8("Option2", r.Option2);
    // Each interface record holds eight inputs. Every input contributes four bytes and three
    // texts.
    for (int k = 0; k < 8; ++k) {
      const auto& in = r.Inputs[k];
      const std::string at = Idx("Inputs", k);
      c.U8(at + ".ShortType", in.ShortType), c.U8(at + ".ShortNumber", in.ShortNumber);
      c.U8(at + ".LongType", in.LongType), c.U8(at + ".LongNumber", in.LongNumber);
      c.Text(at + ".Name", in.Name), c.Text(at + ".Label1", in.Label1), c.Text(at + ".Label2", in.Label2);
    }
  } else if (list == "AudioZones") {
    c.Bytes("Data", p.AudioZones[i].Data), c.Text("Name", p.AudioZones[i].Name);
  } else if (list == "TransparentFunctions" || list == "Flags") {
    // Flags and TransparentFunctions are checked through the same three field names, so one branch
    // serves both lists.
    const auto& r = list == "Flags" ? p.Flags[i] : p.TransparentFunctions[i];
    c.Text("Name", r.Name), c.U8("Param1", r.Param1), c.U8("Param2", r.Param2);
  } else if (list == "TimedFunctions") {
    const auto& r = p.TimedFunctions[i];
    c.U8("FunctionType", r.FunctionType), c.U8("FunctionNumber", r.FunctionNumber), c.U8("Level", r.Level);
    c.I16("Time", r.Time), c.Text("Name", r.Name);
  } else if (list == "IfThenElseFunctions") {
    const auto& r = p.IfThenElseFunctions[i];
    c.Text("Name", r.Name), c.U8("IfType", r.IfType), c.U8("IfNumber", r.IfNumber);
    c.U8("ThenType", r.ThenType), c.U8("ThenNumber", r.ThenNumber), c.U8("ThenLevel", r.ThenLevel);
    c.U8("ElseType", r.ElseType), c.U8("ElseNumber", r.ElseNumber), c.U8("ElseLevel", r.ElseLevel);
  } else if (list == "FanFunctions") {
    const auto& r = p.FanFunctions[i];
    c.U8("FunctionType", r.FunctionType), c.U8("FunctionNumber", r.FunctionNumber), c.U8("Level", r.Level);
    c.U8("LightRelay", r.LightRelay), c.I16("Time", r.Time), c.Text("Name", r.Name), c.U8("Mode", r.Mode);
  } else if (list == "Motors") {
    const auto& r = p.Motors[i];
    c.U8("RelayNumber", r.RelayNumber), c.U8("MotorNumber", r.MotorNumber), c.I16("Time", r.Time);
    c.Text("Name", r.Name), c.U8("Extra", r.Extra);
  } else if (list == "LocalMoods") {
    const auto& r = p.LocalMoods[i];
    // Ten members per local mood; the room and output kind come after them.
    for (int k = 0; k < 10; ++k) c.Members(Idx("Members", k), r.Members[k]);
    c.U8("Extra", r.Extra), c.Text("Name", r.Name), c.U8("Room", r.Room), c.U8("OutputKind", r.OutputKind);
  } else if (list == "TimedLocalMoods") {
    const auto& r = p.TimedLocalMoods[i];
    c.U8("Extra", r.Extra);
    for (int k = 0; k < 10; ++k) {
      const std::string at = Idx("Members", k);
      // Timed local mood members have an I16 Value on top of the three bytes that Members()
      // checks, so they are spelled out here.
      c.U8(at + ".FunctionType", r.Members[k].FunctionType), c.U8(at + ".FunctionNumber", r.Members[k].FunctionNumber);
      c.U8(at + ".Level", r.Members[k].Level), c.I16(at + ".Value", r.Members[k].Value);
    }
    c.Text("Name", r.Name), c.U8("Room", r.Room), c.U8("OutputKind", r.OutputKind);
  } else if (list == "GeneralMoods") {
    const auto& r = p.GeneralMoods[i];
    c.Bytes("RelayLevels", r.RelayLevels), c.Bytes("DimmerLevels", r.DimmerLevels);
    for (int k = 0; k < 6; ++k) c.Members(Idx("Members", k), r.Members[k]);
    c.Text("Name", r.Name), c.U8("Room", r.Room), c.U8("OutputKind", r.OutputKind);
  } else if (list == "Sensors") {
    c.U8("Kind", p.Sensors[i].Kind), c.Bytes("Data", p.Sensors[i].Data), c.Text("Name", p.Sensors[i].Name);
  } else if (list == "SystemSettings") {
    const auto& s = p.SystemSettings;
    c.I32("Baudrate", s.Baudrate);
    c.Text("Text1", s.Text1), c.Text("Text2", s.Text2), c.Text("Text3", s.Text3);
    c.Text("Text4", s.Text4), c.Text("Text5", s.Text5), c.Text("Text6", s.Text6);
    c.I32("LanguageOffset", s.LanguageOffset), c.U8("Setting1", s.Setting1), c.U8("Setting2", s.Setting2);
    c.Bytes("WorkdayFlags", s.WorkdayFlags);
    // Setting3 to Setting9 go into an array so that the field name can be built from the loop
    // index: k = 0 gives "Setting3" and k = 6 gives "Setting9".
    const std::uint8_t settings[] = {s.Setting3, s.Setting4, s.Setting5, s.Setting6, s.Setting7, s.Setting8,
                                     s.Setting9};
    for (int k = 0; k < 7; ++k) c.U8("Setting" + std::to_string(3 + k), settings[k]);
    c.Bytes("SettingArray1", s.SettingArray1), c.Bytes("SettingArray2", s.SettingArray2);
    const std::uint8_t later[] = {s.Setting10, s.Setting11, s.Setting12, s.Setting13,
                                  s.Setting14, s.Setting15, s.Setting16, s.Setting17};
    // Same pattern for the later run: k = 0 gives "Setting10" and k = 7 gives "Setting17".
    for (int k = 0; k < 8; ++k) c.U8("Setting" + std::to_string(10 + k), later[k]);
  } else if (list == "ModemSettings") {
    const auto& m = p.ModemSettings;
    c.U8("UseModem", m.UseModem), c.U8("Extra", m.Extra), c.Text("ModemInit", m.ModemInit);
    c.Text("PhoneNumber", m.PhoneNumber), c.Text("CallBack", m.CallBack);
  } else if (list == "Conditions") {
    const auto& r = p.Conditions[i];
    c.Text("Name", r.Name), c.Bytes("Data1", r.Data1), c.Bytes("Data2", r.Data2);
    c.Bytes("Data3", r.Data3), c.Bytes("Data4", r.Data4);
  } else if (list == "SettingsBytes") {
    const auto& b = p.SettingsBytes;
    c.U8("B0", b.B0), c.U8("B1", b.B1), c.U8("B2", b.B2), c.U8("B3", b.B3);
  } else if (list == "Messages") {
    const auto& r = p.Messages[i];
    c.Text("Name", r.Name), c.Text("Line1", r.Line1), c.Text("Line2", r.Line2);
    c.U8("Interface", r.Interface), c.U8("Beeps", r.Beeps);
  } else if (list == "OutputModules") {
    const auto& r = p.OutputModules[i];
    c.Text("Name", r.Name), c.U8("Type", r.Type), c.U8("Address", r.Address);
    for (int k = 0; k < 8; ++k) {
      const auto& ch = r.Channels[k];
      const std::string at = Idx("Channels", k);
      c.Text(at + ".Name", ch.Name), c.U8(at + ".Kind", ch.Kind), c.I16(at + ".Power", ch.Power);
      c.U8(at + ".DimTime", ch.DimTime), c.U8(at + ".Room", ch.Room), c.Bytes(at + ".Extra", ch.Extra);
    }
  } else if (list == "ProcessFunctions") {
    const auto& r = p.ProcessFunctions[i];
    c.Text("Name", r.Name), c.U8("MonitorType", r.MonitorType), c.U8("MonitorNumber", r.MonitorNumber);
    c.U8("MonitorExtra", r.MonitorExtra), c.U8("Effect", r.Effect), c.U8("ActionType", r.ActionType);
    c.U8("ActionNumber", r.ActionNumber), c.U8("ActionExtra", r.ActionExtra);
  } else if (list == "ZoneNames") {
    c.Text("Name", p.ZoneNames[i].Name);
  } else if (list == "Rooms") {
    const auto& r = p.Rooms[i];
    c.Text("Name", r.Name), c.U8("AudioZone", r.AudioZone), c.Bytes("Sensors", r.Sensors), c.U8("Extra", r.Extra);
  } else {
    // A list name with no branch is reported as a non-fatal failure, so it cannot pass unchecked.
    ADD_FAILURE() << "no check for " << list;
  }
}

}  // namespace vendolar::testing
