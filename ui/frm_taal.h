#pragma once
// FrmTaal: the language choice, shown at start-up when no valid language is
// stored. Each button selects a language block and closes the window; the
// first (English) has the focus when the window opens, and Return presses the
// button that has it.
#include <QDialog>
#include <cstdint>

#include "shell/app_state.h"

namespace vendolar {

class FrmTaal : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kButtons = 8;

  explicit FrmTaal(AppState& state, QWidget* parent = nullptr);

  // The load handler: centring and the button captions.
  void Form_Load();
  // A language button: sets the language offset and unloads the window.
  void CmdTaal_Click(std::int16_t index);

 private:
  AppState& state_;
};

}  // namespace vendolar
