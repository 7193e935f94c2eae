#include "shell/settings.h"

#include "platform/string_table.h"

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/number_text.h"

namespace vendolar {

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kClock = "Clock";

// The value, read as a number and rounded to 32 bits; nothing when that
// fails.
std::optional<std::int32_t> ReadInt32(const IniFile& ini, const char* key, const char* def,
                                      std::size_t bufferSize) {
  auto number = LeadingNumber(ini.GetString(kGlobal, key, def, bufferSize));
  if (!number) return std::nullopt;
  return RoundToInt32(*number);
}

void AddGlobalEntries(const AppState& state, std::vector<IniEntry>& entries) {
  const SystemSettingsRec& system = state.project.SystemSettings;
  entries.push_back({kGlobal, "Language", std::to_string(system.LanguageOffset)});
  entries.push_back({kGlobal, "Baudrate", std::to_string(system.Baudrate)});
  entries.push_back({kGlobal, "ComPort", std::to_string(state.shell.ComPort)});
  // There are no removable-disk drive letters here, so the current folder
  // is always stored (unless it cannot be told).
  const std::filesystem::path dir = CurrentDirectory();
  if (!dir.empty()) entries.push_back({kGlobal, "Path", dir.string()});
}

void AddClockEntries(const AppState& state, std::vector<IniEntry>& entries) {
  entries.push_back({kClock, "NBTFile", state.project.NbtPath.string()});
  entries.push_back({kClock, "TimeSet", std::to_string(state.clocks.TimeSet)});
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

  if (auto number = LeadingNumber(ini.GetString(kGlobal, "ComPort", "2", 10)))
    if (auto port = RoundToInt16(*number)) shell.ComPort = *port;

  // A directory that does not exist leaves the current one as it is.
  ChangeDirectory(std::filesystem::path(ini.GetString(kGlobal, "Path", CurrentDirectory().string(), 500)));
}

IniWriteResult WriteSettings(const AppState& state, IniFile& ini) {
  std::vector<IniEntry> entries;
  AddGlobalEntries(state, entries);
  return ini.WriteStrings(entries);
}

void ReadClockSettings(AppState& state, const IniFile& ini) {
  state.project.NbtPath = std::filesystem::path(ini.GetString(kClock, "NBTFile", "", 250));

  // Only a number from 0 to 255 is taken; anything else keeps TimeSet.
  if (auto number = WholeNumber(ini.GetString(kClock, "TimeSet", "0", 250)))
    if (auto rounded = RoundToInt32(*number); rounded && *rounded >= 0 && *rounded <= 255)
      state.clocks.TimeSet = static_cast<std::uint8_t>(*rounded);
}

IniWriteResult WriteClockSettings(const AppState& state, IniFile& ini) {
  std::vector<IniEntry> entries;
  AddClockEntries(state, entries);
  return ini.WriteStrings(entries);
}

IniWriteResult WriteAllSettings(const AppState& state, IniFile& ini) {
  std::vector<IniEntry> entries;
  AddGlobalEntries(state, entries);
  AddClockEntries(state, entries);
  return ini.WriteStrings(entries);
}

std::string SettingsWriteFailedText(const IniFile& ini, const IniWriteResult& result) {
  if (result.error == EINVAL && !result.refused.empty()) {
    // The other settings were written; name what was left out.
    std::string names;
    for (std::size_t i = 0; i < result.refused.size(); ++i) {
      if (i > 0) names += i + 1 == result.refused.size() ? " and " : ", ";
      names += result.refused[i].key + " in [" + result.refused[i].section + "]";
    }
    return "The settings were saved to " + ini.Path().string() + " except " + names +
           ": a value with a line break or NUL cannot be stored there.";
  }
  return "The settings could not be saved to " + ini.Path().string() + ": " + result.Reason() + ".";
}

bool ShowTooLargeSettingsNotice(const IniFile& ini, UiServices& ui) {
  if (!ini.TooLarge()) return false;
  ui.MsgBox("The settings file " + ini.Path().string() +
                " is larger than 1 MiB, so it is not a settings file of this program. It was not read and is "
                "left as it is; the default settings are used.",
            MsgButtons::Ok, MsgIcon::Exclamation, 0, kAppTitle);
  return true;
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
