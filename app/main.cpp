// Vendolar: start-up through Main, then the main window's event loop.
#include <QApplication>

#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "platform/string_table.h"
#include "platform/system.h"
#include "shell/app_state.h"
#include "shell/startup.h"
#include "platform/texts.h"
#include "ui/qt_startup_host.h"
#include "ui/qt_ui_services.h"

int main(int argc, char** argv) {
  // Before any thread: the signal that bounds a serial port's drain and
  // close is taken even when whatever started the program ignored it.
  vendolar::TakeDrainSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vendolar"));

  vendolar::AppState state;
  vendolar::IniFile ini(vendolar::IniFile::DefaultPath());
  vendolar::QtUiServices ui;
  const vendolar::Texts texts(vendolar::BuiltInStringTable(), state.project.SystemSettings.LanguageOffset, ui);
  const vendolar::RealSysInfo sysInfo;
  const vendolar::RealClock clock;
  vendolar::QtStartupHost host(state, ini, texts, ui, sysInfo, clock);

  // Cancel in the project prompt ends the program at once: no window is
  // unloaded and the settings file is not written.
  if (vendolar::Main(state, ini, ui, host) == vendolar::MainOutcome::EndedAtPrompt) return 0;
  return app.exec();
}
