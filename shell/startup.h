#pragma once
// The start-up sequence. Main drives the windows and the main window's
// operations through StartupHost, which the Qt program implements and
// tests replace with a fake.
#include <array>
#include <chrono>
#include <cstdint>

#include "platform/ini_file.h"
#include "platform/system.h"
#include "platform/ui_services.h"
#include "shell/app_state.h"

namespace vendolar {

class StartupHost {
 public:
  virtual ~StartupHost() = default;
  virtual void ShowLanguageWindow() = 0;          // FrmTaal, modal (inside ReadSettings)
  virtual void ShowSplash() = 0;                   // frmStart, modeless, hourglass, repainted
  virtual void LoadMainWindow() = 0;               // FrmKlokken loaded, not shown (load duties run)
  virtual void SetMainWindowBusy(bool busy) = 0;   // the main window's own pointer
  virtual void UnloadSplash() = 0;
  virtual void ShowMainWindow() = 0;
  virtual void LoadNbt() = 0;                      // the project loader on NbtPath
  virtual void mmuFileOpenNBT_Click() = 0;
  virtual void mmuFileNew_Click() = 0;
  virtual void SetDayPicture(int day, int cell, int top, int left) = 0;  // ImgDay(day) from PicClip cell
  virtual void ShowSelectClkAct() = 0;             // FrmSelectClkAct, modal
  virtual void ScrWeeks_Change() = 0;
};

enum class MainOutcome {
  Running,        // Main returned; the program lives on in the main window
  EndedAtPrompt,  // Cancel in the project prompt: end at once, write nothing
};

MainOutcome Main(AppState& state, IniFile& ini, UiServices& ui, StartupHost& host);

// The picture-strip cell of each day: 0 workday (flag 1), 1 weekend day.
std::array<int, 7> DayPictureCells(const std::array<std::uint8_t, 7>& workdayFlags);

// CenterForm: left/top in twips, single-precision, unrounded.
struct FormPosition {
  float left;
  float top;
};
FormPosition CenterForm(float windowWidth, float windowHeight, float screenWidth, float screenHeight);

// The splash labels.
std::string SplashVersionText();  // "Version 2.65/3"
// By platform id: 0 "Unidentified", 1 "Windows 95, v", 2 "Windows NT, v",
// kPlatformLinux "Linux, v" with the source's version text v; any other id
// leaves the design text "Platform".
std::string SplashPlatformText(const SysInfo& info);

}  // namespace vendolar
