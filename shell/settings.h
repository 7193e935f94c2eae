#pragma once
// [Global] and [Clock] sections of the settings file.
#include <cstdint>
#include <functional>

#include "platform/ini_file.h"
#include "shell/app_state.h"

namespace vendolar {

// Reads [Global]. showLanguageWindow runs the language window modally when
// no valid language is stored; it sets the offset through CmdTaalClick.
void ReadSettings(AppState& state, const IniFile& ini, const std::function<void()>& showLanguageWindow);
// Writes [Global].
void WriteSettings(const AppState& state, IniFile& ini);

// [Clock]: NBTFile into NbtPath, TimeSet into clocks.TimeSet.
void ReadClockSettings(AppState& state, const IniFile& ini);
void WriteClockSettings(const AppState& state, IniFile& ini);

// The language window's buttons: index 0..7 -> the offset it selects.
std::int32_t LanguageButtonOffset(std::int16_t index);
// FrmTaal.CmdTaal_Click: sets SystemSettings.LanguageOffset and IniLanguage.
void CmdTaalClick(AppState& state, std::int16_t index);
// The captions of the language window's eight buttons.
const char* LanguageButtonCaption(int index);

}  // namespace vendolar
