#pragma once
// The installation project in memory: one instance per run, passed by
// reference to everything that reads or changes it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "project/fixed_text.h"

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
};

struct ModemSettingsRec {
  std::uint8_t UseModem = 0;
  std::uint8_t Extra = 0;
  FixedText<50> ModemInit;
  FixedText<50> PhoneNumber;
  FixedText<50> CallBack;
};

struct SettingsBytesRec {
  std::uint8_t B0 = 0, B1 = 0, B2 = 0, B3 = 0;
};

// Dimmer level table: entry i = Int(i * 255 / 100).
using LevelTableArray = std::array<std::uint8_t, 101>;

struct Project {
  SystemSettingsRec SystemSettings;
  ModemSettingsRec ModemSettings;
  SettingsBytesRec SettingsBytes;

  std::uint8_t SystemType = 0;
  std::filesystem::path NbtPath;  // empty: no project loaded
  std::uint8_t NbtVersion = 0;
  FixedText<50> EmptyName;         // 50 spaces, the free-entry marker

  LevelTableArray LevelTable{};

  // The project lists and capacity limits are added by the project module.
};

// Builds LevelTable (project/levels.cpp).
void InitLevelTable(Project& project);

}  // namespace vendolar
