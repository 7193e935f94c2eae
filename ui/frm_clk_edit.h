#pragma once
// FrmClkEdit: the clock-line dialog (table, time, date, function, level,
// repeat). The clock editor adds the line handling.
#include <QDialog>

#include "shell/app_state.h"
#include "shell/captions.h"
#include "platform/texts.h"

namespace vendolar {

class FrmClkEdit : public QDialog, public CaptionTarget {
  Q_OBJECT
 public:
  FrmClkEdit(AppState& state, const Texts& texts, QWidget* parent = nullptr);

  // The load handler: centring and captions.
  void Form_Load();

  std::string WindowName() const override { return "FrmClkEdit"; }
  void SetTitle(const std::string& text) override;
  void SetCaption(const std::string& control, int index, const std::string& text) override;

 private:
  AppState& state_;
  const Texts& texts_;
};

}  // namespace vendolar
