#pragma once
// The records of the installation project. Field order and widths follow the
// project file's packed layout; text fields are fixed-width Windows-1252.
#include <array>
#include <cstdint>

#include "project/fixed_text.h"

namespace vendolar {

// An output of the installation.
struct OutputRec {
  FixedText<50> Name;
  FixedText<1> Kind;       // not used here
  std::int16_t Extra = 0;  // not used here
  friend bool operator==(const OutputRec&, const OutputRec&) = default;
};

// One input (key) of an interface.
struct InputRec {
  // bits 0-5: function type of a short press; bit 6: the input exists on
  // this interface type; bit 7: copy of bit 0 of the interface's Option1.
  std::uint8_t ShortType = 0;
  std::uint8_t ShortNumber = 0;
  std::uint8_t LongType = 0;
  std::uint8_t LongNumber = 0;
  FixedText<50> Name;
  FixedText<7> Label1;
  FixedText<7> Label2;
  friend bool operator==(const InputRec&, const InputRec&) = default;
};

// An interface on the bus with its eight inputs.
struct InterfaceRec {
  FixedText<50> Name;
  std::uint8_t Type = 0;     // interface type 1..29; 0 = none
  std::uint8_t Option1 = 0;  // bit 0 copied into bit 7 of every ShortType
  std::uint8_t Option2 = 0;  // linked sensor index + 1; 0 = none
  std::array<InputRec, 8> Inputs{};
  friend bool operator==(const InterfaceRec&, const InterfaceRec&) = default;
};

// One output (channel) of an output module.
struct ChannelRec {
  FixedText<50> Name;
  std::uint8_t Kind = 0;  // index of OutputKindName
  std::int16_t Power = 0;
  std::uint8_t DimTime = 0;  // half seconds
  std::uint8_t Room = 0;     // index of Rooms
  std::array<std::uint8_t, 2> Extra{};
  friend bool operator==(const ChannelRec&, const ChannelRec&) = default;
};

// An output module. Relay and dimmer modules serve outputs
// 8*Address+1 .. 8*Address+8, motor modules 4*Address+1 .. 4*Address+4.
struct OutputModuleRec {
  FixedText<50> Name;
  std::uint8_t Type = 0;  // 0 = none
  std::uint8_t Address = 0;
  std::array<ChannelRec, 8> Channels{};
  friend bool operator==(const OutputModuleRec&, const OutputModuleRec&) = default;
};

struct RoomRec {
  FixedText<25> Name;
  std::uint8_t AudioZone = 0;               // AudioZones index + 1; 0 = none
  std::array<std::uint8_t, 5> Sensors{};    // Sensors index + 1 each; 0 = none
  std::uint8_t Extra = 0;
  friend bool operator==(const RoomRec&, const RoomRec&) = default;
};

// An entry of TransparentFunctions (Param1/Param2: target type and number)
// or of Flags (Param1: room, Param2: output kind).
struct NamedItemRec {
  FixedText<50> Name;
  std::uint8_t Param1 = 0;
  std::uint8_t Param2 = 0;
  friend bool operator==(const NamedItemRec&, const NamedItemRec&) = default;
};

struct TimedFunctionRec {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  std::int16_t Time = 0;  // seconds
  FixedText<50> Name;
  friend bool operator==(const TimedFunctionRec&, const TimedFunctionRec&) = default;
};

struct IfThenElseRec {
  FixedText<50> Name;
  std::uint8_t IfType = 0, IfNumber = 0;
  std::uint8_t ThenType = 0, ThenNumber = 0, ThenLevel = 0;
  std::uint8_t ElseType = 0, ElseNumber = 0, ElseLevel = 0;
  friend bool operator==(const IfThenElseRec&, const IfThenElseRec&) = default;
};

struct FanRec {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  std::uint8_t LightRelay = 0;  // relay output number of the light
  std::int16_t Time = 0;
  FixedText<50> Name;
  std::uint8_t Mode = 0;  // 0: start on light off; 1: on light on
  friend bool operator==(const FanRec&, const FanRec&) = default;
};

struct MotorRec {
  std::uint8_t RelayNumber = 0;  // 255: the motor sits on a motor output
  std::uint8_t MotorNumber = 0;
  std::int16_t Time = 0;
  FixedText<50> Name;
  std::uint8_t Extra = 0;
  friend bool operator==(const MotorRec&, const MotorRec&) = default;
};

struct MoodMemberRec {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  friend bool operator==(const MoodMemberRec&, const MoodMemberRec&) = default;
};

struct TimedMoodMemberRec {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  std::int16_t Value = 0;
  friend bool operator==(const TimedMoodMemberRec&, const TimedMoodMemberRec&) = default;
};

struct LocalMoodRec {
  std::array<MoodMemberRec, 10> Members{};
  std::uint8_t Extra = 0;
  FixedText<50> Name;
  std::uint8_t Room = 0;
  std::uint8_t OutputKind = 0;
  friend bool operator==(const LocalMoodRec&, const LocalMoodRec&) = default;
};

struct TimedLocalMoodRec {
  std::uint8_t Extra = 0;
  std::array<TimedMoodMemberRec, 10> Members{};
  FixedText<50> Name;
  std::uint8_t Room = 0;
  std::uint8_t OutputKind = 0;
  friend bool operator==(const TimedLocalMoodRec&, const TimedLocalMoodRec&) = default;
};

struct GeneralMoodRec {
  std::array<std::uint8_t, 241> RelayLevels{};   // index n = relay output n; 3 = not in the mood
  std::array<std::uint8_t, 121> DimmerLevels{};  // index n = dimmer output n; 3 = not in the mood
  std::array<MoodMemberRec, 6> Members{};
  FixedText<50> Name;
  std::uint8_t Room = 0;
  std::uint8_t OutputKind = 0;
  friend bool operator==(const GeneralMoodRec&, const GeneralMoodRec&) = default;
};

struct SensorRec {
  std::uint8_t Kind = 0;  // bits 0-2: sensor kind
  std::array<std::uint8_t, 5> Data{};
  FixedText<50> Name;
  friend bool operator==(const SensorRec&, const SensorRec&) = default;
};

struct AudioZoneRec {
  std::array<std::uint8_t, 2> Data{};
  FixedText<50> Name;
  friend bool operator==(const AudioZoneRec&, const AudioZoneRec&) = default;
};

struct ConditionRec {
  FixedText<50> Name;
  std::array<std::uint8_t, 6> Data1{}, Data2{}, Data3{}, Data4{};
  friend bool operator==(const ConditionRec&, const ConditionRec&) = default;
};

struct MessageRec {
  FixedText<50> Name;
  FixedText<16> Line1;
  FixedText<16> Line2;
  std::uint8_t Interface = 0;  // 0 = alarm on all LCD interfaces
  std::uint8_t Beeps = 0;
  friend bool operator==(const MessageRec&, const MessageRec&) = default;
};

struct ProcessFunctionRec {
  FixedText<50> Name;
  std::uint8_t MonitorType = 0, MonitorNumber = 0;
  std::uint8_t MonitorExtra = 0;
  std::uint8_t Effect = 0;
  std::uint8_t ActionType = 0, ActionNumber = 0;
  std::uint8_t ActionExtra = 0;
  friend bool operator==(const ProcessFunctionRec&, const ProcessFunctionRec&) = default;
};

// A security-zone name.
struct NameRec {
  FixedText<50> Name;
  friend bool operator==(const NameRec&, const NameRec&) = default;
};

}  // namespace vendolar
