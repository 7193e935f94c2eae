/*
 * Turns the project's records into the byte images of the central unit's tables. Most tables go
 * through CopyRecords: it fetches the table from the store, opens a TableWriter with the nominal
 * length, and writes a fixed count of fixed-size entries, with zeros where the project has no
 * record. Tables 1 and 11 instead map each output to the module serving it through OutputTimes.
 * BuildCentralTable picks the builder by table number. BuildCentralTables runs it over
 * kCentralTableNumbers, then adds the left-out counts that the switch and local-mood builders
 * leave in the pools.
 */
#include "link/central_builders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>

#include "link/table_writer.h"
#include "platform/cp1252.h"
#include "platform/text_util.h"
#include "project/module_groups.h"

namespace vendolar {

namespace {

// Turns a project maximum into a count; a negative maximum counts as zero, so a MaxMotors of -1
// builds an empty motor table rather than a huge one.
std::size_t Limit(std::int16_t limit) { return static_cast<std::size_t>(std::max<int>(limit, 0)); }

// The record-copy tables: entry i of `entrySize` bytes from list entry i, for
// i = 0..count-1; an entry the list does not hold is written as zeros. The
// nominal length is count × entrySize unless given.
template <class List, class WriteEntry>
bool CopyRecords(CentralTableStore& store, int table, const List& list, std::size_t count, std::size_t entrySize,
                 WriteEntry writeEntry, std::optional<std::size_t> nominal = std::nullopt) {
  // When the store has no such table, nothing is written and the builder reports false.
  CentralTable* target = StoreTable(store, table);
  if (!target) return false;
  TableWriter out(*target, nominal.value_or(count * entrySize));
  // Exactly count entries are written whatever the list's size: records past count are left out
  // and slots past the list's end are zero-filled, so the image length depends only on count and
  // entrySize.
  for (std::size_t i = 0; i < count; ++i) {
    out.BeginEntry(entrySize);
    if (i < list.size())
      writeEntry(out, list[i]);
    else
      out.Zeros(entrySize);
    out.EndEntry();
  }
  return out.Whole();
}

// Tables 1 and 11: for output n = 1..count the time byte of the channel that
// serves it, 0 when no module of the group serves it.
bool OutputTimes(const Project& p, CentralTableStore& store, int table, std::size_t count,
                 int (*findModule)(const Project&, long), std::size_t outputsPerModule) {
  CentralTable* target = StoreTable(store, table);
  if (!target) return false;
  TableWriter out(*target, count);
  for (std::size_t n = 1; n <= count; ++n) {
    // findModule gives the index of the module serving output n, negative when none does; an index
    // past the module list is handled the same way and yields a zero byte.
    const int module = findModule(p, static_cast<long>(n));
    if (module < 0 || static_cast<std::size_t>(module) >= p.OutputModules.size()) {
      out.Byte(0);
      continue;
    }
    // Outputs are numbered from 1 and channels from 0 within each module: with 8 outputs per
    // module, output 10 reads channel (10 - 1) % 8 = 1 of its module.
    out.Byte(p.OutputModules[static_cast<std::size_t>(module)].Channels[(n - 1) % outputsPerModule].DimTime);
  }
  return out.Whole();
}

}  // namespace

// ---- Outputs and modules ----------------------------------------------------

bool BuildDimmerTable(const Project& p, CentralTableStore& store, int table) {
  // Dimmer modules carry eight outputs each; one time byte per dimmer up to MaxDimmers.
  return OutputTimes(p, store, table, Limit(p.MaxDimmers), FindDimmerModule, 8);
}

bool BuildTable11(const Project& p, CentralTableStore& store, int table) {
  // A fixed 22 outputs at four per module: output 22 reads channel 21 % 4 = 1.
  return OutputTimes(p, store, table, 22, FindMotorModule, 4);
}

bool BuildMotorTable(const Project& p, CentralTableStore& store, int table) {
  return CopyRecords(store, table, p.Motors, Limit(p.MaxMotors), 3, [](TableWriter& out, const MotorRec& m) {
    out.Byte(m.RelayNumber);
    out.Byte(m.MotorNumber);
    // Casting through uint16 keeps the two's-complement low byte: a time of 300 (0x12C) goes as
    // 0x2C, and -1 goes as 0xFF.
    out.Byte(static_cast<std::uint8_t>(static_cast<std::uint16_t>(m.Time) & 0xFF));
  });
}

bool BuildTable16(const Project& p, CentralTableStore& store, int table) {
  return CopyRecords(store, table, p.AudioZones, Limit(p.MaxAudioZones), 2,
                     [](TableWriter& out, const AudioZoneRec& z) { out.Bytes(z.Data); });
}

bool BuildModuleTable(const Project& p, CentralTableStore& store, int table) {
  return CopyRecords(store, table, p.OutputModules, Limit(p.MaxOutputModules), 2,
                     [](TableWriter& out, const OutputModuleRec& m) {
                       out.Byte(m.Type);
                       out.Byte(m.Address);
                     });
}

// ---- Functions ----------------------------------------------------------------

bool BuildTransparentTable(const Project& p, CentralTableStore& store, int table) {
  // A fixed 25 entries of two bytes, 50 bytes nominal, whatever the project's maximums.
  return CopyRecords(store, table, p.TransparentFunctions, 25, 2, [](TableWriter& out, const NamedItemRec& f) {
    out.Byte(f.Param1);
    out.Byte(f.Param2);
  });
}

bool BuildTimedFunctionTable(const Project& p, CentralTableStore& store, int table) {
  return CopyRecords(store, table, p.TimedFunctions, Limit(p.MaxTimedFunctions), 5,
                     [](TableWriter& out, const TimedFunctionRec& f) {
                       out.Byte(f.FunctionType);
                       out.Byte(f.FunctionNumber);
                       out.Byte(f.Level);
                       out.I16(f.Time);
                     });
}

bool BuildFanTable(const Project& p, CentralTableStore& store, int table) {
  // Ten six-byte slots. The first byte ORs the mode's lowest bit into bit 6 over the function
  // type: mode 1 with type 2 gives 0x42, while mode 2 counts as mode 0.
  return CopyRecords(store, table, p.FanFunctions, 10, 6, [](TableWriter& out, const FanRec& f) {
    // Bit 6: the fan runs when the light is switched on (mode 1) or off (0).
    out.Byte(static_cast<std::uint8_t>(((f.Mode & 1) << 6) | f.FunctionType));
    out.Byte(f.FunctionNumber);
    out.Byte(f.Level);
    out.Byte(f.LightRelay);
    out.I16(f.Time);
  });
}

bool BuildIfThenElseTable(const Project& p, CentralTableStore& store, int table) {
  return CopyRecords(store, table, p.IfThenElseFunctions, Limit(p.MaxIfThenElse), 8,
                     [](TableWriter& out, const IfThenElseRec& f) {
                       for (std::uint8_t b : {f.IfType, f.IfNumber, f.ThenType, f.ThenNumber, f.ThenLevel,
                                              f.ElseType, f.ElseNumber, f.ElseLevel})
                         out.Byte(b);
                     });
}

bool BuildTimedLocalMoodTable(const Project& p, CentralTableStore& store, int table) {
  // Ten 51-byte slots: the option byte, then five bytes per member (type, number, level and a
  // 16-bit value).
  return CopyRecords(store, table, p.TimedLocalMoods, 10, 51, [](TableWriter& out, const TimedLocalMoodRec& m) {
    out.Byte(m.Extra);
    for (const TimedMoodMemberRec& member : m.Members) {
      out.Byte(member.FunctionType);
      out.Byte(member.FunctionNumber);
      out.Byte(member.Level);
      out.I16(member.Value);
    }
  });
}

bool BuildGeneralMoodTable(const Project& p, CentralTableStore& store, int table) {
  // Each mask packs eight relays per byte, and the division rounds down: MaxRelays 64 gives 8 mask
  // bytes covering relays 1..64.
  const std::size_t maskBytes = Limit(p.MaxRelays) / 8;
  const std::size_t dimmers = Limit(p.MaxDimmers);
  // Example: MaxRelays 64 and 32 dimmers give 8 + 8 + 32 + 15 = 63 bytes per mood. That is two
  // masks, one byte per dimmer and five three-byte members.
  const std::size_t entrySize = 2 * maskBytes + dimmers + 15;
  const std::size_t nominal = (Limit(p.MaxRelays) + dimmers + 15) * 20;
  return CopyRecords(
      store, table, p.GeneralMoods, 20, entrySize,
      [&](TableWriter& out, const GeneralMoodRec& mood) {
        // A mood whose name equals the project's empty name is a free slot. It is written as zeros
        // of the full entry length so that later moods keep their offsets.
        if (mood.Name == p.EmptyName) {
          out.Zeros(entrySize);
          return;
        }
        // Relay levels are read by relay number; a number past the stored levels counts as level
        // 0, which puts it in neither mask.
        const auto relayLevel = [&](std::size_t r) -> std::uint8_t {
          return r < mood.RelayLevels.size() ? mood.RelayLevels[r] : 0;
        };
        const auto mask = [&](auto inMask) {
          for (std::size_t j = 0; j < maskBytes; ++j) {
            std::uint8_t bits = 0;
            // Bit b of mask byte j is relay 8j + b + 1: relay 10 is bit 1 of byte 1.
            for (std::size_t b = 0; b < 8; ++b)
              if (inMask(relayLevel(8 * j + b + 1))) bits = static_cast<std::uint8_t>(bits | (1u << b));
            out.Byte(bits);
          }
        };
        // The two masks never overlap: level 3 sets only the uncoupled bit, any other nonzero
        // level only the switched-on bit, and level 0 neither.
        mask([](std::uint8_t level) { return level == 3; });                // uncoupled
        mask([](std::uint8_t level) { return level != 0 && level != 3; });  // switched on
        // Dimmers are read from index 1 to MaxDimmers, so DimmerLevels[0] is never sent, and a
        // short level list is padded with 0.
        for (std::size_t d = 1; d <= dimmers; ++d) out.Byte(d < mood.DimmerLevels.size() ? mood.DimmerLevels[d] : 0);
        for (std::size_t k = 0; k < 5; ++k) {
          out.Byte(mood.Members[k].FunctionType);
          out.Byte(mood.Members[k].FunctionNumber);
          out.Byte(mood.Members[k].Level);
        }
      },
      nominal);
}

bool BuildProcessTable(const Project& p, CentralTableStore& store, int table) {
  return CopyRecords(store, table, p.ProcessFunctions, 10, 7, [](TableWriter& out, const ProcessFunctionRec& f) {
    for (std::uint8_t b : {f.MonitorType, f.MonitorNumber, f.MonitorExtra, f.Effect, f.ActionType, f.ActionNumber,
                           f.ActionExtra})
      out.Byte(b);
  });
}

bool BuildSensorTable(const Project& p, CentralTableStore& store, int table) {
  // 23 bytes per sensor: the 17-byte name field, the kind byte and the data bytes. Blanks are
  // trimmed before the 16-character cut, so " Hall" goes as "Hall" plus 13 spaces.
  return CopyRecords(store, table, p.Sensors, Limit(p.MaxSensors), 23, [](TableWriter& out, const SensorRec& s) {
    // Name and the space at byte 16 form one field of 17 bytes.
    out.Text(TrimBlanks(s.Name.View()).substr(0, 16), 17);
    out.Byte(s.Kind);
    out.Bytes(s.Data);
  });
}

bool BuildConditionTable(const Project& p, CentralTableStore& store, int table) {
  // Four data arrays of five bytes each make up the 20-byte entry.
  return CopyRecords(store, table, p.Conditions, Limit(p.MaxConditions), 20, [](TableWriter& out, const ConditionRec& c) {
    for (const auto* data : {&c.Data1, &c.Data2, &c.Data3, &c.Data4})
      out.Bytes(std::span<const std::uint8_t>(data->data(), 5));  // element 5 stays home
  });
}

bool BuildMessageTable(const Project& p, CentralTableStore& store, int table) {
  return CopyRecords(store, table, p.Messages, 10, 34, [](TableWriter& out, const MessageRec& m) {
    // Trailing blanks are dropped before each line is fitted to its 16-byte field. The interface
    // and beep bytes follow, 34 bytes in all.
    out.Text(TrimRightBlanks(m.Line1.View()), 16);
    out.Text(TrimRightBlanks(m.Line2.View()), 16);
    out.Byte(m.Interface);
    out.Byte(m.Beeps);
  });
}

// ---- Local moods ---------------------------------------------------------------

bool BuildLocalMoodList(const Project& p, CentralTableStore& store, int table) {
  // 31-byte entries: the option byte and three bytes (type, number, level) per member.
  return CopyRecords(store, table, p.LocalMoods, Limit(p.MaxLocalMoods), 31, [](TableWriter& out, const LocalMoodRec& m) {
    out.Byte(m.Extra);
    for (const MoodMemberRec& member : m.Members) {
      out.Byte(member.FunctionType);
      out.Byte(member.FunctionNumber);
      out.Byte(member.Level);
    }
  });
}

// ---- Settings, interfaces, lux texts -------------------------------------------

bool BuildSettingsTable(const Project& p, CentralTableStore& store, int table) {
  CentralTable* target = StoreTable(store, table);
  if (!target) return false;
  const SystemSettingsRec& s = p.SystemSettings;
  // A fixed 37-byte image. Success also requires the writer to end exactly at 37, so a change in
  // the size of WorkdayFlags or the setting arrays makes the build fail instead of shifting the
  // bytes that follow.
  TableWriter out(*target, 37);
  out.Bytes(s.WorkdayFlags);
  // Setting7 goes before Setting6.
  for (std::uint8_t b : {s.Setting3, s.Setting4, s.Setting5, s.Setting7, s.Setting6, s.Setting8, s.Setting9})
    out.Byte(b);
  out.Bytes(s.SettingArray1);
  out.Bytes(s.SettingArray2);
  // This group starts with a fixed zero byte and mixes project-level settings bytes in among the
  // system settings.
  for (std::uint8_t b : {std::uint8_t{0}, s.Setting1, p.SettingsBytes.B0, p.SettingsBytes.B1, p.SettingsBytes.B3,
                         s.Setting2, s.Setting10, s.Setting11, s.Setting12})
    out.Byte(b);
  return out.Whole() && out.Position() == 37;
}

bool BuildInterfaceTable(const Project& p, CentralTableStore& store, int table) {
  // One entry per interface numbered 0..LastInterface, so the count is the last number plus one.
  const std::size_t interfaces = static_cast<std::size_t>(LastInterface(p)) + 1;
  return CopyRecords(
      store, table, p.Interfaces, interfaces, 35,
      [](TableWriter& out, const InterfaceRec& iface) {
        out.Byte(iface.Type);
        out.Byte(iface.Option1);
        out.Byte(iface.Option2);
        for (const InputRec& key : iface.Inputs)
          for (std::uint8_t b : {key.ShortType, key.ShortNumber, key.LongType, key.LongNumber}) out.Byte(b);
      },
      34 * interfaces);
}

std::string LuxText(int lightValue, std::string_view decimalSeparator) {
  // An empty separator falls back to a point; any other separator is converted from UTF-8 into the
  // single-byte code page the texts are stored in.
  const std::string separator = decimalSeparator.empty() ? std::string(".") : Utf8ToCp1252(decimalSeparator);
  // Computed in double precision, held in single precision.
  const double v = static_cast<float>(std::pow(10.0, lightValue / 40.0) - 1.0);
  // Each branch adds or drops spaces to reach six characters: 0 gives "0.00Lx", 9 gives "9.0 Lx",
  // 99 gives "  99Lx", 999 gives " 999Lx", 9999 gives "9999Lx", and 99999 drops the x to give
  // "99999L".
  if (v < 1) return FormatFixed(v, 2, separator) + "Lx";
  if (v < 10) return FormatFixed(v, 1, separator) + " Lx";
  // From 10 up to 21, one decimal still fits without the space, for example "15.3Lx".
  if (v < 21) return FormatFixed(v, 1, separator) + "Lx";
  if (v < 100) return "  " + FormatFixed(v, 0, separator) + "Lx";
  if (v < 1000) return " " + FormatFixed(v, 0, separator) + "Lx";
  if (v < 10000) return FormatFixed(v, 0, separator) + "Lx";
  return FormatFixed(v, 0, separator) + "L";
}

bool BuildLuxTextTable(CentralTableStore& store, int table, std::string_view decimalSeparator) {
  CentralTable* target = StoreTable(store, table);
  if (!target) return false;
  // 201 texts of six bytes, 1206 bytes, for light values 0..200 in order.
  TableWriter out(*target, 201 * 6);
  for (int i = 0; i <= 200; ++i) out.Text(LuxText(i, decimalSeparator), 6);
  return out.Whole();
}

// ---- All tables -----------------------------------------------------------------

bool BuildCentralTable(const Project& p, CentralTableStore& store, VariationPools& pools, int table,
                       std::string_view decimalSeparator) {
  using Builder = bool (*)(const Project&, CentralTableStore&, int);
  // The index equals the table number for tables 0..12, so this array's order must follow the
  // table numbers.
  static constexpr Builder kFirst[] = {BuildInterfaceTable,     BuildDimmerTable,   BuildTransparentTable,
                                       BuildTimedFunctionTable, BuildFanTable,      BuildIfThenElseTable,
                                       BuildMotorTable,         BuildLocalMoodList, BuildTimedLocalMoodTable,
                                       BuildGeneralMoodTable,   BuildProcessTable,  BuildTable11,
                                       BuildSensorTable};
  if (table >= 0 && table < static_cast<int>(std::size(kFirst)))
    return kFirst[static_cast<std::size_t>(table)](p, store, table);
  switch (table) {
    // Tables 13 and 14 also fill the variation pools whose left-out counts the report reads
    // afterwards.
    case 13: return BuildSwitchTable(p, store, table, pools);
    case 14: return BuildLocalMoodTable(p, store, table, pools);
    case 15: return BuildSettingsTable(p, store, table);
    case 16: return BuildTable16(p, store, table);
    case 17: return BuildConditionTable(p, store, table);
    case 19: return BuildMessageTable(p, store, table);
    case 20: return BuildModuleTable(p, store, table);
    case 21: return BuildLuxTextTable(store, table, decimalSeparator);
    default: return false;  // 18 is the clock table, built from the clock lines
  }
}

CentralBuildReport BuildCentralTables(const Project& p, CentralTableStore& store, VariationPools& pools,
                                      std::string_view decimalSeparator) {
  CentralBuildReport report;
  // Tables are built in kCentralTableNumbers order; a failing table is recorded and the remaining
  // tables are still built.
  for (int table : kCentralTableNumbers)
    if (!BuildCentralTable(p, store, pools, table, decimalSeparator)) report.tablesNotWritten.push_back(table);
  // The pool counts are read after the loop, once tables 13 and 14 have filled the pools in this
  // run.
  report.switchKeysLeftOut = pools.SWLeftOut;
  report.moodMembersLeftOut = pools.LMLeftOut;
  return report;
}

std::vector<std::string> CentralBuildWarnings(const CentralBuildReport& report) {
  // A warning is added only for a pool that left something out; an empty list means there is
  // nothing to show.
  std::vector<std::string> warnings;
  if (report.switchKeysLeftOut > 0)
    warnings.push_back("To many variations in SW: " + std::to_string(report.switchKeysLeftOut) + " left out");
  if (report.moodMembersLeftOut > 0)
    warnings.push_back("To many variations in LM: " + std::to_string(report.moodMembersLeftOut) + " left out");
  return warnings;
}

}  // namespace vendolar
