#pragma once
// FrmClkEdit: the clock-line dialog (table, time, date, function, level,
// repeat) on line SelectedClock - 1. OK writes the line back through the
// clock model; Cancel (also the window's close button and Esc) frees a line
// made for the dialog.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "clocks/clock_dates.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "shell/app_state.h"
#include "shell/captions.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTimeEdit;

namespace vendolar {

class QtComboItemList;
class ValueBoxWidget;

class FrmClkEdit : public QDialog, public CaptionTarget {
  Q_OBJECT
 public:
  FrmClkEdit(AppState& state, const Texts& texts, const Clock& clock, QWidget* parent = nullptr);
  ~FrmClkEdit() override;

  // 1: the line was made for this dialog; 3: an existing line is edited.
  int Action = 3;
  // Index of the line being edited; set on load.
  int NewLd = 0;

  // OK presses the main window's button of the line's table through this.
  void SetShowTable(std::function<void(int table)> showTable) { showTable_ = std::move(showTable); }

  // Loads the line into the controls; false (nothing loaded, nothing to
  // show) when no line is selected.
  bool Form_Load();
  void ShowSetting();

  void CboFnc_Change();
  void CboLd_Change();
  void CboRepeat_Click();
  void OptTabel_Click();
  void CmdOK_Click();
  void CmdCancel_Click();

  std::string WindowName() const override { return "FrmClkEdit"; }
  void SetTitle(const std::string& text) override;
  void SetCaption(const std::string& control, int index, const std::string& text) override;

  // Cancel, Esc and the window's close button.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<int> ChosenTable() const;
  std::optional<int> ChosenUnit() const;
  std::optional<int> ChosenItemType() const;

  AppState& state_;
  const Texts& texts_;
  const Clock& clock_;
  std::function<void(int)> showTable_;
  bool loading_ = false;
  bool done_ = false;
  // The date with the loaded time of day: the date box cannot hold every
  // date a line can carry, so the value lives here and the box shows it.
  LocalMinutes date_{};
  // The raw level as loaded, stored again unless the user typed in or
  // stepped the level box.
  std::uint8_t loadedLevel_ = 0;
  bool levelEdited_ = false;

  QRadioButton* optTabel_[5] = {};
  QTimeEdit* timePic_ = nullptr;
  QDateEdit* datePic_ = nullptr;
  QLabel* lblDate_ = nullptr;
  QLabel* lblLvl_ = nullptr;
  QLabel* lblRepeat_ = nullptr;
  QComboBox* cboFnc_ = nullptr;
  QComboBox* cboLd_ = nullptr;
  QComboBox* cboRepeat_ = nullptr;
  QPlainTextEdit* txtPrv_ = nullptr;
  ValueBoxWidget* txtLvl_ = nullptr;
  ValueBoxWidget* txtRepeat_ = nullptr;
  QLabel* vlag_ = nullptr;
  std::unique_ptr<QtComboItemList> fncList_;
  std::unique_ptr<QtComboItemList> ldList_;
};

}  // namespace vendolar
