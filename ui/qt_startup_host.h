#pragma once
// The start-up sequence's host in Qt: the language window, the splash, the
// main window and the start-action dialog.
#include <memory>

#include "platform/ini_file.h"
#include "platform/system.h"
#include "platform/ui_services.h"
#include "shell/app_state.h"
#include "shell/startup.h"
#include "platform/texts.h"

namespace vendolar {

class FrmKlokken;
class FrmStart;

class QtStartupHost : public StartupHost {
 public:
  QtStartupHost(AppState& state, IniFile& ini, const Texts& texts, UiServices& ui, const SysInfo& sysInfo,
                const Clock& clock);
  ~QtStartupHost() override;

  void ShowLanguageWindow() override;
  void ShowSplash() override;
  void LoadMainWindow() override;
  void SetMainWindowBusy(bool busy) override;
  void UnloadSplash() override;
  void ShowMainWindow() override;
  void LoadNbt() override;
  void mmuFileOpenNBT_Click() override;
  void mmuFileNew_Click() override;
  void SetDayPicture(int day, int cell, int top, int left) override;
  void ShowSelectClkAct() override;
  void ScrWeeks_Change() override;

  // The main window once loaded (it lives until the program ends).
  FrmKlokken* MainWindow() const { return main_.get(); }
  FrmStart* Splash() const { return splash_.get(); }

 private:
  AppState& state_;
  IniFile& ini_;
  const Texts& texts_;
  UiServices& ui_;
  const SysInfo& sysInfo_;
  const Clock& clock_;
  std::unique_ptr<FrmStart> splash_;
  std::unique_ptr<FrmKlokken> main_;
};

}  // namespace vendolar
