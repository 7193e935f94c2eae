/*
 * Puts the start-up sequence on screen in Qt. The language window and the start-action dialog run
 * modally and are destroyed when they return, while the splash and the main window stay in owned
 * pointers between calls. The splash lives from ShowSplash until UnloadSplash. The main window
 * exists from LoadMainWindow on, and every call that forwards to it does nothing before then.
 */
#include "ui/qt_startup_host.h"

#include <QApplication>

#include "project/loader.h"
#include "ui/frm_klokken.h"
#include "ui/frm_select_clk_act.h"
#include "ui/frm_start.h"
#include "ui/frm_taal.h"
#include "ui/qt_language.h"

namespace vendolar {

QtStartupHost::QtStartupHost(AppState& state, IniFile& ini, const Texts& texts, UiServices& ui,
                             const SysInfo& sysInfo,
                             const Clock& clock)
    : state_(state), ini_(ini), texts_(texts), ui_(ui), sysInfo_(sysInfo), clock_(clock) {}

QtStartupHost::~QtStartupHost() = default;

void QtStartupHost::ShowLanguageWindow() {
  FrmTaal window(state_);
  window.Form_Load();
  window.exec();
}

void QtStartupHost::ShowSplash() {
  // The language read from the settings is in force from the first window.
  ApplyQtLanguage(state_.project.SystemSettings.LanguageOffset);
  splash_ = std::make_unique<FrmStart>(sysInfo_);
  splash_->Form_Load();
  splash_->show();
  // The wait cursor is set on the splash only, not application-wide; repaint paints the splash at
  // once rather than waiting for the event loop.
  splash_->setCursor(Qt::WaitCursor);
  splash_->repaint();
}

void QtStartupHost::LoadMainWindow() {
  main_ = std::make_unique<FrmKlokken>(state_, ini_, texts_, ui_, clock_);
  main_->Form_Load();
}

void QtStartupHost::SetMainWindowBusy(bool busy) {
  if (main_) main_->SetBusy(busy);
}

void QtStartupHost::UnloadSplash() { splash_.reset(); }

void QtStartupHost::ShowMainWindow() {
  if (!main_) return;
  main_->show();
  main_->raise();
  main_->activateWindow();
}

void QtStartupHost::LoadNbt() {
  // Loading fills the project, code tables and shell of the shared state; the main window, once
  // loaded, then re-reads its texts.
  vendolar::LoadNbt(state_.project, state_.codes, state_.shell, texts_);
  // The project's own language is in force at once.
  if (main_) main_->ApplyLanguage();
}

void QtStartupHost::mmuFileOpenNBT_Click() {
  if (main_) main_->mmuFileOpenNBT_Click();
}

void QtStartupHost::mmuFileNew_Click() {
  if (main_) main_->mmuFileNew_Click();
}

void QtStartupHost::SetDayPicture(int day, int cell, int top, int left) {
  if (main_) main_->SetDayPicture(day, cell, top, left);
}

void QtStartupHost::ShowSelectClkAct() {
  if (!main_) return;
  // The dialog gets the main window both as the window it works on and as its Qt parent; it exists
  // only while exec runs.
  FrmSelectClkAct dialog(texts_, *main_, main_.get());
  dialog.Form_Load();
  dialog.exec();
}

void QtStartupHost::ScrWeeks_Change() {
  if (main_) main_->ScrWeeks_Change();
}

}  // namespace vendolar
