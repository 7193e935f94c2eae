// Readers of the older project-file versions. Each version is a table of
// sections like the current one; lists stored in an older record layout are
// converted record by record, and some counts follow the system type.
#include <algorithm>

#include "platform/cp1252.h"
#include "project/loader.h"
#include "project/nbt_sections.h"
#include "project/records_old.h"
#include "project/function_lookup.h"
#include "project/function_types.h"

namespace vendolar {
namespace {

using nbt::ByType;
using nbt::Fixed;
using nbt::Limit;
using nbt::List;
using nbt::Single;

// ---- Conversions of the older record layouts --------------------------------
// Fields the old layout does not hold keep their new-project values unless a
// default is given here.

constexpr std::uint8_t kMoodOutputKind = 7;

// The version-60 motor record has no Extra. It is set to 0 instead of keeping the new-project
// value.
void FromV60(const MotorRecV60& o, MotorRec& r) {
  r.RelayNumber = o.RelayNumber;
  r.MotorNumber = o.MotorNumber;
  r.Time = o.Time;
  r.Name = o.Name;
  r.Extra = 0;
}

// The old layout holds no room or output kind. Room becomes 0 and OutputKind becomes
// kMoodOutputKind, while members, Extra and name are copied across.
void FromV60(const LocalMoodRecV60& o, LocalMoodRec& r) {
  r.Members = o.Members;
  r.Extra = o.Extra;
  r.Name = o.Name;
  r.Room = 0;
  r.OutputKind = kMoodOutputKind;
}

// Same defaults as the local-mood conversion: Room 0 and kMoodOutputKind.
void FromV60(const TimedLocalMoodRecV60& o, TimedLocalMoodRec& r) {
  r.Extra = o.Extra;
  r.Members = o.Members;
  r.Name = o.Name;
  r.Room = 0;
  r.OutputKind = kMoodOutputKind;
}

// Relay levels beyond the old record's keep their values.
template <typename Old>
void GeneralMoodFrom(const Old& o, GeneralMoodRec& r) {
  // Only as many relay levels as the old record holds are copied, into the front of the new array.
  // The new array must therefore be at least as long as the old one.
  std::copy(o.RelayLevels.begin(), o.RelayLevels.end(), r.RelayLevels.begin());
  // Dimmer levels and members are assigned as whole arrays.
  r.DimmerLevels = o.DimmerLevels;
  r.Members = o.Members;
  r.Name = o.Name;
  r.Room = 0;
  r.OutputKind = kMoodOutputKind;
}
// Each old general-mood layout has an overload of its own name, so a section table can take its
// address. All three run the same copy in GeneralMoodFrom.
void FromV60(const GeneralMoodRecV60& o, GeneralMoodRec& r) { GeneralMoodFrom(o, r); }
void FromV10(const GeneralMoodRecV10& o, GeneralMoodRec& r) { GeneralMoodFrom(o, r); }
void FromV63(const GeneralMoodRecV63& o, GeneralMoodRec& r) { GeneralMoodFrom(o, r); }

// The kind letter, compared exactly: 'L' light (2), 'S' device (1), else 0.
std::uint8_t KindFromLetter(std::uint8_t letter) {
  // The test is exact: 'l', 's', a blank or any other byte gives 0.
  if (letter == 'L') return 2;
  if (letter == 'S') return 1;
  return 0;
}

void FromV60(const OutputModuleRecV60& o, OutputModuleRec& r) {
  r.Name = o.Name;
  r.Type = o.Type;
  r.Address = o.Address;
  // The loop runs over the old channel count, so the new record must hold at least as many
  // channels. Each stored kind letter becomes a number through KindFromLetter.
  for (std::size_t k = 0; k < o.Channels.size(); ++k) {
    const ChannelRecV60& oc = o.Channels[k];
    ChannelRec& c = r.Channels[k];
    c.Name = oc.Name;
    c.Kind = KindFromLetter(oc.Kind);
    c.Power = oc.Power;
    c.DimTime = oc.DimTime;
    c.Extra = {0, 0};  // Room keeps its value
  }
}

// A flag stored as its name alone.
void FlagFromName(const NameRec& o, NamedItemRec& r) {
  // The flag is stored as a bare name, so both parameters are set to 0.
  r.Name = o.Name;
  r.Param1 = 0;
  r.Param2 = 0;
}

// The fields both older settings layouts share with the current one.
template <typename Old>
void CopyCommonSettings(const Old& o, SystemSettingsRec& r) {
  // Takes any old settings record that has these field names. FromV38 and FromV25 call it first
  // and then set the fields where the two layouts differ.
  r.Baudrate = o.Baudrate;
  r.Text1 = o.Text1, r.Text2 = o.Text2, r.Text3 = o.Text3;
  r.Text4 = o.Text4, r.Text5 = o.Text5, r.Text6 = o.Text6;
  r.LanguageOffset = o.LanguageOffset;
  r.Setting1 = o.Setting1;
  r.Setting2 = o.Setting2;
  r.WorkdayFlags = o.WorkdayFlags;
  r.Setting3 = o.Setting3, r.Setting4 = o.Setting4, r.Setting5 = o.Setting5, r.Setting6 = o.Setting6;
  r.Setting7 = o.Setting7, r.Setting8 = o.Setting8, r.Setting9 = o.Setting9;
  r.SettingArray1 = o.SettingArray1;
  r.SettingArray2 = o.SettingArray2;
}

void FromV38(const SystemSettingsRecV38& o, SystemSettingsRec& r) {
  CopyCommonSettings(o, r);
  r.Setting10 = o.Setting10;
  r.Setting11 = o.Setting11;
  // Setting12 is not in the version-38 record and is set to 255.
  r.Setting12 = 255;  // Setting13 to Setting17 keep their values
}

void FromV25(const SystemSettingsRecV25& o, SystemSettingsRec& r) {
  CopyCommonSettings(o, r);
  // Setting10 and Setting11 are not in the version-25 record and are zeroed, not kept.
  r.Setting10 = 0;
  r.Setting11 = 0;  // Setting12 to Setting17 keep their values
}

// The baud rate and language come from the settings file; texts, Setting2
// and Setting7 to Setting17 keep their values.
void FromV24(const SystemSettingsRecV24& o, nbt::ReadContext& c) {
  // Writes straight into the project's settings through the context, because a Spread section has
  // no list of its own. c.iniBaudrate and c.iniLanguage must be set before the sections run, as
  // ReadNbtV24 does.
  SystemSettingsRec& r = c.p.SystemSettings;
  r.Baudrate = c.iniBaudrate;
  r.LanguageOffset = c.iniLanguage;
  r.WorkdayFlags = o.WorkdayFlags;
  r.Setting5 = o.Setting5;
  r.Setting6 = o.Setting6;
  r.SettingArray1 = o.SettingArray1;
  r.SettingArray2 = o.SettingArray2;
  r.Setting1 = o.Setting1;
  // Setting3 and Setting4 are zeroed; the fields named above keep their values.
  r.Setting3 = 0;
  r.Setting4 = 0;
}

// Of the old settings bytes only Setting2 is kept; SettingsBytes keeps its
// values.
void Setting2FromV24(const SettingsBytesRecV24& o, nbt::ReadContext& c) { c.p.SystemSettings.Setting2 = o.Setting2; }

// The two labels are cut from the old input text: characters 1 to 7 and
// 4 to 10.
void FromV24(const InterfaceRecV24& o, InterfaceRec& r) {
  // Name, type, options and each input's functions, number and name are copied across unchanged.
  r.Name = o.Name;
  r.Type = o.Type;
  r.Option1 = o.Option1;
  r.Option2 = o.Option2;
  for (std::size_t j = 0; j < o.Inputs.size(); ++j) {
    const InputRecV24& oi = o.Inputs[j];
    InputRec& in = r.Inputs[j];
    in.ShortType = oi.ShortType;
    in.ShortNumber = oi.ShortNumber;
    in.LongType = oi.LongType;
    in.LongNumber = oi.LongNumber;
    in.Name = oi.Name;
    // For example, the text "ABCDEFGHIJ" gives Label1 "ABCDEFG" and Label2 "DEFGHIJ", so the two
    // labels share four characters.
    in.Label1.Assign(oi.Text.View().substr(0, 7));
    in.Label2.Assign(oi.Text.View().substr(3, 7));
  }
}

void FromV24(const FanRecV24& o, FanRec& r) {
  r.FunctionType = o.FunctionType;
  r.FunctionNumber = o.FunctionNumber;
  r.Level = o.Level;
  r.LightRelay = o.LightRelay;
  r.Time = o.Time;
  r.Name = o.Name;  // Mode keeps its value
}

void FromV26(const IfThenElseRecV26& o, IfThenElseRec& r) {
  r.Name = o.Name;
  // The old layout holds only a number for the if-part, and it is read as a condition number.
  // IfType is therefore always kTypeCondition.
  r.IfType = kTypeCondition;
  r.IfNumber = o.IfNumber;
  r.ThenType = o.ThenType, r.ThenNumber = o.ThenNumber, r.ThenLevel = o.ThenLevel;
  r.ElseType = o.ElseType, r.ElseNumber = o.ElseNumber, r.ElseLevel = o.ElseLevel;
}

// ---- Work on the interface inputs after reading --------------------------------
// The low six bits of an input's type byte are the function type, the two
// top bits are flags. Interfaces 0 to 98 are passed over; the last one a
// type-0 file holds (99) is left as read.

constexpr std::size_t kPassedInterfaces = 99;
// kTypeBits selects the function type of an input's type byte. kFlagBits selects the two flags,
// which every rewrite below keeps.
constexpr std::uint8_t kTypeBits = 0x3F;
constexpr std::uint8_t kFlagBits = 0xC0;
// The function types of older files that are numbered differently now.
constexpr std::uint8_t kOldMotorLongType = 17;  // long press: kTypeMotor now
constexpr std::uint8_t kOldTransparentType = 3;  // version 10: kTypeTransparent now

std::uint8_t WithType(std::uint8_t byte, std::uint8_t type) {
  // Replaces the type bits and keeps the flags. For example, byte 0x91 (flag 0x80, type 17) with
  // type 6 gives 0x86. A type of 64 or more would spill into the flag bits.
  return static_cast<std::uint8_t>((byte & kFlagBits) | type);
}

template <typename F>
void ForEachPassedInput(Project& p, F&& f) {
  // Only interfaces 0 to 98 are visited, so the list must hold at least 99 entries. j is the
  // input's position within its interface; NameZonesByInput uses it to pick a name.
  for (std::size_t i = 0; i < kPassedInterfaces; ++i)
    for (std::size_t j = 0; j < p.Interfaces[i].Inputs.size(); ++j) f(p.Interfaces[i].Inputs[j], j);
}

// The long-press type 17 of older files is type 6 now.
void LongType17To6(nbt::ReadContext& c) {
  // Only the long-press byte is renumbered, and only when its type bits are exactly 17; short
  // presses stay as read.
  ForEachPassedInput(c.p, [](InputRec& in, std::size_t) {
    if ((in.LongType & kTypeBits) == kOldMotorLongType) in.LongType = WithType(in.LongType, kTypeMotor);
  });
}

// Files before version 28 store no long-press function of their own for
// most short-press types: it follows the short-press function, renumbered.
// Types 11 and 12 have none.
void LongFromShort(nbt::ReadContext& c) {
  // Pairs an old short-press type with the long-press type derived from it.
  struct Derived {
    std::uint8_t shortType, longType;
  };
  // The lookup is linear and stops at the first matching shortType. Short types absent from the
  // table, 11 and 12 among them, leave the long press as read.
  static constexpr Derived kDerived[] = {{2, 16},  {6, 6},   {21, 26}, {22, 25}, {30, 30},
                                         {32, 32}, {33, 33}, {36, 45}, {37, 46}, {38, 47},
                                         {39, 48}, {40, 49}, {41, 43}, {42, 35}};
  ForEachPassedInput(c.p, [](InputRec& in, std::size_t) {
    const std::uint8_t type = in.ShortType & kTypeBits;
    // Transparent and motion-detector short presses get no long press at all. Both long-press
    // bytes are cleared, flag bits included.
    if (type == kTypeTransparent || type == kTypeMotionDetector) {
      in.LongType = 0;
      in.LongNumber = 0;
      return;
    }
    for (const Derived& d : kDerived)
      if (d.shortType == type) {
        // The flags come from the input's existing long-press byte, not from the short one. For
        // example, short type 2 with number 5 gives long type 16 with number 5.
        in.LongType = WithType(in.LongType, d.longType);
        in.LongNumber = in.ShortNumber;
        return;
      }
  });
}

// A security zone takes the name stored for the position of the input that
// refers to it; the last such input wins.
void NameZonesByInput(nbt::ReadContext& c) {
  // c.zoneNamesByInput must already be filled by a ZoneNamesByInput section, so in every table
  // this pass comes after that section. ZoneNames is indexed by the input's long-press number.
  // Because interfaces and inputs are walked in order, a later input with the same number
  // overwrites an earlier one.
  ForEachPassedInput(c.p, [&](InputRec& in, std::size_t j) {
    if ((in.LongType & kTypeBits) == kTypeSecurityZone) c.p.ZoneNames[in.LongNumber].Name = c.zoneNamesByInput[j].Name;
  });
}

// ---- Section tables -----------------------------------------------------------

// Counts that follow the system type (0 to 4); -1: the type has no count of
// its own.
constexpr std::array<int, 5> kSensorsV65{32, 24, -1, 18, -1};
// Output-module counts for system types 0 to 4, read through ByType by versions 63 to 65.
constexpr std::array<int, 5> kOutputModulesV64{55, 25, 20, 20, 20};
constexpr std::array<int, 5> kOutputModulesV60{37, 18, 5, 14, 14};  // also versions 38 and 40
constexpr std::array<int, 5> kMotorsV60{40, 40, 40, 30, 30};  // also versions 38 and 40

// Sections shared by several tables. Fixed reads a set number of entries, Limit takes the count
// from the named project limit, and ByType takes it from the system type. A third argument
// converts an older record layout into the current one.
constexpr List<OutputRec, OutputRec, kOutputCount> kOutputs{&Project::Outputs, Fixed(251)};
constexpr List<InterfaceRec, InterfaceRec, kInterfaceCount> kInterfaces{&Project::Interfaces,
                                                                    Limit(&Project::MaxInterfaces, 1)};
constexpr List<AudioZoneRec, AudioZoneRec, kAudioZoneCount> kAudioZones{&Project::AudioZones,
                                                                    Limit(&Project::MaxAudioZones)};
constexpr List<NamedItemRec, NamedItemRec, kTransparentCount> kTransparent{&Project::TransparentFunctions, Fixed(25)};
constexpr List<TimedFunctionRec, TimedFunctionRec, kTimedFunctionCount> kTimedFunctions{
    &Project::TimedFunctions, Limit(&Project::MaxTimedFunctions)};
constexpr List<IfThenElseRec, IfThenElseRec, kIfThenElseCount> kIfThenElse{&Project::IfThenElseFunctions,
                                                                       Limit(&Project::MaxIfThenElse)};
constexpr List<FanRec, FanRec, kFanCount> kFans{&Project::FanFunctions, Fixed(10)};
constexpr List<MotorRec, MotorRec, kMotorCount> kMotors{&Project::Motors, Limit(&Project::MaxMotors)};
// Motors in the version-60 layout, counted by system type and converted by FromV60.
constexpr List<MotorRecV60, MotorRec, kMotorCount> kMotorsOld{&Project::Motors, ByType(kMotorsV60), &FromV60};
constexpr List<LocalMoodRec, LocalMoodRec, kLocalMoodCount> kLocalMoods{&Project::LocalMoods,
                                                                    Limit(&Project::MaxLocalMoods)};
// Versions 63 and 64 read exactly 100 local moods, whatever MaxLocalMoods says.
constexpr List<LocalMoodRec, LocalMoodRec, kLocalMoodCount> kLocalMoods100{&Project::LocalMoods, Fixed(100)};
constexpr List<LocalMoodRecV60, LocalMoodRec, kLocalMoodCount> kLocalMoodsOld{&Project::LocalMoods, Fixed(100),
                                                                          &FromV60};
constexpr List<TimedLocalMoodRec, TimedLocalMoodRec, kTimedLocalMoodCount> kTimedLocalMoods{&Project::TimedLocalMoods,
                                                                                        Fixed(10)};
constexpr List<TimedLocalMoodRecV60, TimedLocalMoodRec, kTimedLocalMoodCount> kTimedLocalMoodsOld{
    &Project::TimedLocalMoods, Fixed(10), &FromV60};
constexpr List<GeneralMoodRec, GeneralMoodRec, kGeneralMoodCount> kGeneralMoods{&Project::GeneralMoods, Fixed(20)};
constexpr List<GeneralMoodRecV63, GeneralMoodRec, kGeneralMoodCount> kGeneralMoodsV63{&Project::GeneralMoods,
                                                                                  Fixed(20), &FromV63};
constexpr List<GeneralMoodRecV60, GeneralMoodRec, kGeneralMoodCount> kGeneralMoodsOld{&Project::GeneralMoods,
                                                                                  Fixed(20), &FromV60};
constexpr List<SensorRec, SensorRec, kSensorCount> kSensors{&Project::Sensors, Limit(&Project::MaxSensors)};
// Sensors counted by system type, for versions 60 to 65.
constexpr List<SensorRec, SensorRec, kSensorCount> kSensorsByType{&Project::Sensors, ByType(kSensorsV65)};
constexpr Single<SystemSettingsRec, SystemSettingsRec> kSystemSettings{&Project::SystemSettings};
constexpr Single<ModemSettingsRec, ModemSettingsRec> kModemSettings{&Project::ModemSettings};
constexpr List<ConditionRec, ConditionRec, kConditionCount> kConditions{&Project::Conditions,
                                                                    Limit(&Project::MaxConditions)};
constexpr Single<SettingsBytesRec, SettingsBytesRec> kSettingsBytes{&Project::SettingsBytes};
constexpr List<MessageRec, MessageRec, kMessageCount> kMessages{&Project::Messages, Fixed(10)};
constexpr List<OutputModuleRec, OutputModuleRec, kOutputModuleCount> kOutputModules{&Project::OutputModules,
                                                                                Limit(&Project::MaxOutputModules)};
constexpr List<OutputModuleRec, OutputModuleRec, kOutputModuleCount> kOutputModulesV63{&Project::OutputModules,
                                                                                   ByType(kOutputModulesV64)};
constexpr List<OutputModuleRecV60, OutputModuleRec, kOutputModuleCount> kOutputModulesOld{
    &Project::OutputModules, ByType(kOutputModulesV60), &FromV60};
constexpr List<ProcessFunctionRec, ProcessFunctionRec, kProcessFunctionCount> kProcessFunctions{
    &Project::ProcessFunctions, Fixed(10)};
// Flags stored as bare names are made into full entries by FlagFromName, up to MaxFlags.
constexpr List<NameRec, NamedItemRec, kFlagCount> kFlagsAsNames{&Project::Flags, Limit(&Project::MaxFlags),
                                                             &FlagFromName};
constexpr List<NameRec, NameRec, kZoneNameCount> kZoneNames{&Project::ZoneNames, Fixed(256)};
constexpr List<RoomRec, RoomRec, kRoomCount> kRooms{&Project::Rooms, Fixed(50)};
// Version 64 holds only 15 rooms.
constexpr List<RoomRec, RoomRec, kRoomCount> kRooms15{&Project::Rooms, Fixed(15)};

// Sensor counts by system type for versions 24 to 40.
constexpr std::array<int, 5> kSensorsV40{32, 16, 10, 10, 10};
constexpr List<SensorRec, SensorRec, kSensorCount> kSensorsV40Sections{&Project::Sensors, ByType(kSensorsV40)};
// The version-38 settings layout, also used by versions 26 to 37.
constexpr Single<SystemSettingsRecV38, SystemSettingsRec> kSystemSettingsV38{&Project::SystemSettings, &FromV38};
// A pass works on what has already been read, at its place in the table. It must therefore come
// after every section it relies on.
constexpr nbt::Pass kLongType17To6{&LongType17To6};
constexpr nbt::Pass kNameZonesByInput{&NameZonesByInput};

// Versions 26 to 37: the interface count follows the system type too.
constexpr List<InterfaceRec, InterfaceRec, kInterfaceCount> kInterfacesByType{&Project::Interfaces,
                                                                          ByType({100, 41, 11, 21, 21})};
// These counts differ from kOutputModulesV60 only for system types 3 and 4 (10 against 14).
constexpr List<OutputModuleRecV60, OutputModuleRec, kOutputModuleCount> kOutputModulesV37{
    &Project::OutputModules, ByType({37, 18, 5, 10, 10}), &FromV60};
// Versions 24 to 27 store exactly 30 motors in the version-60 layout.
constexpr List<MotorRecV60, MotorRec, kMotorCount> kMotors30{&Project::Motors, Fixed(30), &FromV60};
constexpr List<TimedFunctionRec, TimedFunctionRec, kTimedFunctionCount> kTimedFunctions20{&Project::TimedFunctions,
                                                                                      Fixed(20)};
constexpr List<IfThenElseRecV26, IfThenElseRec, kIfThenElseCount> kIfThenElseV26{&Project::IfThenElseFunctions,
                                                                             Fixed(10), &FromV26};
constexpr List<ConditionRec, ConditionRec, kConditionCount> kConditions20{&Project::Conditions, Fixed(20)};
// Versions 24 to 26 hold exactly 10 flags, stored as bare names.
constexpr List<NameRec, NamedItemRec, kFlagCount> kFlagsAsNames10{&Project::Flags, Fixed(10), &FlagFromName};
constexpr nbt::Pass kLongFromShort{&LongFromShort};
constexpr Single<SystemSettingsRecV25, SystemSettingsRec> kSystemSettingsV25{&Project::SystemSettings, &FromV25};
// Version-24 interfaces, counted by system type; FromV24 cuts their old input text into two
// labels.
constexpr List<InterfaceRecV24, InterfaceRec, kInterfaceCount> kInterfacesV24{&Project::Interfaces,
                                                                          ByType({100, 41, 11, 21, 21}), &FromV24};
constexpr List<FanRecV24, FanRec, kFanCount> kFansV24{&Project::FanFunctions, Fixed(10), &FromV24};
// Spread sections fill no list of their own: the converter writes fields into several places
// through the context.
constexpr nbt::Spread<SystemSettingsRecV24> kSystemSettingsV24{&FromV24};
constexpr nbt::Spread<SettingsBytesRecV24> kSettingsBytesV24{&Setting2FromV24};

// Each table lists its sections in file order and is read one section after another. An entry out
// of place would shift every later section.
constexpr auto kSectionsV66 = std::make_tuple(kOutputs, kInterfaces, kAudioZones, kTransparent, kTimedFunctions,
                                          kIfThenElse, kFans, kMotors, kLocalMoods, kTimedLocalMoods,
                                          kGeneralMoods, kSensors, kSystemSettings, kModemSettings, kConditions,
                                          kSettingsBytes, kMessages, kOutputModules, kProcessFunctions,
                                          kFlagsAsNames, kZoneNames, kRooms);
// Differs from version 66 only in reading sensors by system type.
constexpr auto kSectionsV65 = std::make_tuple(kOutputs, kInterfaces, kAudioZones, kTransparent, kTimedFunctions,
                                          kIfThenElse, kFans, kMotors, kLocalMoods, kTimedLocalMoods,
                                          kGeneralMoods, kSensorsByType, kSystemSettings, kModemSettings,
                                          kConditions, kSettingsBytes, kMessages, kOutputModules,
                                          kProcessFunctions, kFlagsAsNames, kZoneNames, kRooms);
// Has no rooms. Local moods are fixed at 100, and general moods and output modules are in their
// version-63 forms.
constexpr auto kSectionsV63 = std::make_tuple(kOutputs, kInterfaces, kAudioZones, kTransparent, kTimedFunctions,
                                          kIfThenElse, kFans, kMotors, kLocalMoods100, kTimedLocalMoods,
                                          kGeneralMoodsV63, kSensorsByType, kSystemSettings, kModemSettings,
                                          kConditions, kSettingsBytes, kMessages, kOutputModulesV63,
                                          kProcessFunctions, kFlagsAsNames, kZoneNames);
// Version 64 is the version-63 body followed by 15 rooms.
constexpr auto kSectionsV64 = std::tuple_cat(kSectionsV63, std::make_tuple(kRooms15));
// Motors, moods and output modules are in their version-60 layouts; there are no rooms.
constexpr auto kSectionsV60 = std::make_tuple(kOutputs, kInterfaces, kAudioZones, kTransparent, kTimedFunctions,
                                          kIfThenElse, kFans, kMotorsOld, kLocalMoodsOld, kTimedLocalMoodsOld,
                                          kGeneralMoodsOld, kSensorsByType, kSystemSettings, kModemSettings,
                                          kConditions, kSettingsBytes, kMessages, kOutputModulesOld,
                                          kProcessFunctions, kFlagsAsNames, kZoneNames);

// Has no modem-settings section. Zone names are stored by input position, then the two passes at
// the end renumber long type 17 and give the zones their names.
constexpr auto kSectionsV40 = std::make_tuple(
    kOutputs, kInterfaces, kAudioZones, kTransparent, kTimedFunctions, kIfThenElse, kFans, kMotorsOld,
    kLocalMoodsOld, kTimedLocalMoodsOld, kGeneralMoodsOld, kSensorsV40Sections, kSystemSettings, kConditions,
    kSettingsBytes, kMessages, kOutputModulesOld, kProcessFunctions, kFlagsAsNames, nbt::ZoneNamesByInput{},
    kLongType17To6, kNameZonesByInput);
// Same as version 40 except for the version-38 settings layout.
constexpr auto kSectionsV38 = std::make_tuple(
    kOutputs, kInterfaces, kAudioZones, kTransparent, kTimedFunctions, kIfThenElse, kFans, kMotorsOld,
    kLocalMoodsOld, kTimedLocalMoodsOld, kGeneralMoodsOld, kSensorsV40Sections, kSystemSettingsV38, kConditions,
    kSettingsBytes, kMessages, kOutputModulesOld, kProcessFunctions, kFlagsAsNames, nbt::ZoneNamesByInput{},
    kLongType17To6, kNameZonesByInput);

// Interfaces are counted by system type, output modules use the smaller version-37 counts, and
// there are no zone names. Long type 17 is renumbered at the end.
constexpr auto kSectionsV28 = std::make_tuple(
    kOutputs, kInterfacesByType, kAudioZones, kTransparent, kTimedFunctions, kIfThenElse, kFans, kMotorsOld,
    kLocalMoodsOld, kTimedLocalMoodsOld, kGeneralMoodsOld, kSensorsV40Sections, kSystemSettingsV38, kConditions,
    kSettingsBytes, kMessages, kOutputModulesV37, kProcessFunctions, kFlagsAsNames, kLongType17To6);
// Version 37 is the version-28 body with the zone names by input and their naming pass added at
// the end.
constexpr auto kSectionsV37 =
    std::tuple_cat(kSectionsV28, std::make_tuple(nbt::ZoneNamesByInput{}, kNameZonesByInput));
// Differs from version 28 in holding a fixed 30 motors. Long presses are also derived from short
// ones instead of renumbering type 17.
constexpr auto kSectionsV27 = std::make_tuple(
    kOutputs, kInterfacesByType, kAudioZones, kTransparent, kTimedFunctions, kIfThenElse, kFans, kMotors30,
    kLocalMoodsOld, kTimedLocalMoodsOld, kGeneralMoodsOld, kSensorsV40Sections, kSystemSettingsV38, kConditions,
    kSettingsBytes, kMessages, kOutputModulesV37, kProcessFunctions, kFlagsAsNames, kLongFromShort);
// Timed functions and conditions are fixed at 20 and flags at 10, and if-then-else functions use
// the version-26 layout with its condition-only if-part.
constexpr auto kSectionsV26 = std::make_tuple(
    kOutputs, kInterfacesByType, kAudioZones, kTransparent, kTimedFunctions20, kIfThenElseV26, kFans, kMotors30,
    kLocalMoodsOld, kTimedLocalMoodsOld, kGeneralMoodsOld, kSensorsV40Sections, kSystemSettingsV38,
    kConditions20, kSettingsBytes, kMessages, kOutputModulesV37, kProcessFunctions, kFlagsAsNames10,
    kLongFromShort);

// Same as version 26 except for the version-25 settings layout.
constexpr auto kSectionsV25 = std::make_tuple(
    kOutputs, kInterfacesByType, kAudioZones, kTransparent, kTimedFunctions20, kIfThenElseV26, kFans, kMotors30,
    kLocalMoodsOld, kTimedLocalMoodsOld, kGeneralMoodsOld, kSensorsV40Sections, kSystemSettingsV25,
    kConditions20, kSettingsBytes, kMessages, kOutputModulesV37, kProcessFunctions, kFlagsAsNames10,
    kLongFromShort);
// Interfaces and fans use their version-24 layouts, and the settings come as two Spread records
// that fill fields of SystemSettings.
constexpr auto kSectionsV24 = std::make_tuple(
    kOutputs, kInterfacesV24, kAudioZones, kTransparent, kTimedFunctions20, kIfThenElseV26, kFansV24, kMotors30,
    kLocalMoodsOld, kTimedLocalMoodsOld, kGeneralMoodsOld, kSensorsV40Sections, kSystemSettingsV24,
    kConditions20, kSettingsBytesV24, kMessages, kOutputModulesV37, kProcessFunctions, kFlagsAsNames10,
    kLongFromShort);

// ---- Versions 10 and 11 ------------------------------------------------------------
// Relays and dimmers are stored as name lists from which the output modules
// are rebuilt, eight outputs to a module; the rest of the body is read
// section by section with conversions of its own.

struct TypeCountsV10 {
  // Record counts of versions 10 and 11 for one system type.
  int relays, dimmers, interfaces, audioZones, sensors;
};
// Indexed by system type 0 to 4; Body rejects any other type before indexing.
constexpr TypeCountsV10 kCountsV10[5] = {
    {145, 121, 101, 32, 32}, {73, 41, 41, 16, 16}, {17, 9, 11, 2, 2}, {41, 17, 21, 10, 10}, {41, 17, 21, 10, 10}};

constexpr std::uint8_t kRelayModuleType = 111;
constexpr std::uint8_t kDimmerModuleType = 131;
constexpr std::uint8_t kBuiltInModuleType = 101;  // 101 to 103 on system type 3

// "<module type name> (<first> - <last>)", cut to the name's width.
void NameModule(const CodeTables& codes, OutputModuleRec& module, int type, int group) {
  // For example, group 2 gives the range " (17 - 24)" after the type name. A type with no name in
  // the table leaves only that range.
  const std::string name = codes.ModuleTypeNameAt(type).value_or("") + " (" +
                           std::to_string(8 * group + 1) + " - " + std::to_string(8 * group + 8) + ")";
  module.Name.Assign(Utf8ToCp1252(name));
  module.Type = static_cast<std::uint8_t>(type);
}

// Reads a version-10 or version-11 body step by step into the project. Each step returns false to
// end the chain at its first failure, and the passes that rename and rework entries run only after
// every read step has succeeded.
class ReaderV10 {
 public:
  // Holds only references, so the context, project and reader must outlive the object.
  ReaderV10(const LoadContext& load, ByteReader& in) : load_(load), p_(load.project), in_(in) {}

  bool Body() {
    // A system type outside kCountsV10 marks the reader failed and reads nothing.
    if (p_.SystemType >= std::size(kCountsV10)) {
      in_.Fail();
      return false;
    }
    const TypeCountsV10& n = kCountsV10[p_.SystemType];
    // Each step in the && chain runs only if every earlier one succeeded. Skip reads and drops 25
    // * 54 = 1350 and 25 * 2 = 50 bytes. The closing comma expression runs the two passes and
    // makes Body return true.
    return Relays(n.relays) && Dimmers(n.relays, n.dimmers) && ReadInto(p_.Outputs, 251) &&
           Interfaces(n.interfaces) && Skip(25 * 54) && ReadInto(p_.AudioZones, n.audioZones) &&
           TransparentReferences() && ReadInto(p_.TimedFunctions, 20) && GoFunctions() && Fans() && Motors() &&
           Converted<LocalMoodRecV60>(p_.LocalMoods, 100) && TimedLocalMoods() && GeneralMoods() &&
           Skip(25 * 2) && Sensors(n.sensors) && Settings() && ReadInto(p_.Conditions, 20) && SettingsBytes() &&
           (NameTransparentFunctions(), LongFromShortPass(), true);
  }

  // Only version 11 holds this section. Beeps is not in the old record and is set to 0.
  bool Messages() {
    for (std::size_t i = 0; i < 10; ++i) {
      MessageRecV11 o;
      if (!in_.Read(o)) return false;
      MessageRec& r = p_.Messages[i];
      r.Name = o.Name;
      r.Line1 = o.Line1;
      r.Line2 = o.Line2;
      r.Interface = o.Interface;
      r.Beeps = 0;
    }
    return true;
  }

 private:
  template <typename Rec, std::size_t N>
  bool ReadInto(std::array<Rec, N>& list, int count) {
    // A count past the list length fails the reader through Stop instead of writing out of range.
    for (int i = 0; i < count; ++i)
      if (static_cast<std::size_t>(i) >= N || !in_.Read(list[static_cast<std::size_t>(i)])) return Stop();
    return true;
  }

  template <typename Disk, typename Rec, std::size_t N>
  bool Converted(std::array<Rec, N>& list, int count) {
    // Unlike ReadInto, a count past the list length is cut to the list length here and is not a
    // failure.
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) && i < N; ++i) {
      Disk o;
      if (!in_.Read(o)) return false;
      FromV60(o, list[i]);
    }
    return true;
  }

  // Marks the reader failed, so the loader treats the body as cut short, and returns false to end
  // the chain.
  bool Stop() {
    in_.Fail();
    return false;
  }

  // Reads and drops the bytes one at a time, returning false as soon as one is missing.
  bool Skip(std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
      std::uint8_t b = 0;
      if (!in_.Read(b)) return false;
    }
    return true;
  }

  // Relay k (record k, from 1) is channel (k - 1) mod 8 of module (k - 1) div 8.
  bool Relays(int count) {
    for (int r = 0; r < count; ++r) {
      OutputRec o;
      if (!in_.Read(o)) return false;
      const std::string name(TrimBlanks(o.Name.View()));
      // Every record is read, but record 0 and blank-named relays fill no channel and name no
      // module.
      if (r == 0 || name.empty()) continue;
      // For example, record 9 goes to module 1, channel 0, and record 16 to module 1, channel 7.
      const int m = (r - 1) / 8;
      OutputModuleRec& module = p_.OutputModules[static_cast<std::size_t>(m)];
      ChannelRec& c = module.Channels[static_cast<std::size_t>((r - 1) % 8)];
      c.Name.Assign(name);
      c.Kind = KindFromLetter(static_cast<std::uint8_t>(o.Kind.bytes[0]));
      c.Power = o.Extra;
      module.Address = static_cast<std::uint8_t>(m);
      // On system type 3 the first three modules take types 101, 102 and 103 and that type's name
      // alone, with no range. Every other module is named as a relay module with its range.
      if (p_.SystemType == 3 && m < 3) {
        module.Name.Assign(Utf8ToCp1252(load_.codes.ModuleTypeNameAt(kBuiltInModuleType + m).value_or("")));
        module.Type = static_cast<std::uint8_t>(kBuiltInModuleType + m);
      } else {
        NameModule(load_.codes, module, kRelayModuleType, m);
      }
    }
    return true;
  }

  // Dimmer modules follow the relay modules.
  bool Dimmers(int relays, int count) {
    // For example, with 145 relay records (system type 0), records 1 to 144 fill modules 0 to 17,
    // so the dimmers start at module 18.
    const int first = (relays - 1) / 8;
    for (int r = 0; r < count; ++r) {
      DimmerRecV10 o;
      if (!in_.Read(o)) return false;
      const std::string name(TrimBlanks(o.Name.View()));
      if (r == 0 || name.empty()) continue;
      const int d = (r - 1) / 8;
      OutputModuleRec& module = p_.OutputModules[static_cast<std::size_t>(first + d)];
      ChannelRec& c = module.Channels[static_cast<std::size_t>((r - 1) % 8)];
      c.Name.Assign(name);
      c.Kind = KindFromLetter(o.Kind);
      c.Power = o.Power;
      c.DimTime = o.DimTime;
      // The address counts from 0 again among the dimmer modules instead of carrying on after the
      // relays.
      module.Address = static_cast<std::uint8_t>(d);
      NameModule(load_.codes, module, kDimmerModuleType, d);
    }
    return true;
  }

  // Conditions on inputs have no place here any more: the user is told once.
  bool Interfaces(int count) {
    bool conditions = false;
    for (int r = 0; r < count; ++r) {
      InterfaceRecV10 o;
      if (!in_.Read(o)) return false;
      if (static_cast<std::size_t>(r) >= p_.Interfaces.size()) continue;  // read and dropped
      InterfaceRec& i = p_.Interfaces[static_cast<std::size_t>(r)];
      i.Name = o.Name;
      i.Type = o.Type;
      i.Option1 = o.Option1;
      i.Option2 = o.Option2;
      for (std::size_t j = 0; j < o.Inputs.size(); ++j) {
        const InputRecV10& oi = o.Inputs[j];
        InputRec& in = i.Inputs[j];
        // The transparent function was type 3; a byte with flag bits is left.
        in.ShortType = oi.ShortType == kOldTransparentType ? kTypeTransparent : oi.ShortType;
        in.ShortNumber = oi.ShortNumber;
        in.LongType = oi.LongType == kOldTransparentType ? kTypeTransparent : oi.LongType;
        in.LongNumber = oi.LongNumber;
        in.Name = oi.Name;
        in.Label1 = oi.Label1;
        in.Label2 = oi.Label2;
        if (oi.Condition != 0) conditions = true;
      }
    }
    // The box is shown once, after all interfaces are read, however many inputs held a condition.
    if (conditions)
      load_.texts.Ui().MsgBox("Please check your function, Conditions must be handled by IfElse Functions");
    return true;
  }

  // Transparent functions are stored as their references; names come later.
  bool TransparentReferences() {
    // Only the two parameters are read, for every entry of the list; names are filled in later by
    // NameTransparentFunctions.
    for (NamedItemRec& t : p_.TransparentFunctions)
      if (!in_.Read(t.Param1) || !in_.Read(t.Param2)) return false;
    return true;
  }

  // GO functions become if-then-else functions without a condition, as far
  // as the limit allows.
  bool GoFunctions() {
    bool named = false;
    // All 20 records are read to keep the file position, but only those below both MaxIfThenElse
    // and the list size are kept. The message below is shown for any named record, whether it was
    // kept or not.
    for (int g = 0; g < 20; ++g) {
      GoFunctionRecV10 o;
      if (!in_.Read(o)) return false;
      if (g < p_.MaxIfThenElse && static_cast<std::size_t>(g) < p_.IfThenElseFunctions.size()) {
        IfThenElseRec& r = p_.IfThenElseFunctions[static_cast<std::size_t>(g)];
        r.Name = o.Name;
        // The if-part of the kept entry is not set here.
        r.ThenType = o.FunctionType;
        r.ThenNumber = o.FunctionNumber;
        r.ThenLevel = o.Level;
      }
      if (!(o.Name == p_.EmptyName)) named = true;
    }
    if (named)
      load_.texts.Ui().MsgBox("Please check your functions! Some GO fucntions will be lost or converted to IfElse Functions");
    return true;
  }

  bool Fans() {
    for (FanRec& r : p_.FanFunctions) {
      FanRecV10 o;
      if (!in_.Read(o)) return false;
      // The old record is five plain bytes followed by the name.
      r.FunctionType = o.Bytes[0];
      r.FunctionNumber = o.Bytes[1];
      r.Level = o.Bytes[2];
      r.LightRelay = o.Bytes[3];
      r.Time = o.Bytes[4];
      r.Name = o.Name;  // Mode keeps its value
    }
    return true;
  }

  bool Motors() {
    // These versions store exactly 30 motors.
    for (std::size_t i = 0; i < 30; ++i) {
      MotorRecV10 o;
      if (!in_.Read(o)) return false;
      MotorRec& r = p_.Motors[i];
      r.RelayNumber = o.RelayNumber;
      r.MotorNumber = o.MotorNumber;
      r.Time = o.Time;
      r.Name = o.Name;
      r.Extra = 0;
    }
    return true;
  }

  bool TimedLocalMoods() {
    for (TimedLocalMoodRec& r : p_.TimedLocalMoods) {
      TimedLocalMoodRecV10 o;
      if (!in_.Read(o)) return false;
      r.Extra = o.Extra;
      // Each member is rebuilt from its four old fields.
      for (std::size_t k = 0; k < o.Members.size(); ++k)
        r.Members[k] = {o.Members[k].FunctionType, o.Members[k].FunctionNumber, o.Members[k].Level,
                        o.Members[k].Value};
      r.Name = o.Name;
      r.Room = 0;
      r.OutputKind = kMoodOutputKind;
    }
    return true;
  }

  bool GeneralMoods() {
    for (GeneralMoodRec& r : p_.GeneralMoods) {
      GeneralMoodRecV10 o;
      if (!in_.Read(o)) return false;
      FromV10(o, r);
    }
    return true;
  }

  bool Sensors(int count) {
    for (int i = 0; i < count; ++i) {
      // A count greater than the sensor list fails the reader before anything past the list is
      // read.
      if (static_cast<std::size_t>(i) >= p_.Sensors.size()) return Stop();
      SensorRecV10 o;
      if (!in_.Read(o)) return false;
      SensorRec& r = p_.Sensors[static_cast<std::size_t>(i)];
      r.Kind = o.Bytes[0];
      for (std::size_t k = 0; k < 4; ++k) r.Data[k] = o.Bytes[k + 1];
      // The old record holds four data bytes, so the fifth is set to 0.
      r.Data[4] = 0;
      r.Name = o.Name;
    }
    return true;
  }

  // The baud rate and language come from the settings file.
  bool Settings() {
    SystemSettingsRecV10 o;
    if (!in_.Read(o)) return false;
    SystemSettingsRec& r = p_.SystemSettings;
    r.Baudrate = load_.settings.IniBaudrate;
    r.LanguageOffset = load_.settings.IniLanguage;
    r.Setting5 = o.Setting5;
    r.Setting6 = o.Setting6;
    r.Setting1 = o.Setting1;
    r.WorkdayFlags = o.WorkdayFlags;
    r.SettingArray1 = o.SettingArray1;
    r.SettingArray2 = o.SettingArray2;
    // Only the value 1 moves general moods; any other value leaves the inputs as read.
    if (o.GeneralMoodsOnLongPress == 1) GeneralMoodsOnLongPress();
    return true;
  }

  // A general mood on a short press moves to the long press of its input.
  void GeneralMoodsOnLongPress() {
    // Walks every interface, not only the first 99 that the passes visit.
    for (InterfaceRec& i : p_.Interfaces)
      for (InputRec& in : i.Inputs)
        if ((in.ShortType & kTypeBits) == 10) {
          // Keeps the flag bits and sets type 10. For example, short byte 0x4A becomes long 0x4A,
          // and the short byte becomes 0x40 with number 0.
          in.LongType = static_cast<std::uint8_t>((in.ShortType & 0xCA) | 0x0A);
          in.LongNumber = in.ShortNumber;
          in.ShortType = in.ShortType & kFlagBits;
          in.ShortNumber = 0;
        }
  }

  bool SettingsBytes() {
    SettingsBytesRecV24 o;
    if (!in_.Read(o)) return false;
    p_.SystemSettings.Setting2 = o.Setting2;
    return true;
  }

  // A transparent function is named after the function it refers to.
  void NameTransparentFunctions() {
    // Runs after all lists are read because the name comes from the function the entry refers to
    // in the project. Entries whose Param1 is 0 keep their name.
    for (NamedItemRec& t : p_.TransparentFunctions)
      if (t.Param1 != 0)
        t.Name.Assign(GetFunctionNameCp1252(p_, load_.codes, load_.texts, t.Param1, t.Param2));
  }

  void LongFromShortPass() {
    // Puts the reader into a section context so that the table pass LongFromShort can be reused.
    nbt::ReadContext c{p_, in_};
    LongFromShort(c);
  }

  const LoadContext& load_;
  Project& p_;
  ByteReader& in_;
};

// Reads one section table into the project; versions 25 to 66 all go through here.
template <typename Sections>
void Read(Project& project, ByteReader& in, const Sections& sections) {
  nbt::ReadContext c{project, in};
  nbt::ReadSections(c, sections);
}

}  // namespace

// Each version maps to its own section table.
void ReadNbtV66(Project& p, ByteReader& in) { Read(p, in, kSectionsV66); }
void ReadNbtV65(Project& p, ByteReader& in) { Read(p, in, kSectionsV65); }
void ReadNbtV64(Project& p, ByteReader& in) { Read(p, in, kSectionsV64); }
void ReadNbtV63(Project& p, ByteReader& in) { Read(p, in, kSectionsV63); }
void ReadNbtV60(Project& p, ByteReader& in) { Read(p, in, kSectionsV60); }
void ReadNbtV40(Project& p, ByteReader& in) { Read(p, in, kSectionsV40); }
void ReadNbtV38(Project& p, ByteReader& in) { Read(p, in, kSectionsV38); }
void ReadNbtV37(Project& p, ByteReader& in) { Read(p, in, kSectionsV37); }
void ReadNbtV28(Project& p, ByteReader& in) { Read(p, in, kSectionsV28); }
void ReadNbtV27(Project& p, ByteReader& in) { Read(p, in, kSectionsV27); }
void ReadNbtV26(Project& p, ByteReader& in) { Read(p, in, kSectionsV26); }
void ReadNbtV25(Project& p, ByteReader& in) { Read(p, in, kSectionsV25); }

// Body's result is not used here; the loader judges the outcome from the reader's state.
void ReadNbtV10(const LoadContext& load, ByteReader& in) { ReaderV10(load, in).Body(); }

void ReadNbtV11(const LoadContext& load, ByteReader& in) {
  ReaderV10 reader(load, in);
  // The ten messages follow the rest of the body and are read only if all of it succeeded.
  if (reader.Body()) reader.Messages();
}

void ReadNbtV24(const LoadContext& load, ByteReader& in) {
  nbt::ReadContext c{load.project, in};
  // Version 24 stores no baud rate or language, so the settings-file values are put in the context
  // for FromV24 before any section runs.
  c.iniBaudrate = load.settings.IniBaudrate;
  c.iniLanguage = load.settings.IniLanguage;
  nbt::ReadSections(c, kSectionsV24);
}

}  // namespace vendolar
