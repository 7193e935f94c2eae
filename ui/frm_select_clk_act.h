#pragma once
// FrmSelectClkAct: the start-action dialog. Read the clock lines from a file
// (the default button), fetch them from the central unit, start with an
// empty table, or cancel (Esc). Return presses the button that has the focus,
// the default button when none has it.
#include <QDialog>
#include <cstdint>

#include "shell/captions.h"
#include "platform/texts.h"
#include "ui/main_window_actions.h"

namespace vendolar {

class FrmSelectClkAct : public QDialog, public CaptionTarget {
  Q_OBJECT
 public:
  FrmSelectClkAct(const Texts& texts, MainWindowActions& mainWindow, QWidget* parent = nullptr);

  // The load handler: centring and captions.
  void Form_Load();

  // Each action hides the dialog, runs the main window's operation to its
  // end and then unloads the dialog.
  void cmdOpenF_Click();
  void CmdLoad_Click(std::int16_t index);
  void CmdNew_Click(std::int16_t index);
  void CmdCancel_Click();

  // Esc and the window's close button act as CmdCancel.
  void reject() override;

  std::string WindowName() const override { return "FrmSelectClkAct"; }
  void SetTitle(const std::string& text) override;
  void SetCaption(const std::string& control, int index, const std::string& text) override;

 private:
  const Texts& texts_;
  MainWindowActions& main_;
};

}  // namespace vendolar
