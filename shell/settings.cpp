#include "shell/settings.h"

#include "platform/string_table.h"

#include <array>
#include <string>

#include "platform/system.h"
#include "platform/number_text.h"

namespace vendolar {

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kClock = "Clock";

// The first `count` characters of the value, read as a number and rounded
// to 32 bits; nothing when that fails.
std::optional<std::int32_t> ReadInt32(const IniFile& ini, const char* key, const char* def,
                                      std::size_t bufferSize) {
  std::size_t count = 0;
  std::string value = ini.GetString(kGlobal, key, def, bufferSize, &count);
  auto number = LeadingNumber(std::string_view(value).substr(0, count));
  if (!number) return std::nullopt;
  return RoundToInt32(*number);
}

}  // namespace

void ReadSettings(AppState& state, const IniFile& ini, const std::function<void()>& showLanguageWindow) {
  ShellSettings& shell = state.shell;
  SystemSettingsRec& system = state.project.SystemSettings;

  // Every step that fails leaves its target as it was and reading goes on.
  if (auto language = ReadInt32(ini, "Language", "10", 15)) shell.IniLanguage = *language;

  // Short values are the older form of the offsets: 1000 stands for 10000.
  if (shell.IniLanguage < 5000) {
    const std::int64_t times10 = static_cast<std::int64_t>(shell.IniLanguage) * 10;
    if (times10 >= INT32_MIN && times10 <= INT32_MAX) shell.IniLanguage = static_cast<std::int32_t>(times10);
  }

  if (!IsLanguageOffset(shell.IniLanguage)) {
    shell.IniLanguage = 0;
    if (showLanguageWindow) showLanguageWindow();
  }
  system.LanguageOffset = shell.IniLanguage;

  if (auto baud = ReadInt32(ini, "Baudrate", "19200", 10)) shell.IniBaudrate = *baud;
  system.Baudrate = shell.IniBaudrate;

  {
    std::size_t count = 0;
    std::string value = ini.GetString(kGlobal, "ComPort", "2", 10, &count);
    if (auto number = LeadingNumber(std::string_view(value).substr(0, count)))
      if (auto port = RoundToInt16(*number)) shell.ComPort = *port;
  }

  {
    std::size_t count = 0;
    std::string path = ini.GetString(kGlobal, "Path", CurrentDirectory().string(), 500, &count);
    // A directory that does not exist leaves the current one as it is.
    ChangeDirectory(std::filesystem::path(path.substr(0, count)));
  }
}

void WriteSettings(const AppState& state, IniFile& ini) {
  const SystemSettingsRec& system = state.project.SystemSettings;
  ini.WriteString(kGlobal, "Language", std::to_string(system.LanguageOffset));
  ini.WriteString(kGlobal, "Baudrate", std::to_string(system.Baudrate));
  ini.WriteString(kGlobal, "ComPort", std::to_string(state.shell.ComPort));
  // There are no removable-disk drive letters here, so the current folder
  // is always stored (unless it cannot be told).
  const std::filesystem::path dir = CurrentDirectory();
  if (!dir.empty()) ini.WriteString(kGlobal, "Path", dir.string());
}

void ReadClockSettings(AppState& state, const IniFile& ini) {
  std::size_t count = 0;
  std::string nbt = ini.GetString(kClock, "NBTFile", "", 250, &count);
  state.project.NbtPath = std::filesystem::path(nbt.substr(0, count));

  std::string timeSet = ini.GetString(kClock, "TimeSet", "0", 250, &count);
  // Only a number from 0 to 255 is taken; anything else keeps TimeSet.
  if (auto number = WholeNumber(std::string_view(timeSet).substr(0, count)))
    if (auto rounded = RoundToInt32(*number); rounded && *rounded >= 0 && *rounded <= 255)
      state.clocks.TimeSet = static_cast<std::uint8_t>(*rounded);
}

void WriteClockSettings(const AppState& state, IniFile& ini) {
  ini.WriteString(kClock, "NBTFile", state.project.NbtPath.string());
  ini.WriteString(kClock, "TimeSet", std::to_string(state.clocks.TimeSet));
}

std::int32_t LanguageButtonOffset(std::int16_t index) {
  // The eighth button, "Hebrew", selects the block that holds the Hebrew
  // texts.
  if (index == 7) return 5000;
  return static_cast<std::int32_t>(index) * 10000;
}

void CmdTaalClick(AppState& state, std::int16_t index) {
  const std::int32_t offset = LanguageButtonOffset(index);
  state.project.SystemSettings.LanguageOffset = offset;
  state.shell.IniLanguage = offset;
}

const char* LanguageButtonCaption(int index) {
  static constexpr const char* kCaptions[] = {"English",  "Nederlands", "Français",  "Deutsch",
                                              "Spaans",   "Italiaans",  "Português", "Hebrew"};
  if (index < 0 || index >= 8) return "";
  return kCaptions[index];
}

}  // namespace vendolar
