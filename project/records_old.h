/*
 * Describes the packed record layouts of older project file versions, so each can be read field by
 * field from the file. Each struct mirrors a current record from records.h with fields missing,
 * narrower, extra or in another order. A VENDOLAR_NBT_LAYOUT line then lists its members, and a
 * static_assert pins the packed byte count that follows from them. Structs nest:
 * OutputModuleRecV60 holds eight ChannelRecV60, InterfaceRecV24 and InterfaceRecV10 hold eight
 * inputs of their own version, and the mood layouts reuse the current MoodMemberRec. Changing a
 * field's width or a layout's member order changes the asserted size and the offset of every field
 * listed after it.
 */
#pragma once
// Record layouts of older project files. Each bears the name of the current
// record followed by V and the newest file version that still stores it;
// the readers convert them into the current records (project/loader_old.cpp).
#include <array>
#include <cstdint>
#include <tuple>

#include "project/byte_reader.h"
#include "project/project.h"

namespace vendolar {

// MotorRec without Extra.
struct MotorRecV60 {
  std::uint8_t RelayNumber = 0;
  std::uint8_t MotorNumber = 0;
  // Two bytes here, as in the current MotorRec; MotorRecV10 stores Time in one byte.
  std::int16_t Time = 0;
  FixedText<50> Name;
};

// LocalMoodRec without Room and OutputKind.
struct LocalMoodRecV60 {
  // Ten three-byte members give 30 bytes; with Extra and the 50-byte Name the record is the 81
  // bytes asserted below.
  std::array<MoodMemberRec, 10> Members{};
  std::uint8_t Extra = 0;
  FixedText<50> Name;
};

// TimedLocalMoodRec without Room and OutputKind.
struct TimedLocalMoodRecV60 {
  std::uint8_t Extra = 0;
  // Members are the current five-byte TimedMoodMemberRec, whose Value is 16-bit, so 1 + 50 + 50 =
  // 101 bytes; the V10 form uses four-byte members.
  std::array<TimedMoodMemberRec, 10> Members{};
  FixedText<50> Name;
};

// Relay levels 0 to 176 only; no Room, no OutputKind.
struct GeneralMoodRecV60 {
  // 177 relay levels against 241 in GeneralMoodRec; 177 + 121 + 6 * 3 + 50 = 366 bytes.
  std::array<std::uint8_t, 177> RelayLevels{};
  std::array<std::uint8_t, 121> DimmerLevels{};
  std::array<MoodMemberRec, 6> Members{};
  FixedText<50> Name;
};

// Relay levels 0 to 184 and two bytes that carry nothing we use.
struct GeneralMoodRecV63 {
  // 185 relay levels; with the two Unused bytes after Name the record is 185 + 121 + 18 + 50 + 2 =
  // 376 bytes.
  std::array<std::uint8_t, 185> RelayLevels{};
  std::array<std::uint8_t, 121> DimmerLevels{};
  std::array<MoodMemberRec, 6> Members{};
  FixedText<50> Name;
  // Listed last in the layout, so reading it keeps the next record at the right offset.
  std::array<std::uint8_t, 2> Unused{};
};

// The output kind as a letter; no Room, no Extra.
struct ChannelRecV60 {
  FixedText<50> Name;
  std::uint8_t Kind = 0;  // 'L' light, 'S' device, anything else none
  std::int16_t Power = 0;
  std::uint8_t DimTime = 0;
};

// An OutputModuleRec whose channels use the older ChannelRecV60: 50 + 1 + 1 + 8 * 54 = 484 bytes.
struct OutputModuleRecV60 {
  FixedText<50> Name;
  std::uint8_t Type = 0;
  std::uint8_t Address = 0;
  std::array<ChannelRecV60, 8> Channels{};
};

// SystemSettingsRec without Setting12 to Setting17.
struct SystemSettingsRecV38 {
  std::int32_t Baudrate = 0;
  FixedText<50> Text1, Text2, Text3, Text4, Text5, Text6;
  std::int32_t LanguageOffset = 0;
  std::uint8_t Setting1 = 0;
  std::uint8_t Setting2 = 0;
  std::array<std::uint8_t, 7> WorkdayFlags{};
  std::uint8_t Setting3 = 0, Setting4 = 0, Setting5 = 0, Setting6 = 0;
  std::uint8_t Setting7 = 0, Setting8 = 0, Setting9 = 0;
  std::array<std::uint8_t, 7> SettingArray1{};
  std::array<std::uint8_t, 7> SettingArray2{};
  // Ends after Setting11: 4 + 6 * 50 + 4 + 32 bytes of settings = 340 bytes.
  std::uint8_t Setting10 = 0, Setting11 = 0;
};

// IfThenElseRec without IfType: the condition is always a condition (60).
struct IfThenElseRecV26 {
  FixedText<50> Name;
  // Only the condition number is stored; 50 + 7 = 57 bytes.
  std::uint8_t IfNumber = 0;
  std::uint8_t ThenType = 0, ThenNumber = 0, ThenLevel = 0;
  std::uint8_t ElseType = 0, ElseNumber = 0, ElseLevel = 0;
};

// SystemSettingsRec up to SettingArray2.
struct SystemSettingsRecV25 {
  std::int32_t Baudrate = 0;
  FixedText<50> Text1, Text2, Text3, Text4, Text5, Text6;
  std::int32_t LanguageOffset = 0;
  std::uint8_t Setting1 = 0;
  std::uint8_t Setting2 = 0;
  std::array<std::uint8_t, 7> WorkdayFlags{};
  std::uint8_t Setting3 = 0, Setting4 = 0, Setting5 = 0, Setting6 = 0;
  std::uint8_t Setting7 = 0, Setting8 = 0, Setting9 = 0;
  std::array<std::uint8_t, 7> SettingArray1{};
  // The last field of this version, which makes it two bytes shorter than SystemSettingsRecV38:
  // 338 bytes.
  std::array<std::uint8_t, 7> SettingArray2{};
};

// A block of single settings without texts, baud rate or language.
struct SystemSettingsRecV24 {
  std::array<std::uint8_t, 7> WorkdayFlags{};
  // Six bytes between WorkdayFlags and Setting6 that map to no current field.
  std::array<std::uint8_t, 6> Unused{};
  // Setting6 precedes Setting5 here, and the layout below lists them in this same order.
  std::uint8_t Setting6 = 0;
  std::uint8_t Setting5 = 0;
  std::array<std::uint8_t, 7> SettingArray1{};
  std::array<std::uint8_t, 7> SettingArray2{};
  // Setting1 is the last byte: 7 + 6 + 1 + 1 + 7 + 7 + 1 = 30 bytes.
  std::uint8_t Setting1 = 0;
};

// Stored where later files keep SettingsBytes; only its last byte is used.
struct SettingsBytesRecV24 {
  // Thirteen skipped bytes before Setting2, 14 bytes in all, where SettingsBytesRec holds four.
  std::array<std::uint8_t, 13> Unused{};
  std::uint8_t Setting2 = 0;
};

// An input with one 50-character text in place of the two labels.
struct InputRecV24 {
  std::uint8_t ShortType = 0;
  std::uint8_t ShortNumber = 0;
  std::uint8_t LongType = 0;
  std::uint8_t LongNumber = 0;
  FixedText<50> Name;
  // One 50-byte text where InputRec has two 7-byte labels, so an input is 4 + 50 + 50 = 104 bytes.
  FixedText<50> Text;
};

// Same header as InterfaceRec, but eight 104-byte V24 inputs: 53 + 832 = 885 bytes.
struct InterfaceRecV24 {
  FixedText<50> Name;
  std::uint8_t Type = 0;
  std::uint8_t Option1 = 0;
  std::uint8_t Option2 = 0;
  std::array<InputRecV24, 8> Inputs{};
};

// FanRec without Mode.
struct FanRecV24 {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  std::uint8_t LightRelay = 0;
  std::int16_t Time = 0;
  // The record ends at Name, so 4 + 2 + 50 = 56 bytes.
  FixedText<50> Name;
};

// Member lists of the V60 to V24 layouts; each names every field of its struct in declaration
// order, so the sizes asserted below are the sums of those fields.
VENDOLAR_NBT_LAYOUT(MotorRecV60, &MotorRecV60::RelayNumber, &MotorRecV60::MotorNumber, &MotorRecV60::Time,
                        &MotorRecV60::Name);
VENDOLAR_NBT_LAYOUT(LocalMoodRecV60, &LocalMoodRecV60::Members, &LocalMoodRecV60::Extra, &LocalMoodRecV60::Name);
VENDOLAR_NBT_LAYOUT(TimedLocalMoodRecV60, &TimedLocalMoodRecV60::Extra, &TimedLocalMoodRecV60::Members,
                        &TimedLocalMoodRecV60::Name);
VENDOLAR_NBT_LAYOUT(GeneralMoodRecV60, &GeneralMoodRecV60::RelayLevels, &GeneralMoodRecV60::DimmerLevels,
                        &GeneralMoodRecV60::Members, &GeneralMoodRecV60::Name);
VENDOLAR_NBT_LAYOUT(GeneralMoodRecV63, &GeneralMoodRecV63::RelayLevels, &GeneralMoodRecV63::DimmerLevels,
                        &GeneralMoodRecV63::Members, &GeneralMoodRecV63::Name, &GeneralMoodRecV63::Unused);
VENDOLAR_NBT_LAYOUT(ChannelRecV60, &ChannelRecV60::Name, &ChannelRecV60::Kind, &ChannelRecV60::Power,
                        &ChannelRecV60::DimTime);
VENDOLAR_NBT_LAYOUT(OutputModuleRecV60, &OutputModuleRecV60::Name, &OutputModuleRecV60::Type,
                        &OutputModuleRecV60::Address, &OutputModuleRecV60::Channels);
VENDOLAR_NBT_LAYOUT(SystemSettingsRecV38, &SystemSettingsRecV38::Baudrate, &SystemSettingsRecV38::Text1,
                        &SystemSettingsRecV38::Text2, &SystemSettingsRecV38::Text3, &SystemSettingsRecV38::Text4,
                        &SystemSettingsRecV38::Text5, &SystemSettingsRecV38::Text6,
                        &SystemSettingsRecV38::LanguageOffset, &SystemSettingsRecV38::Setting1,
                        &SystemSettingsRecV38::Setting2, &SystemSettingsRecV38::WorkdayFlags,
                        &SystemSettingsRecV38::Setting3, &SystemSettingsRecV38::Setting4,
                        &SystemSettingsRecV38::Setting5, &SystemSettingsRecV38::Setting6,
                        &SystemSettingsRecV38::Setting7, &SystemSettingsRecV38::Setting8,
                        &SystemSettingsRecV38::Setting9, &SystemSettingsRecV38::SettingArray1,
                        &SystemSettingsRecV38::SettingArray2, &SystemSettingsRecV38::Setting10,
                        &SystemSettingsRecV38::Setting11);

VENDOLAR_NBT_LAYOUT(IfThenElseRecV26, &IfThenElseRecV26::Name, &IfThenElseRecV26::IfNumber,
                        &IfThenElseRecV26::ThenType, &IfThenElseRecV26::ThenNumber, &IfThenElseRecV26::ThenLevel,
                        &IfThenElseRecV26::ElseType, &IfThenElseRecV26::ElseNumber, &IfThenElseRecV26::ElseLevel);

VENDOLAR_NBT_LAYOUT(SystemSettingsRecV25, &SystemSettingsRecV25::Baudrate, &SystemSettingsRecV25::Text1,
                        &SystemSettingsRecV25::Text2, &SystemSettingsRecV25::Text3, &SystemSettingsRecV25::Text4,
                        &SystemSettingsRecV25::Text5, &SystemSettingsRecV25::Text6,
                        &SystemSettingsRecV25::LanguageOffset, &SystemSettingsRecV25::Setting1,
                        &SystemSettingsRecV25::Setting2, &SystemSettingsRecV25::WorkdayFlags,
                        &SystemSettingsRecV25::Setting3, &SystemSettingsRecV25::Setting4,
                        &SystemSettingsRecV25::Setting5, &SystemSettingsRecV25::Setting6,
                        &SystemSettingsRecV25::Setting7, &SystemSettingsRecV25::Setting8,
                        &SystemSettingsRecV25::Setting9, &SystemSettingsRecV25::SettingArray1,
                        &SystemSettingsRecV25::SettingArray2);
VENDOLAR_NBT_LAYOUT(SystemSettingsRecV24, &SystemSettingsRecV24::WorkdayFlags, &SystemSettingsRecV24::Unused,
                        &SystemSettingsRecV24::Setting6, &SystemSettingsRecV24::Setting5,
                        &SystemSettingsRecV24::SettingArray1, &SystemSettingsRecV24::SettingArray2,
                        &SystemSettingsRecV24::Setting1);
VENDOLAR_NBT_LAYOUT(SettingsBytesRecV24, &SettingsBytesRecV24::Unused, &SettingsBytesRecV24::Setting2);
VENDOLAR_NBT_LAYOUT(InputRecV24, &InputRecV24::ShortType, &InputRecV24::ShortNumber, &InputRecV24::LongType,
                        &InputRecV24::LongNumber, &InputRecV24::Name, &InputRecV24::Text);
VENDOLAR_NBT_LAYOUT(InterfaceRecV24, &InterfaceRecV24::Name, &InterfaceRecV24::Type, &InterfaceRecV24::Option1,
                        &InterfaceRecV24::Option2, &InterfaceRecV24::Inputs);
VENDOLAR_NBT_LAYOUT(FanRecV24, &FanRecV24::FunctionType, &FanRecV24::FunctionNumber, &FanRecV24::Level,
                        &FanRecV24::LightRelay, &FanRecV24::Time, &FanRecV24::Name);


// Sizes are field widths summed with no padding; for example MotorRecV60 is 1 + 1 + 2 + 50 = 54. A
// failing assert means a field width or a layout list no longer matches the byte count of the
// stored record.
static_assert(PackedSize<MotorRecV60>() == 54);
static_assert(PackedSize<LocalMoodRecV60>() == 81);
static_assert(PackedSize<TimedLocalMoodRecV60>() == 101);
static_assert(PackedSize<GeneralMoodRecV60>() == 366);
static_assert(PackedSize<GeneralMoodRecV63>() == 376);
static_assert(PackedSize<ChannelRecV60>() == 54);
static_assert(PackedSize<OutputModuleRecV60>() == 484);
static_assert(PackedSize<SystemSettingsRecV38>() == 340);
static_assert(PackedSize<IfThenElseRecV26>() == 57);
static_assert(PackedSize<SystemSettingsRecV25>() == 338);
static_assert(PackedSize<SystemSettingsRecV24>() == 30);
static_assert(PackedSize<SettingsBytesRecV24>() == 14);
static_assert(PackedSize<InputRecV24>() == 104);
static_assert(PackedSize<InterfaceRecV24>() == 885);
static_assert(PackedSize<FanRecV24>() == 56);

}  // namespace vendolar

namespace vendolar {

// ---- Layouts of versions 10 and 11 ---------------------------------------------

struct DimmerRecV10 {
  // Same 54-byte shape as ChannelRecV60: name, kind letter, 16-bit power and dim time.
  FixedText<50> Name;
  std::uint8_t Kind = 0;  // kind letter
  std::int16_t Power = 0;
  std::uint8_t DimTime = 0;
};

// An input with a condition byte that the current model has no place for.
struct InputRecV10 {
  std::uint8_t ShortType = 0;
  std::uint8_t ShortNumber = 0;
  std::uint8_t LongType = 0;
  std::uint8_t LongNumber = 0;
  std::uint8_t Condition = 0;  // 0: none
  // With the extra Condition byte each input is 69 bytes, one more than the 4 + 50 + 7 + 7 = 68 of
  // InputRec.
  FixedText<50> Name;
  FixedText<7> Label1;
  FixedText<7> Label2;
};

// Eight 69-byte V10 inputs after the 53-byte header: 605 bytes.
struct InterfaceRecV10 {
  FixedText<50> Name;
  std::uint8_t Type = 0;
  std::uint8_t Option1 = 0;
  std::uint8_t Option2 = 0;
  std::array<InputRecV10, 8> Inputs{};
};

// Five bytes of content and a name: a fan, a sensor, or (four bytes used) a
// motor differs only in what the bytes mean.
struct FanRecV10 {
  // The bytes are stored raw; SensorRecV10 is this same 55-byte record under another name.
  std::array<std::uint8_t, 5> Bytes{};
  FixedText<50> Name;
};
using SensorRecV10 = FanRecV10;

// Three bytes and a 50-byte name, 53 bytes; TimedFunctionRec starts with the same three fields but
// adds a 16-bit Time before Name.
struct GoFunctionRecV10 {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  FixedText<50> Name;
};

struct MotorRecV10 {
  std::uint8_t RelayNumber = 0;
  std::uint8_t MotorNumber = 0;
  // One byte, where MotorRecV60 and MotorRec hold a 16-bit Time; 1 + 1 + 1 + 50 = 53 bytes.
  std::uint8_t Time = 0;
  FixedText<50> Name;
};

struct TimedMoodMemberRecV10 {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  // One byte, where TimedMoodMemberRec holds a 16-bit Value, so members are 4 bytes and the mood
  // is 1 + 40 + 50 = 91 bytes.
  std::uint8_t Value = 0;
};

struct TimedLocalMoodRecV10 {
  std::uint8_t Extra = 0;
  std::array<TimedMoodMemberRecV10, 10> Members{};
  FixedText<50> Name;
};

struct GeneralMoodRecV10 {
  // 145 relay levels, fewer than the 177 of V60 and the 241 of GeneralMoodRec; 334 bytes in all.
  std::array<std::uint8_t, 145> RelayLevels{};
  std::array<std::uint8_t, 121> DimmerLevels{};
  std::array<MoodMemberRec, 6> Members{};
  FixedText<50> Name;
};

struct SystemSettingsRecV10 {
  std::array<std::uint8_t, 7> WorkdayFlags{};
  // These four bytes, and Unused2 between Setting5 and Setting6, map to no current field.
  std::array<std::uint8_t, 4> Unused1{};
  std::uint8_t Setting5 = 0;
  std::uint8_t Unused2 = 0;
  std::uint8_t Setting6 = 0;
  std::array<std::uint8_t, 7> SettingArray1{};
  std::array<std::uint8_t, 7> SettingArray2{};
  std::uint8_t GeneralMoodsOnLongPress = 0;  // 1: move general moods to the long press
  // Setting1 is last, as in SystemSettingsRecV24; both records are 30 bytes.
  std::uint8_t Setting1 = 0;
};

// MessageRec without Beeps.
struct MessageRecV11 {
  FixedText<50> Name;
  FixedText<16> Line1;
  FixedText<16> Line2;
  // Ends at Interface: 50 + 16 + 16 + 1 = 83 bytes, one short of MessageRec.
  std::uint8_t Interface = 0;
};

// Member lists of the V10 and V11 layouts, each naming every field of its struct in declaration
// order.
VENDOLAR_NBT_LAYOUT(DimmerRecV10, &DimmerRecV10::Name, &DimmerRecV10::Kind, &DimmerRecV10::Power,
                        &DimmerRecV10::DimTime);
VENDOLAR_NBT_LAYOUT(InputRecV10, &InputRecV10::ShortType, &InputRecV10::ShortNumber, &InputRecV10::LongType,
                        &InputRecV10::LongNumber, &InputRecV10::Condition, &InputRecV10::Name, &InputRecV10::Label1,
                        &InputRecV10::Label2);
VENDOLAR_NBT_LAYOUT(InterfaceRecV10, &InterfaceRecV10::Name, &InterfaceRecV10::Type, &InterfaceRecV10::Option1,
                        &InterfaceRecV10::Option2, &InterfaceRecV10::Inputs);
VENDOLAR_NBT_LAYOUT(FanRecV10, &FanRecV10::Bytes, &FanRecV10::Name);
VENDOLAR_NBT_LAYOUT(GoFunctionRecV10, &GoFunctionRecV10::FunctionType, &GoFunctionRecV10::FunctionNumber,
                        &GoFunctionRecV10::Level, &GoFunctionRecV10::Name);
VENDOLAR_NBT_LAYOUT(MotorRecV10, &MotorRecV10::RelayNumber, &MotorRecV10::MotorNumber, &MotorRecV10::Time,
                        &MotorRecV10::Name);
VENDOLAR_NBT_LAYOUT(TimedMoodMemberRecV10, &TimedMoodMemberRecV10::FunctionType,
                        &TimedMoodMemberRecV10::FunctionNumber, &TimedMoodMemberRecV10::Level,
                        &TimedMoodMemberRecV10::Value);
VENDOLAR_NBT_LAYOUT(TimedLocalMoodRecV10, &TimedLocalMoodRecV10::Extra, &TimedLocalMoodRecV10::Members,
                        &TimedLocalMoodRecV10::Name);
VENDOLAR_NBT_LAYOUT(GeneralMoodRecV10, &GeneralMoodRecV10::RelayLevels, &GeneralMoodRecV10::DimmerLevels,
                        &GeneralMoodRecV10::Members, &GeneralMoodRecV10::Name);
VENDOLAR_NBT_LAYOUT(SystemSettingsRecV10, &SystemSettingsRecV10::WorkdayFlags, &SystemSettingsRecV10::Unused1,
                        &SystemSettingsRecV10::Setting5, &SystemSettingsRecV10::Unused2,
                        &SystemSettingsRecV10::Setting6, &SystemSettingsRecV10::SettingArray1,
                        &SystemSettingsRecV10::SettingArray2, &SystemSettingsRecV10::GeneralMoodsOnLongPress,
                        &SystemSettingsRecV10::Setting1);
VENDOLAR_NBT_LAYOUT(MessageRecV11, &MessageRecV11::Name, &MessageRecV11::Line1, &MessageRecV11::Line2,
                        &MessageRecV11::Interface);


// Same size check for the oldest layouts; for example GeneralMoodRecV10 is 145 + 121 + 6 * 3 + 50
// = 334 bytes.
static_assert(PackedSize<DimmerRecV10>() == 54);
static_assert(PackedSize<InputRecV10>() == 69);
static_assert(PackedSize<InterfaceRecV10>() == 605);
static_assert(PackedSize<FanRecV10>() == 55);
static_assert(PackedSize<GoFunctionRecV10>() == 53);
static_assert(PackedSize<MotorRecV10>() == 53);
static_assert(PackedSize<TimedLocalMoodRecV10>() == 91);
static_assert(PackedSize<GeneralMoodRecV10>() == 334);
static_assert(PackedSize<SystemSettingsRecV10>() == 30);
static_assert(PackedSize<MessageRecV11>() == 83);

}  // namespace vendolar
