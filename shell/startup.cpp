/*
 * Runs the program's start through StartupHost in a fixed order: settings and clock settings read,
 * the splash shown while the main window loads, then a project asked for until one is loaded.
 * Between host calls Main reads AppState, so NbtPath decides whether the prompt loop runs. The
 * remaining functions work out the day-picture cells, a centred form position and the splash
 * texts.
 */
#include "shell/startup.h"

#include "platform/version.h"

#include <charconv>
#include <string>

#include "platform/system.h"
#include "shell/settings.h"

namespace vendolar {

namespace {

constexpr const char* kAskProject =
    "U moet nu eerst een NBT Galdrin bestand inlezen om met dit programma te kunnen werken";
constexpr const char* kProjectReady =
    "U kan nu de gegevens van het ingelezen GALDRIN bestand gebruiken om verder de acties te definiëren";


// Day rows of the week view are 70 units apart; the pictures sit 15 below
// each row's top.
constexpr int kDayRowHeight = 70;
constexpr int kDayPictureTop = 15;

}  // namespace

MainOutcome Main(AppState& state, IniFile& ini, UiServices& ui, StartupHost& host) {
  state.shell.AppName = "Vendolar";

  // The language window may run here, modally, before the splash appears.
  ReadSettings(state, ini, [&host] { host.ShowLanguageWindow(); });
  ReadClockSettings(state, ini);
  ShowTooLargeSettingsNotice(ini, ui);

  host.ShowSplash();
  host.LoadMainWindow();
  host.SetMainWindowBusy(true);
  ui.SetBusy(false);
  host.UnloadSplash();
  host.ShowMainWindow();

  if (!state.project.NbtPath.empty()) host.LoadNbt();

  // A project is needed to go on: ask until one loads or the user gives up.
  bool asked = false;
  // Each Ok runs the open dialog and the loop rechecks NbtPath, so a dialog that loads nothing
  // asks again; any answer other than Ok ends Main at once.
  while (state.project.NbtPath.empty()) {
    const MsgResult answer = ui.MsgBox(kAskProject, MsgButtons::OkCancel, MsgIcon::None, 0, kAppTitle);
    if (answer != MsgResult::Ok) return MainOutcome::EndedAtPrompt;
    asked = true;
    host.mmuFileOpenNBT_Click();
  }
  // Shown only when the prompt was answered, so a project that loaded from the stored path gets no
  // message.
  if (asked) ui.MsgBox(kProjectReady, MsgButtons::Ok, MsgIcon::None, 0, kAppTitle);

  host.mmuFileNew_Click();

  // For example, day 3 with flag 1 gets cell 0 at top 70*3+15 = 225, left 0.
  const std::array<int, 7> cells = DayPictureCells(state.project.SystemSettings.WorkdayFlags);
  for (int day = 0; day < 7; ++day)
    host.SetDayPicture(day, cells[static_cast<std::size_t>(day)], kDayRowHeight * day + kDayPictureTop, 0);

  host.ShowSelectClkAct();

  host.ScrWeeks_Change();
  host.SetMainWindowBusy(false);
  ui.SetBusy(false);
  return MainOutcome::Running;
}

std::array<int, 7> DayPictureCells(const std::array<std::uint8_t, 7>& workdayFlags) {
  std::array<int, 7> cells{};
  // Only the flag value 1 counts as a workday; 0 or any other value gives cell 1.
  for (std::size_t i = 0; i < 7; ++i) cells[i] = workdayFlags[i] == 1 ? 0 : 1;
  return cells;
}

FormPosition CenterForm(float windowWidth, float windowHeight, float screenWidth, float screenHeight) {
  // Window 4000 x 3000 on screen 12000 x 9000: left 6000-2000 = 4000, top 4500-1500 = 3000.
  return FormPosition{screenWidth / 2.0f - windowWidth / 2.0f, screenHeight / 2.0f - windowHeight / 2.0f};
}

std::string SplashVersionText() {
  return "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "/" +
         std::to_string(kVersionRevision);
}

namespace {

std::string PlatformLabel(int platformId, const std::string& version) {
  switch (platformId) {
    case 0:
      return "Unidentified";
    case 1:
      return "Windows 95, " + version;
    case 2:
      return "Windows NT, " + version;
    case kPlatformLinux:
      return "Linux, " + version;
    // An id other than 0, 1, 2 or kPlatformLinux returns the bare label without the version.
    default:
      return "Platform";
  }
}

}  // namespace

std::string SplashPlatformText(const SysInfo& info) {
  return PlatformLabel(info.PlatformId(), info.OsVersionText());
}

}  // namespace vendolar
