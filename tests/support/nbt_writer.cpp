/*
 * Writes test files in the program's binary layout, byte by byte, from tables that describe each
 * file version. A version layout lists its sections in file order. Each section repeats one record
 * layout a fixed, limit-derived or per-type number of times, and a record is a flat run of fields,
 * some of which nest another record. NbtFile::Write lays down a five-byte header, then every
 * section's records filled with a position pattern or blank values, and for most versions a
 * closing three-byte signature. Locate turns a section name, entry index and dotted field path
 * into a byte offset, which the typed getters and setters read and write in little-endian order.
 */
#include "support/nbt_writer.h"

#include <fstream>
#include <stdexcept>

namespace vendolar::testing {
namespace {

// Field builders. Width is the byte size of one element and count is the number of elements. U8,
// I16 and I32 fix the width at 1, 2 and 4, while Text takes its width in characters.
NbtFieldLayout U8(std::string name, int count = 1) { return {std::move(name), NbtFieldType::U8, 1, count, nullptr}; }
NbtFieldLayout I16(std::string name) { return {std::move(name), NbtFieldType::I16, 2, 1, nullptr}; }
NbtFieldLayout I32(std::string name) { return {std::move(name), NbtFieldType::I32, 4, 1, nullptr}; }
NbtFieldLayout Text(std::string name, int chars) { return {std::move(name), NbtFieldType::Text, chars, 1, nullptr}; }
// A nested field keeps width 0 and type U8. FieldSize and FillEmpty test the record pointer before
// looking at either of those values.
NbtFieldLayout Nested(std::string name, int count, const NbtRecordLayout& rec) {
  return {std::move(name), NbtFieldType::U8, 0, count, &rec};
}

// Gives the byte size of a whole field: one element's size times count. For example,
// U8("RelayLevels", 241) gives 241, and Nested("Inputs", 8, kInputRec) gives 8 × 68 = 544.
int FieldSize(const NbtFieldLayout& f) {
  const int one = f.record ? f.record->Size()
                  : f.type == NbtFieldType::I16 ? 2
                  : f.type == NbtFieldType::I32 ? 4
                  : f.type == NbtFieldType::Text ? f.width
                                                 : 1;
  return one * f.count;
}

// ---- Current record layouts ----------------------------------------------------

const NbtRecordLayout kOutputRec{"OutputRec", {Text("Name", 50), Text("Kind", 1), I16("Extra")}};
// Fields follow each other with no padding, so Size is the plain sum. Here that is 4 + 50 + 7 + 7
// = 68 bytes.
const NbtRecordLayout kInputRec{"InputRec",
                              {U8("ShortType"), U8("ShortNumber"), U8("LongType"), U8("LongNumber"),
                               Text("Name", 50), Text("Label1", 7), Text("Label2", 7)}};
// Eight 68-byte input records follow the interface's own 53 bytes, 597 bytes in all.
const NbtRecordLayout kInterfaceRec{
    "InterfaceRec",
    {Text("Name", 50), U8("Type"), U8("Option1"), U8("Option2"), Nested("Inputs", 8, kInputRec)}};
const NbtRecordLayout kAudioZoneRec{"AudioZoneRec", {U8("Data", 2), Text("Name", 50)}};
const NbtRecordLayout kNamedItemRec{"NamedItemRec", {Text("Name", 50), U8("Param1"), U8("Param2")}};
const NbtRecordLayout kTimedFunctionRec{
    "TimedFunctionRec",
    {U8("FunctionType"), U8("FunctionNumber"), U8("Level"), I16("Time"), Text("Name", 50)}};
const NbtRecordLayout kIfThenElseRec{"IfThenElseRec",
                                   {Text("Name", 50), U8("IfType"), U8("IfNumber"), U8("ThenType"),
                                    U8("ThenNumber"), U8("ThenLevel"), U8("ElseType"), U8("ElseNumber"),
                                    U8("ElseLevel")}};
const NbtRecordLayout kFanRec{"FanRec",
                            {U8("FunctionType"), U8("FunctionNumber"), U8("Level"), U8("LightRelay"),
                             I16("Time"), Text("Name", 50), U8("Mode")}};
const NbtRecordLayout kMotorRec{"MotorRec",
                              {U8("RelayNumber"), U8("MotorNumber"), I16("Time"), Text("Name", 50), U8("Extra")}};
const NbtRecordLayout kMoodMemberRec{"MoodMemberRec", {U8("FunctionType"), U8("FunctionNumber"), U8("Level")}};
const NbtRecordLayout kTimedMoodMemberRec{"TimedMoodMemberRec",
                                        {U8("FunctionType"), U8("FunctionNumber"), U8("Level"), I16("Value")}};
// Ten 3-byte members come first, so Extra sits 30 bytes into the record.
const NbtRecordLayout kLocalMoodRec{"LocalMoodRec",
                                  {Nested("Members", 10, kMoodMemberRec), U8("Extra"), Text("Name", 50),
                                   U8("Room"), U8("OutputKind")}};
// Extra comes before the members here, unlike kLocalMoodRec. Each member is 5 bytes because Value
// is an I16.
const NbtRecordLayout kTimedLocalMoodRec{"TimedLocalMoodRec",
                                       {U8("Extra"), Nested("Members", 10, kTimedMoodMemberRec),
                                        Text("Name", 50), U8("Room"), U8("OutputKind")}};
// 432 bytes: 241 + 121 level bytes, six 3-byte members, a 50-character name and two trailing
// bytes.
const NbtRecordLayout kGeneralMoodRec{"GeneralMoodRec",
                                    {U8("RelayLevels", 241), U8("DimmerLevels", 121),
                                     Nested("Members", 6, kMoodMemberRec), Text("Name", 50), U8("Room"),
                                     U8("OutputKind")}};
// Five data bytes; kSensorRecV10 has four.
const NbtRecordLayout kSensorRec{"SensorRec", {U8("Kind"), U8("Data", 5), Text("Name", 50)}};
// kSystemSettingsRecV25 and kSystemSettingsRecV38 below are this same field list cut short after
// SettingArray2 and after Setting11.
const NbtRecordLayout kSystemSettingsRec{
    "SystemSettingsRec",
    {I32("Baudrate"), Text("Text1", 50), Text("Text2", 50), Text("Text3", 50), Text("Text4", 50),
     Text("Text5", 50), Text("Text6", 50), I32("LanguageOffset"), U8("Setting1"), U8("Setting2"),
     U8("WorkdayFlags", 7), U8("Setting3"), U8("Setting4"), U8("Setting5"), U8("Setting6"), U8("Setting7"),
     U8("Setting8"), U8("Setting9"), U8("SettingArray1", 7), U8("SettingArray2", 7), U8("Setting10"),
     U8("Setting11"), U8("Setting12"), U8("Setting13"), U8("Setting14"), U8("Setting15"), U8("Setting16"),
     U8("Setting17")}};
const NbtRecordLayout kModemSettingsRec{
    "ModemSettingsRec",
    {U8("UseModem"), U8("Extra"), Text("ModemInit", 50), Text("PhoneNumber", 50), Text("CallBack", 50)}};
// 50 + 4 × 6 = 74 bytes.
const NbtRecordLayout kConditionRec{"ConditionRec",
                                  {Text("Name", 50), U8("Data1", 6), U8("Data2", 6), U8("Data3", 6), U8("Data4", 6)}};
const NbtRecordLayout kSettingsBytesRec{"SettingsBytesRec", {U8("B0"), U8("B1"), U8("B2"), U8("B3")}};
const NbtRecordLayout kMessageRec{"MessageRec",
                                {Text("Name", 50), Text("Line1", 16), Text("Line2", 16), U8("Interface"), U8("Beeps")}};
// 57 bytes. kChannelRecV60 has the same fields without Room and the two Extra bytes, 54 bytes.
const NbtRecordLayout kChannelRec{"ChannelRec",
                                {Text("Name", 50), U8("Kind"), I16("Power"), U8("DimTime"), U8("Room"), U8("Extra", 2)}};
// 52 + 8 × 57 = 508 bytes.
const NbtRecordLayout kOutputModuleRec{
    "OutputModuleRec", {Text("Name", 50), U8("Type"), U8("Address"), Nested("Channels", 8, kChannelRec)}};
const NbtRecordLayout kProcessFunctionRec{"ProcessFunctionRec",
                                        {Text("Name", 50), U8("MonitorType"), U8("MonitorNumber"),
                                         U8("MonitorExtra"), U8("Effect"), U8("ActionType"), U8("ActionNumber"),
                                         U8("ActionExtra")}};
const NbtRecordLayout kNameRec{"NameRec", {Text("Name", 50)}};
// Name is 25 characters here, not the 50 used by the other records.
const NbtRecordLayout kRoomRec{"RoomRec", {Text("Name", 25), U8("AudioZone"), U8("Sensors", 5), U8("Extra")}};


// ---- Older record layouts ------------------------------------------------------

const NbtRecordLayout kMotorRecV60{"MotorRecV60",
                                 {U8("RelayNumber"), U8("MotorNumber"), I16("Time"), Text("Name", 50)}};
const NbtRecordLayout kLocalMoodRecV60{"LocalMoodRecV60",
                                     {Nested("Members", 10, kMoodMemberRec), U8("Extra"), Text("Name", 50)}};
const NbtRecordLayout kTimedLocalMoodRecV60{"TimedLocalMoodRecV60",
                                          {U8("Extra"), Nested("Members", 10, kTimedMoodMemberRec),
                                           Text("Name", 50)}};
// The general mood versions differ first in the RelayLevels count: 177 here, 185 in V63, 241 in
// the current record and 145 in V10. That difference shifts every later field.
const NbtRecordLayout kGeneralMoodRecV60{"GeneralMoodRecV60",
                                       {U8("RelayLevels", 177), U8("DimmerLevels", 121),
                                        Nested("Members", 6, kMoodMemberRec), Text("Name", 50)}};
const NbtRecordLayout kGeneralMoodRecV63{"GeneralMoodRecV63",
                                       {U8("RelayLevels", 185), U8("DimmerLevels", 121),
                                        Nested("Members", 6, kMoodMemberRec), Text("Name", 50), U8("Unused", 2)}};
const NbtRecordLayout kChannelRecV60{"ChannelRecV60",
                                   {Text("Name", 50), U8("Kind"), I16("Power"), U8("DimTime")}};
const NbtRecordLayout kOutputModuleRecV60{
    "OutputModuleRecV60", {Text("Name", 50), U8("Type"), U8("Address"), Nested("Channels", 8, kChannelRecV60)}};
const NbtRecordLayout kIfThenElseRecV26{"IfThenElseRecV26",
                                      {Text("Name", 50), U8("IfNumber"), U8("ThenType"), U8("ThenNumber"),
                                       U8("ThenLevel"), U8("ElseType"), U8("ElseNumber"), U8("ElseLevel")}};
const NbtRecordLayout kSystemSettingsRecV25{
    "SystemSettingsRecV25",
    {I32("Baudrate"), Text("Text1", 50), Text("Text2", 50), Text("Text3", 50), Text("Text4", 50),
     Text("Text5", 50), Text("Text6", 50), I32("LanguageOffset"), U8("Setting1"), U8("Setting2"),
     U8("WorkdayFlags", 7), U8("Setting3"), U8("Setting4"), U8("Setting5"), U8("Setting6"), U8("Setting7"),
     U8("Setting8"), U8("Setting9"), U8("SettingArray1", 7), U8("SettingArray2", 7)}};
// Holds only single-byte fields, in an order unlike the later settings records.
const NbtRecordLayout kSystemSettingsRecV24{"SystemSettingsRecV24",
                                          {U8("WorkdayFlags", 7), U8("Unused", 6), U8("Setting6"), U8("Setting5"),
                                           U8("SettingArray1", 7), U8("SettingArray2", 7), U8("Setting1")}};
// 14 bytes, with Setting2 last.
const NbtRecordLayout kSettingsBytesRecV24{"SettingsBytesRecV24", {U8("Unused", 13), U8("Setting2")}};
const NbtRecordLayout kInputRecV24{"InputRecV24",
                                 {U8("ShortType"), U8("ShortNumber"), U8("LongType"), U8("LongNumber"),
                                  Text("Name", 50), Text("Text", 50)}};
const NbtRecordLayout kInterfaceRecV24{
    "InterfaceRecV24",
    {Text("Name", 50), U8("Type"), U8("Option1"), U8("Option2"), Nested("Inputs", 8, kInputRecV24)}};
const NbtRecordLayout kFanRecV24{"FanRecV24",
                               {U8("FunctionType"), U8("FunctionNumber"), U8("Level"), U8("LightRelay"),
                                I16("Time"), Text("Name", 50)}};
// Versions 10 and 11.
const NbtRecordLayout kDimmerRecV10{"DimmerRecV10", {Text("Name", 50), U8("Kind"), I16("Power"), U8("DimTime")}};
// Adds a Condition byte between LongNumber and Name compared with kInputRec, making 69 bytes.
const NbtRecordLayout kInputRecV10{"InputRecV10",
                                 {U8("ShortType"), U8("ShortNumber"), U8("LongType"), U8("LongNumber"),
                                  U8("Condition"), Text("Name", 50), Text("Label1", 7), Text("Label2", 7)}};
const NbtRecordLayout kInterfaceRecV10{
    "InterfaceRecV10",
    {Text("Name", 50), U8("Type"), U8("Option1"), U8("Option2"), Nested("Inputs", 8, kInputRecV10)}};
const NbtRecordLayout kIgnoredTextRecV10{"IgnoredTextRecV10", {Text("Text", 50), U8("Bytes", 4)}};
const NbtRecordLayout kTransparentRecV10{"TransparentRecV10", {U8("Param1"), U8("Param2")}};
const NbtRecordLayout kGoFunctionRecV10{"GoFunctionRecV10",
                                      {U8("FunctionType"), U8("FunctionNumber"), U8("Level"), Text("Name", 50)}};
// Time is one byte here, where kFanRec and kFanRecV24 use an I16; kMotorRecV10 differs from
// kMotorRecV60 the same way.
const NbtRecordLayout kFanRecV10{"FanRecV10",
                               {U8("FunctionType"), U8("FunctionNumber"), U8("Level"), U8("LightRelay"), U8("Time"),
                                Text("Name", 50)}};
const NbtRecordLayout kMotorRecV10{"MotorRecV10",
                                 {U8("RelayNumber"), U8("MotorNumber"), U8("Time"), Text("Name", 50)}};
// Value is one byte, against an I16 in kTimedMoodMemberRec, so each member is 4 bytes.
const NbtRecordLayout kTimedMoodMemberRecV10{"TimedMoodMemberRecV10",
                                           {U8("FunctionType"), U8("FunctionNumber"), U8("Level"), U8("Value")}};
const NbtRecordLayout kTimedLocalMoodRecV10{"TimedLocalMoodRecV10",
                                          {U8("Extra"), Nested("Members", 10, kTimedMoodMemberRecV10),
                                           Text("Name", 50)}};
const NbtRecordLayout kGeneralMoodRecV10{"GeneralMoodRecV10",
                                       {U8("RelayLevels", 145), U8("DimmerLevels", 121),
                                        Nested("Members", 6, kMoodMemberRec), Text("Name", 50)}};
const NbtRecordLayout kIgnoredPairRecV10{"IgnoredPairRecV10", {U8("Bytes", 2)}};
const NbtRecordLayout kSensorRecV10{"SensorRecV10", {U8("Kind"), U8("Data", 4), Text("Name", 50)}};
const NbtRecordLayout kSystemSettingsRecV10{"SystemSettingsRecV10",
                                          {U8("WorkdayFlags", 7), U8("Unused1", 4), U8("Setting5"), U8("Unused2"),
                                           U8("Setting6"), U8("SettingArray1", 7), U8("SettingArray2", 7),
                                           U8("GeneralMoodsOnLongPress"), U8("Setting1")}};
const NbtRecordLayout kMessageRecV11{"MessageRecV11",
                                   {Text("Name", 50), Text("Line1", 16), Text("Line2", 16), U8("Interface")}};

const NbtRecordLayout kSystemSettingsRecV38{
    "SystemSettingsRecV38",
    {I32("Baudrate"), Text("Text1", 50), Text("Text2", 50), Text("Text3", 50), Text("Text4", 50),
     Text("Text5", 50), Text("Text6", 50), I32("LanguageOffset"), U8("Setting1"), U8("Setting2"),
     U8("WorkdayFlags", 7), U8("Setting3"), U8("Setting4"), U8("Setting5"), U8("Setting6"), U8("Setting7"),
     U8("Setting8"), U8("Setting9"), U8("SettingArray1", 7), U8("SettingArray2", 7), U8("Setting10"),
     U8("Setting11")}};

// Section builders. Fixed stores a constant count, Limited stores a pointer to an NbtLimits member
// plus an addend, and ByType stores a list of counts. The other count sources are left as 0, null
// or empty, and NbtSectionLayout::Count decides which one applies.
NbtSectionLayout Fixed(std::string list, const NbtRecordLayout& rec, int count) {
  return {std::move(list), &rec, count, nullptr, 0, {}};
}
// Only the Interfaces sections pass a nonzero plus, namely 1.
NbtSectionLayout Limited(std::string list, const NbtRecordLayout& rec, int NbtLimits::*limit, int plus = 0) {
  return {std::move(list), &rec, 0, limit, plus, {}};
}

NbtSectionLayout ByType(std::string list, const NbtRecordLayout& rec, std::vector<int> counts) {
  return {std::move(list), &rec, 0, nullptr, 0, std::move(counts)};
}

// Reads a decimal element index from a leading "[n]" and strips it from path, a change the caller
// sees because path is taken by reference. Without a leading '[' the path is left as it is and the
// index is 0, so "Name" means element 0. For example, "[12].Name" returns 12 and leaves ".Name".
std::size_t ParseIndex(std::string_view& path) {
  // "[n]" at the front of path
  if (path.empty() || path.front() != '[') return 0;
  const auto close = path.find(']');
  std::size_t n = 0;
  for (char c : path.substr(1, close - 1)) n = n * 10 + static_cast<std::size_t>(c - '0');
  path.remove_prefix(close + 1);
  return n;
}

// Versions 60 to 66, each written from its own section table. Sensor counts
// for types 2 and 4 are the count the reader takes over from the section
// before that follows the type (none in versions 63 to 65: 0).
NbtVersionLayout OlderVersion(int version) {
  // Used only for versions 63 to 65: version 60 passes its own counts and version 66 uses
  // MaxSensors.
  const std::vector<int> sensors{32, 24, 0, 18, 0};
  // A plain byte system type followed by a closing signature.
  NbtVersionLayout v{version, false, true, {}};
  auto& s = v.sections;
  s = {Fixed("Outputs", kOutputRec, 251),
       Limited("Interfaces", kInterfaceRec, &NbtLimits::MaxInterfaces, 1),
       Limited("AudioZones", kAudioZoneRec, &NbtLimits::MaxAudioZones),
       Fixed("TransparentFunctions", kNamedItemRec, 25),
       Limited("TimedFunctions", kTimedFunctionRec, &NbtLimits::MaxTimedFunctions),
       Limited("IfThenElseFunctions", kIfThenElseRec, &NbtLimits::MaxIfThenElse),
       Fixed("FanFunctions", kFanRec, 10)};
  // Version 60 keeps the older motor record with per-type counts; versions 63 and later read
  // MaxMotors.
  if (version == 60)
    s.push_back(ByType("Motors", kMotorRecV60, {40, 40, 40, 30, 30}));
  else
    s.push_back(Limited("Motors", kMotorRec, &NbtLimits::MaxMotors));
  // Local moods are limit-counted from version 65 on. Before that there are 100 of them, with the
  // older record only in version 60.
  if (version >= 65)
    s.push_back(Limited("LocalMoods", kLocalMoodRec, &NbtLimits::MaxLocalMoods));
  else
    s.push_back(Fixed("LocalMoods", version == 60 ? kLocalMoodRecV60 : kLocalMoodRec, 100));
  s.push_back(Fixed("TimedLocalMoods", version == 60 ? kTimedLocalMoodRecV60 : kTimedLocalMoodRec, 10));
  // Version 60 uses the 366-byte general mood, versions 63 and 64 the 376-byte one, and versions
  // 65 and 66 the current 432-byte record.
  s.push_back(Fixed("GeneralMoods", version >= 65 ? kGeneralMoodRec : version >= 63 ? kGeneralMoodRecV63 : kGeneralMoodRecV60, 20));
  if (version == 66)
    s.push_back(Limited("Sensors", kSensorRec, &NbtLimits::MaxSensors));
  else
    s.push_back(ByType("Sensors", kSensorRec, version == 60 ? std::vector<int>{32, 24, 40, 18, 30} : sensors));
  s.push_back(Fixed("SystemSettings", kSystemSettingsRec, 1));
  s.push_back(Fixed("ModemSettings", kModemSettingsRec, 1));
  s.push_back(Limited("Conditions", kConditionRec, &NbtLimits::MaxConditions));
  s.push_back(Fixed("SettingsBytes", kSettingsBytesRec, 1));
  s.push_back(Fixed("Messages", kMessageRec, 10));
  // From version 65 the count comes from MaxOutputModules. Versions 63 and 64 use the current
  // 508-byte module with per-type counts, and version 60 uses the 484-byte V60 module.
  if (version >= 65)
    s.push_back(Limited("OutputModules", kOutputModuleRec, &NbtLimits::MaxOutputModules));
  else if (version >= 63)
    s.push_back(ByType("OutputModules", kOutputModuleRec, {55, 25, 20, 20, 20}));
  else
    s.push_back(ByType("OutputModules", kOutputModuleRecV60, {37, 18, 5, 14, 14}));
  s.push_back(Fixed("ProcessFunctions", kProcessFunctionRec, 10));
  s.push_back(Limited("Flags", kNameRec, &NbtLimits::MaxFlags));
  s.push_back(Fixed("ZoneNames", kNameRec, 256));
  // Rooms appear from version 64 on: 15 in version 64, and 50 in versions 65 and 66. Versions 60
  // and 63 end with the zone names.
  if (version >= 65) s.push_back(Fixed("Rooms", kRoomRec, 50));
  if (version == 64) s.push_back(Fixed("Rooms", kRoomRec, 15));
  return v;
}

// Versions 40 and 38: no modem settings, zone names or rooms; eight zone
// names by input position at the end.
NbtVersionLayout Version40(int version) {
  // The two versions differ only in the system settings record: version 38 uses the layout that
  // stops after Setting11.
  return {version,
          false,
          true,
          {Fixed("Outputs", kOutputRec, 251),
           Limited("Interfaces", kInterfaceRec, &NbtLimits::MaxInterfaces, 1),
           Limited("AudioZones", kAudioZoneRec, &NbtLimits::MaxAudioZones),
           Fixed("TransparentFunctions", kNamedItemRec, 25),
           Limited("TimedFunctions", kTimedFunctionRec, &NbtLimits::MaxTimedFunctions),
           Limited("IfThenElseFunctions", kIfThenElseRec, &NbtLimits::MaxIfThenElse),
           Fixed("FanFunctions", kFanRec, 10),
           ByType("Motors", kMotorRecV60, {40, 40, 40, 30, 30}),
           Fixed("LocalMoods", kLocalMoodRecV60, 100),
           Fixed("TimedLocalMoods", kTimedLocalMoodRecV60, 10),
           Fixed("GeneralMoods", kGeneralMoodRecV60, 20),
           ByType("Sensors", kSensorRec, {32, 16, 10, 10, 10}),
           Fixed("SystemSettings", version == 38 ? kSystemSettingsRecV38 : kSystemSettingsRec, 1),
           Limited("Conditions", kConditionRec, &NbtLimits::MaxConditions),
           Fixed("SettingsBytes", kSettingsBytesRec, 1),
           Fixed("Messages", kMessageRec, 10),
           ByType("OutputModules", kOutputModuleRecV60, {37, 18, 5, 14, 14}),
           Fixed("ProcessFunctions", kProcessFunctionRec, 10),
           Limited("Flags", kNameRec, &NbtLimits::MaxFlags),
           Fixed("ZoneNamesByInput", kNameRec, 8)}};
}

// Versions 24 to 28 and 37: the interface count follows the system type
// (last index 99, 40, 10, 20, 20); versions 24 to 26 have fixed counts where
// later versions use limits.
NbtVersionLayout Version28(int version) {
  const bool v26 = version <= 26;
  const bool v24 = version == 24;
  // v26 is true for versions 24, 25 and 26, and v24 only for 24. NbtVersion also calls this for
  // 27, 28 and 37, which take the limit-based counts. Motors are per-type from version 28 and
  // fixed at 30 before that. The settings record is V24 for 24, V25 for 25 and V38 for the rest.
  // Each interface count is one more than the last index named above, because indexes start at 0.
  NbtVersionLayout v{
      version,
      false,
      true,
      {Fixed("Outputs", kOutputRec, 251),
       ByType("Interfaces", v24 ? kInterfaceRecV24 : kInterfaceRec, {100, 41, 11, 21, 21}),
       Limited("AudioZones", kAudioZoneRec, &NbtLimits::MaxAudioZones),
       Fixed("TransparentFunctions", kNamedItemRec, 25),
       v26 ? Fixed("TimedFunctions", kTimedFunctionRec, 20)
           : Limited("TimedFunctions", kTimedFunctionRec, &NbtLimits::MaxTimedFunctions),
       v26 ? Fixed("IfThenElseFunctions", kIfThenElseRecV26, 10)
           : Limited("IfThenElseFunctions", kIfThenElseRec, &NbtLimits::MaxIfThenElse),
       Fixed("FanFunctions", v24 ? kFanRecV24 : kFanRec, 10),
       version >= 28 ? ByType("Motors", kMotorRecV60, {40, 40, 40, 30, 30}) : Fixed("Motors", kMotorRecV60, 30),
       Fixed("LocalMoods", kLocalMoodRecV60, 100),
       Fixed("TimedLocalMoods", kTimedLocalMoodRecV60, 10),
       Fixed("GeneralMoods", kGeneralMoodRecV60, 20),
       ByType("Sensors", kSensorRec, {32, 16, 10, 10, 10}),
       Fixed("SystemSettings", v24 ? kSystemSettingsRecV24 : version == 25 ? kSystemSettingsRecV25 : kSystemSettingsRecV38, 1),
       v26 ? Fixed("Conditions", kConditionRec, 20) : Limited("Conditions", kConditionRec, &NbtLimits::MaxConditions),
       Fixed("SettingsBytes", v24 ? kSettingsBytesRecV24 : kSettingsBytesRec, 1),
       Fixed("Messages", kMessageRec, 10),
       ByType("OutputModules", kOutputModuleRecV60, {37, 18, 5, 10, 10}),
       Fixed("ProcessFunctions", kProcessFunctionRec, 10),
       v26 ? Fixed("Flags", kNameRec, 10) : Limited("Flags", kNameRec, &NbtLimits::MaxFlags)}};
  // Only version 37 adds the eight zone names by input position.
  if (version == 37) v.sections.push_back(Fixed("ZoneNamesByInput", kNameRec, 8));
  return v;
}

// Versions 10 and 11: relays and dimmers as name lists (record 0 unused),
// the system type as a digit, no closing signature.
NbtVersionLayout Version10(int version) {
  // Stores the system type as a digit character, writes no trailer, and opens with relay and
  // dimmer name lists before Outputs.
  NbtVersionLayout v{version,
                     true,
                     false,
                     {ByType("Relays", kOutputRec, {145, 73, 17, 41, 41}),
                      ByType("Dimmers", kDimmerRecV10, {121, 41, 9, 17, 17}),
                      Fixed("Outputs", kOutputRec, 251),
                      ByType("Interfaces", kInterfaceRecV10, {101, 41, 11, 21, 21}),
                      Fixed("IgnoredTexts", kIgnoredTextRecV10, 25),
                      ByType("AudioZones", kAudioZoneRec, {32, 16, 2, 10, 10}),
                      Fixed("TransparentFunctions", kTransparentRecV10, 25),
                      Fixed("TimedFunctions", kTimedFunctionRec, 20),
                      Fixed("GoFunctions", kGoFunctionRecV10, 20),
                      Fixed("FanFunctions", kFanRecV10, 10),
                      Fixed("Motors", kMotorRecV10, 30),
                      Fixed("LocalMoods", kLocalMoodRecV60, 100),
                      Fixed("TimedLocalMoods", kTimedLocalMoodRecV10, 10),
                      Fixed("GeneralMoods", kGeneralMoodRecV10, 20),
                      Fixed("IgnoredPairs", kIgnoredPairRecV10, 25),
                      ByType("Sensors", kSensorRecV10, {32, 16, 2, 10, 10}),
                      Fixed("SystemSettings", kSystemSettingsRecV10, 1),
                      Fixed("Conditions", kConditionRec, 20),
                      Fixed("SettingsBytes", kSettingsBytesRecV24, 1)}};
  // Version 11 adds ten messages in the older record, which has no Beeps byte.
  if (version == 11) v.sections.push_back(Fixed("Messages", kMessageRecV11, 10));
  return v;
}

}  // namespace

// Sums FieldSize over all fields, recursing through nested records, and recomputes the total on
// each call.
int NbtRecordLayout::Size() const {
  int total = 0;
  for (const auto& f : fields) total += FieldSize(f);
  return total;
}

// Returns ten limits in NbtLimits' member order for system types 0, 1 and 3. Any other type throws
// invalid_argument, which also propagates out of NbtFile's three-argument constructor.
NbtLimits NbtLimitsFor(int systemType) {
  switch (systemType) {
    case 0: return {99, 36, 32, 65, 70, 40, 40, 30, 88, 125};
    case 1: return {40, 24, 16, 25, 40, 30, 30, 25, 56, 100};
    case 3: return {25, 18, 10, 20, 30, 20, 20, 20, 32, 100};
    default: throw std::invalid_argument("no documented limits for this system type");
  }
}

// Built once on the first call and returned by reference after that. It matches version 66 section
// for section, except that Flags entries use the 52-byte named-item record instead of the 50-byte
// name.
const NbtVersionLayout& NbtVersion67() {
  static const NbtVersionLayout layout{
      67,
      false,
      true,
      {Fixed("Outputs", kOutputRec, 251),
       Limited("Interfaces", kInterfaceRec, &NbtLimits::MaxInterfaces, 1),
       Limited("AudioZones", kAudioZoneRec, &NbtLimits::MaxAudioZones),
       Fixed("TransparentFunctions", kNamedItemRec, 25),
       Limited("TimedFunctions", kTimedFunctionRec, &NbtLimits::MaxTimedFunctions),
       Limited("IfThenElseFunctions", kIfThenElseRec, &NbtLimits::MaxIfThenElse),
       Fixed("FanFunctions", kFanRec, 10),
       Limited("Motors", kMotorRec, &NbtLimits::MaxMotors),
       Limited("LocalMoods", kLocalMoodRec, &NbtLimits::MaxLocalMoods),
       Fixed("TimedLocalMoods", kTimedLocalMoodRec, 10),
       Fixed("GeneralMoods", kGeneralMoodRec, 20),
       Limited("Sensors", kSensorRec, &NbtLimits::MaxSensors),
       Fixed("SystemSettings", kSystemSettingsRec, 1),
       Fixed("ModemSettings", kModemSettingsRec, 1),
       Limited("Conditions", kConditionRec, &NbtLimits::MaxConditions),
       Fixed("SettingsBytes", kSettingsBytesRec, 1),
       Fixed("Messages", kMessageRec, 10),
       Limited("OutputModules", kOutputModuleRec, &NbtLimits::MaxOutputModules),
       Fixed("ProcessFunctions", kProcessFunctionRec, 10),
       Limited("Flags", kNamedItemRec, &NbtLimits::MaxFlags),
       Fixed("ZoneNames", kNameRec, 256),
       Fixed("Rooms", kRoomRec, 50)}};
  return layout;
}

// All fifteen older layouts are built together on the first call as function-local statics; later
// calls only pick one. A version without a case, such as 61, throws invalid_argument.
const NbtVersionLayout& NbtVersion(int version) {
  static const NbtVersionLayout v66 = OlderVersion(66), v65 = OlderVersion(65), v64 = OlderVersion(64),
                                v63 = OlderVersion(63), v60 = OlderVersion(60), v40 = Version40(40),
                                v38 = Version40(38), v37 = Version28(37), v28 = Version28(28),
                                v27 = Version28(27), v26 = Version28(26), v25 = Version28(25),
                                v24 = Version28(24), v11 = Version10(11), v10 = Version10(10);
  switch (version) {
    case 67: return NbtVersion67();
    case 66: return v66;
    case 65: return v65;
    case 64: return v64;
    case 63: return v63;
    case 60: return v60;
    case 40: return v40;
    case 38: return v38;
    case 37: return v37;
    case 28: return v28;
    case 27: return v27;
    case 26: return v26;
    case 25: return v25;
    case 24: return v24;
    case 11: return v11;
    case 10: return v10;
    default: throw std::invalid_argument("the writer has no layout of version " + std::to_string(version));
  }
}

// Depends only on the absolute file offset: offset 0 gives 11, offset 1 gives 48, and offset 256
// gives 12 (9472 + 1 + 11, mod 256).
std::uint8_t NbtPatternByte(std::size_t offset) {
  // Neighbouring bytes differ, and so do bytes 256 apart.
  return static_cast<std::uint8_t>(offset * 37 + offset / 256 + 11);
}

// Takes the documented limits of systemType, so only types 0, 1 and 3 are accepted; the other
// constructor takes limits for any type.
NbtFile::NbtFile(const NbtVersionLayout& layout, int systemType, NbtFill fill) : layout_(layout) {
  Write(systemType, NbtLimitsFor(systemType), fill);
}

NbtFile::NbtFile(const NbtVersionLayout& layout, int systemType, const NbtLimits& limits, NbtFill fill)
    : layout_(layout) {
  Write(systemType, limits, fill);
}

// Called once from each constructor. The header is three signature bytes, the version byte and the
// system type, written as a digit character such as '3' when digitSystemType is set. Each
// section's start is recorded before its records, so SectionStart and Locate can index
// sectionStarts_ by section position.
void NbtFile::Write(int systemType, const NbtLimits& limits, NbtFill fill) {
  limits_ = limits;
  systemType_ = systemType;
  bytes_ = {'Z', '&', 'Q', static_cast<std::uint8_t>(layout_.version),
            static_cast<std::uint8_t>(layout_.digitSystemType ? '0' + systemType : systemType)};
  for (const auto& section : layout_.sections) {
    sectionStarts_.push_back(bytes_.size());
    const std::size_t size = static_cast<std::size_t>(section.record->Size());
    // A count of 0 writes no bytes, but the section start is still recorded and equals the next
    // section's start.
    for (int i = 0; i < section.Count(limits, systemType); ++i) {
      const std::size_t start = bytes_.size();
      bytes_.resize(start + size);
      // Pattern bytes use the absolute offset, so the first body byte, at offset 5, is
      // NbtPatternByte(5) = 196. A field's value therefore depends on where its record sits in the
      // file.
      if (fill == NbtFill::Pattern)
        for (std::size_t o = start; o < start + size; ++o) bytes_[o] = NbtPatternByte(o);
      else
        FillEmpty(start, *section.record);
    }
  }
  // bodyEnd_ marks the end of the records, before the three-byte trailer when the layout has one.
  bodyEnd_ = bytes_.size();
  if (layout_.trailer) bytes_.insert(bytes_.end(), {'Z', '&', 'Q'});
}

// Blanks one record in place: text bytes become spaces and all other bytes become 0, walking
// nested records element by element. offset is a local copy advanced past each element, and the
// caller has already sized bytes_.
void NbtFile::FillEmpty(std::size_t offset, const NbtRecordLayout& record) {
  for (const auto& f : record.fields) {
    for (int e = 0; e < f.count; ++e) {
      if (f.record) {
        FillEmpty(offset, *f.record);
        offset += static_cast<std::size_t>(f.record->Size());
      } else {
        // The per-element byte size, for example 50 for a Text of width 50 or 2 for an I16.
        const int n = FieldSize(f) / f.count;
        for (int b = 0; b < n; ++b) bytes_[offset + b] = f.type == NbtFieldType::Text ? ' ' : 0;
        offset += static_cast<std::size_t>(n);
      }
    }
  }
}

// Returns the start of the first section whose name matches; an unknown name throws
// invalid_argument.
std::size_t NbtFile::SectionStart(std::string_view list) const {
  for (std::size_t s = 0; s < layout_.sections.size(); ++s)
    if (layout_.sections[s].list == list) return sectionStarts_[s];
  throw std::invalid_argument("no such section: " + std::string(list));
}

// Resolves a list, index and path such as "Inputs[2].Name" to a byte offset and the last field
// named. In InterfaceRec that path covers 53 bytes of fields before Inputs, 2 × 68 for the
// element, then 4 bytes of U8 fields before Name, landing 193 bytes into the record. An empty path
// returns the record's start with a null field.
NbtFile::Located NbtFile::Locate(std::string_view list, int index, std::string_view path) const {
  const NbtSectionLayout* section = nullptr;
  std::size_t offset = 0;
  // The loop has no break, so if two sections share a name, the later one is used.
  for (std::size_t s = 0; s < layout_.sections.size(); ++s)
    if (layout_.sections[s].list == list) {
      section = &layout_.sections[s];
      offset = sectionStarts_[s];
    }
  if (!section) throw std::invalid_argument("no such section: " + std::string(list));
  // The index is checked against the same count Write used, so an entry beyond the section throws
  // out_of_range.
  if (index < 0 || index >= section->Count(limits_, systemType_)) throw std::out_of_range("entry not in the file");
  offset += static_cast<std::size_t>(index * section->record->Size());
  const NbtRecordLayout* record = section->record;
  const NbtFieldLayout* field = nullptr;
  // Each step strips one leading '.', takes the name up to the next '.' or '[', and adds the sizes
  // of the fields before it and then the element offset.
  while (!path.empty()) {
    if (path.front() == '.') path.remove_prefix(1);
    const auto end = path.find_first_of(".[");
    const std::string_view name = path.substr(0, end);
    path.remove_prefix(end == std::string_view::npos ? path.size() : end);
    field = nullptr;
    for (const auto& f : record->fields) {
      if (f.name == name) {
        field = &f;
        break;
      }
      offset += static_cast<std::size_t>(FieldSize(f));
    }
    if (!field) throw std::invalid_argument("no such field: " + std::string(name));
    const std::size_t element = ParseIndex(path);
    // An index at or past the field's count throws out_of_range; for example, WorkdayFlags[7]
    // throws.
    if (element >= static_cast<std::size_t>(field->count)) throw std::out_of_range("element");
    offset += element * static_cast<std::size_t>(FieldSize(*field) / field->count);
    // Only a nested field moves the next path step into its record's fields.
    if (field->record) record = field->record;
  }
  return {offset, field};
}

std::size_t NbtFile::Offset(std::string_view list, int index, std::string_view path) const {
  return Locate(list, index, path).offset;
}

// bytes_.at throws out_of_range if the offset lies past the end of the file.
std::uint8_t NbtFile::U8(std::string_view list, int index, std::string_view path) const {
  return bytes_.at(Offset(list, index, path));
}

// Little-endian: byte o is the low byte and o + 1 the high byte, so bytes 0x34, 0x12 read as
// 0x1234.
std::int16_t NbtFile::I16(std::string_view list, int index, std::string_view path) const {
  const std::size_t o = Offset(list, index, path);
  return static_cast<std::int16_t>(bytes_.at(o) | (bytes_.at(o + 1) << 8));
}

std::int32_t NbtFile::I32(std::string_view list, int index, std::string_view path) const {
  const std::size_t o = Offset(list, index, path);
  std::uint32_t v = 0;
  // Builds the value from the highest byte down, so bytes 01 02 03 04 read as 0x04030201.
  for (int b = 3; b >= 0; --b) v = (v << 8) | bytes_.at(o + static_cast<std::size_t>(b));
  return static_cast<std::int32_t>(v);
}

// Returns all width bytes as stored, including trailing space padding.
std::string NbtFile::Text(std::string_view list, int index, std::string_view path) const {
  const Located at = Locate(list, index, path);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + at.offset), static_cast<std::size_t>(at.field->width));
}

void NbtFile::SetU8(std::string_view list, int index, std::string_view path, std::uint8_t v) {
  bytes_.at(Offset(list, index, path)) = v;
}

// Writes the low byte first, matching I16. The value goes through uint16, so a negative number
// keeps its two's-complement bits.
void NbtFile::SetI16(std::string_view list, int index, std::string_view path, std::int16_t v) {
  const std::size_t o = Offset(list, index, path);
  bytes_.at(o) = static_cast<std::uint8_t>(v & 0xFF);
  bytes_.at(o + 1) = static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF);
}

void NbtFile::SetI32(std::string_view list, int index, std::string_view path, std::int32_t v) {
  const std::size_t o = Offset(list, index, path);
  const auto u = static_cast<std::uint32_t>(v);
  // Byte b holds bits 8b to 8b + 7, so 0x04030201 is written as 01 02 03 04.
  for (std::size_t b = 0; b < 4; ++b) bytes_.at(o + b) = static_cast<std::uint8_t>((u >> (8 * b)) & 0xFF);
}

// Pads with spaces to the field width and drops any characters past it, so "Kitchen light" in the
// 7-wide Label1 is stored as "Kitchen". Nested and non-text fields are rejected with
// invalid_argument.
void NbtFile::SetText(std::string_view list, int index, std::string_view path, std::string_view text) {
  const Located at = Locate(list, index, path);
  if (at.field->type != NbtFieldType::Text || at.field->record) throw std::invalid_argument("not a text field");
  for (int i = 0; i < at.field->width; ++i)
    bytes_.at(at.offset + static_cast<std::size_t>(i)) =
        static_cast<std::uint8_t>(static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : ' ');
}

// Truncates any existing file and writes the whole buffer, trailer included. If the open or the
// write fails, the stream goes bad and runtime_error is thrown.
void NbtFile::Save(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vendolar::testing
