#pragma once
// The installation project in memory: one instance per run, passed by
// reference to everything that reads or changes it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "project/fixed_text.h"
#include "project/records.h"

namespace vendolar {

struct SystemSettingsRec {
  std::int32_t Baudrate = 0;
  FixedText<50> Text1, Text2, Text3, Text4, Text5, Text6;
  std::int32_t LanguageOffset = 0;
  std::uint8_t Setting1 = 0;
  std::uint8_t Setting2 = 0;
  std::array<std::uint8_t, 7> WorkdayFlags{};  // Monday first; 1 = workday
  std::uint8_t Setting3 = 0, Setting4 = 0, Setting5 = 0, Setting6 = 0;
  std::uint8_t Setting7 = 0, Setting8 = 0, Setting9 = 0;
  std::array<std::uint8_t, 7> SettingArray1{};
  std::array<std::uint8_t, 7> SettingArray2{};
  std::uint8_t Setting10 = 0, Setting11 = 0, Setting12 = 0;
  std::uint8_t Setting13 = 0, Setting14 = 0, Setting15 = 0, Setting16 = 0, Setting17 = 0;
  friend bool operator==(const SystemSettingsRec&, const SystemSettingsRec&) = default;
};

struct ModemSettingsRec {
  std::uint8_t UseModem = 0;
  std::uint8_t Extra = 0;
  FixedText<50> ModemInit;
  FixedText<50> PhoneNumber;
  FixedText<50> CallBack;
  friend bool operator==(const ModemSettingsRec&, const ModemSettingsRec&) = default;
};

struct SettingsBytesRec {
  std::uint8_t B0 = 0, B1 = 0, B2 = 0, B3 = 0;
  friend bool operator==(const SettingsBytesRec&, const SettingsBytesRec&) = default;
};

// Dimmer level table: entry i = floor(i * 255 / 100) for i = 0..100;
// entry 101 = 3, the raw "uncoupled" value.
using LevelTableArray = std::array<std::int16_t, 102>;

// Number of entries of each project list.
inline constexpr std::size_t kOutputCount = 252;
inline constexpr std::size_t kInterfaceCount = 100;
inline constexpr std::size_t kOutputModuleCount = 65;
inline constexpr std::size_t kRoomCount = 50;
inline constexpr std::size_t kTransparentCount = 25;
inline constexpr std::size_t kFlagCount = 40;
inline constexpr std::size_t kTimedFunctionCount = 70;
inline constexpr std::size_t kIfThenElseCount = 40;
inline constexpr std::size_t kFanCount = 10;
inline constexpr std::size_t kMotorCount = 88;
inline constexpr std::size_t kLocalMoodCount = 125;
inline constexpr std::size_t kTimedLocalMoodCount = 10;
inline constexpr std::size_t kGeneralMoodCount = 20;
inline constexpr std::size_t kSensorCount = 36;
inline constexpr std::size_t kAudioZoneCount = 32;
inline constexpr std::size_t kZoneNameCount = 256;
inline constexpr std::size_t kConditionCount = 30;
inline constexpr std::size_t kMessageCount = 10;
inline constexpr std::size_t kProcessFunctionCount = 10;

struct Project {
  SystemSettingsRec SystemSettings;
  ModemSettingsRec ModemSettings;
  SettingsBytesRec SettingsBytes;

  std::uint8_t SystemType = 0;
  std::filesystem::path NbtPath;  // empty: no project loaded
  std::uint8_t NbtVersion = 0;
  FixedText<50> EmptyName;         // 50 spaces, the free-entry marker

  LevelTableArray LevelTable{};

  // The project lists. Every index is a real entry, entry 0 included; an
  // entry is free when its Name equals EmptyName.
  std::array<OutputRec, kOutputCount> Outputs{};
  std::array<InterfaceRec, kInterfaceCount> Interfaces{};  // 0..MaxInterfaces inclusive in use
  std::array<OutputModuleRec, kOutputModuleCount> OutputModules{};
  std::array<RoomRec, kRoomCount> Rooms{};
  std::array<NamedItemRec, kTransparentCount> TransparentFunctions{};
  std::array<NamedItemRec, kFlagCount> Flags{};
  std::array<TimedFunctionRec, kTimedFunctionCount> TimedFunctions{};
  std::array<IfThenElseRec, kIfThenElseCount> IfThenElseFunctions{};
  std::array<FanRec, kFanCount> FanFunctions{};
  std::array<MotorRec, kMotorCount> Motors{};
  std::array<LocalMoodRec, kLocalMoodCount> LocalMoods{};
  std::array<TimedLocalMoodRec, kTimedLocalMoodCount> TimedLocalMoods{};
  std::array<GeneralMoodRec, kGeneralMoodCount> GeneralMoods{};
  std::array<SensorRec, kSensorCount> Sensors{};
  std::array<AudioZoneRec, kAudioZoneCount> AudioZones{};
  std::array<NameRec, kZoneNameCount> ZoneNames{};
  std::array<ConditionRec, kConditionCount> Conditions{};
  std::array<MessageRec, kMessageCount> Messages{};
  std::array<ProcessFunctionRec, kProcessFunctionCount> ProcessFunctions{};

  // Capacity limits of the system type in force (SetSystemLimits); all 0
  // until it first runs for type 0, 1 or 3.
  std::int16_t MaxInterfaces = 0;      // Interfaces 0..limit inclusive
  std::int16_t MaxRelays = 0;          // relay outputs 1..limit
  std::int16_t MaxDimmers = 0;         // dimmer outputs 1..limit
  std::int16_t MaxSensors = 0;
  std::int16_t MaxAudioZones = 0;
  std::int16_t MaxOutputModules = 0;
  std::int16_t RelayBusSplit = 0;      // first relay number of bus relay modules (type 151)
  std::int16_t MaxDimmerChannels = 0;
  std::int16_t MaxTimedFunctions = 0;
  std::int16_t MaxFlags = 0;
  std::int16_t MaxIfThenElse = 0;
  std::int16_t MaxConditions = 0;
  std::int16_t MaxMotors = 0;
  std::int16_t MaxClockLines = 0;
  std::int16_t MaxLocalMoods = 0;
};

// The settings-file values the project layer falls back on: the program's
// name, and the language and baud rate of files that store none.
struct ProjectSettings {
  std::string AppName;
  std::int32_t IniLanguage = 0;
  std::int32_t IniBaudrate = 0;
};

// The last interface in use: MaxInterfaces, never past the list.
inline int LastInterface(const Project& project) {
  return std::clamp<int>(project.MaxInterfaces, 0, static_cast<int>(kInterfaceCount) - 1);
}

// Builds LevelTable (project/levels.cpp).
void InitLevelTable(Project& project);

}  // namespace vendolar
