#pragma once
// [Global] and [Clock] sections of the settings file.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ini_file.h"
#include "platform/ui_services.h"
#include "shell/app_state.h"

namespace vendolar {

// Reads [Global]. showLanguageWindow runs the language window modally when
// no valid language is stored; it sets the offset through CmdTaalClick.
void ReadSettings(AppState& state, const IniFile& ini, const std::function<void()>& showLanguageWindow);
// Writes [Global] in one read-modify-write of the file. A failed write
// gives the system's reason: see SettingsWriteFailedText. A value the file
// cannot store (a path with a line break) is left out, the others written.
IniWriteResult WriteSettings(const AppState& state, IniFile& ini);

// [Clock]: NBTFile into NbtPath, TimeSet into clocks.TimeSet.
void ReadClockSettings(AppState& state, const IniFile& ini);
IniWriteResult WriteClockSettings(const AppState& state, IniFile& ini);

// [Global] and [Clock] together in one read-modify-write: what the main
// window stores when it unloads.
IniWriteResult WriteAllSettings(const AppState& state, IniFile& ini);

// The message for a failed settings write: the file and the system's reason,
// or, when only values that cannot be stored were left out (the others
// were written), the file and the keys left out.
std::string SettingsWriteFailedText(const IniFile& ini, const IniWriteResult& result);

// When the settings file is too large to be one of ours (it was then read as
// missing and is left alone), says so in one message box; true when shown.
// Meant for once per start, after ReadSettings and ReadClockSettings.
bool ShowTooLargeSettingsNotice(const IniFile& ini, UiServices& ui);

// The language window's buttons: index 0..7 -> the offset it selects.
std::int32_t LanguageButtonOffset(std::int16_t index);
// FrmTaal.CmdTaal_Click: sets SystemSettings.LanguageOffset and IniLanguage.
void CmdTaalClick(AppState& state, std::int16_t index);
// The captions of the language window's eight buttons.
const char* LanguageButtonCaption(int index);

}  // namespace vendolar
