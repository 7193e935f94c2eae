#pragma once
// FrmKlokken: the main window. Menus, toolbar, command buttons and the week
// view; the clock editor fills the week and the commands.
#include <QMainWindow>
#include <QPixmap>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "clocks/clock_select.h"
#include "clocks/week_layout.h"
#include "platform/ini_file.h"
#include "platform/system.h"
#include "platform/ui_services.h"
#include "shell/app_state.h"
#include "shell/captions.h"
#include "shell/status_texts.h"
#include "platform/texts.h"
#include "ui/main_window_actions.h"
#include "ui/frm_com.h"
#include "ui/window_support.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QTabBar;
class QTimer;

namespace vendolar {

class FrmClkEdit;
class WeekArea;
class WeekChart;

class FrmKlokken : public QMainWindow, public CaptionTarget, public MainWindowActions {
  Q_OBJECT
 public:
  // Day rows of the week view are this many pixels apart.
  static constexpr int kDayRowHeight = 70;
  // Size of one cell of the picture strip PicClip (one day row's picture).
  static constexpr int kDayCellWidth = 520;
  static constexpr int kDayCellHeight = 51;

  FrmKlokken(AppState& state, IniFile& ini, const Texts& texts, UiServices& ui, const Clock& clock,
             QWidget* parent = nullptr);
  ~FrmKlokken() override;

  // The load handler: centring, hourglass, the logic's load duties
  // (levels, EmptyName, captions, code tables), day pictures, normal pointer.
  void Form_Load();
  // Activation: captions from the language block in force now (once per
  // showing unless the block changed).
  void Form_Activate();
  // A project brought its own language: captions, Qt's own texts and the
  // layout direction follow it at once, not at the next activation.
  void ApplyLanguage() { Form_Activate(); }
  // Closing: with changed lines the save question; true keeps the window.
  bool Form_QueryUnload();
  // Unload: [Global], then [Clock], then the program ends.
  void Form_Unload();
  // A press on the window's background.
  void Form_MouseDown();

  // Public operations.
  void mmuFileOpenNBT_Click();
  void mmuFileNew_Click() override;
  void mmuFileOpenCLK_Click() override;
  void mmuComGet_Click() override;
  void ScrWeeks_Change();

  // Command handlers.
  void mmuFileSave_Click();
  void mmuFileSaveAs_Click();
  void mmuClose_Click();
  void mmuNieuw_Click(int index);
  void mmuEditProp_Click();
  void mmuDelete_Click();
  void mmuComSend_Click();
  // The installation: the transfer window in its mode "ALL".
  void mmuComAll_Click();
  void mnuHelpAbout_Click();
  void CmdAdd_Click();
  void CmdEdit_Click();
  void CmdDelete_Click();
  void CmdTest_Click();
  void Tlb_ButtonClick(const QString& key);
  void GlobalTimer_Timer();
  void TabClk_Click();

  // The week picture's mouse, in picture pixels (button 1 left, 2 right).
  void Pic_MouseDown(int button, double x, double y);
  void Pic_MouseMove(int button, double x, double y);
  void Pic_MouseUp(int button, double x, double y);
  void Pic_DblClick();
  // Left and Right on the week: the previous or next drawn marker's lines.
  void Pic_KeyStep(int direction);

  // The selection: tabs and information boxes for the first newCount lines
  // of TabClocks, tab newIndex selected; (0, 0) clears it.
  void SetSelected(int newCount, int newIndex);

  // The week chart's model, for the window's users and tests.
  const WeekLayout& Layout() const { return layout_; }
  const SpotSelection& Spot() const { return spot_; }
  WeekChart* Chart() const { return pic_; }
  class TestOcx* TestControl() const { return testOcx_; }
  // The link the transfer window uses; tests set one with a scaled time.
  void SetLinkSetup(const ComLinkSetup& setup) { linkSetup_ = setup; }
  // Where a picture point lies in the window's own coordinates.
  QPoint PicPointInWindow(double x, double y) const;

  // ImgDay(day) gets cell `cell` of PicClip at left/top of the week view
  // and goes behind the other content of the week view.
  void SetDayPicture(int day, int cell, int top, int left);
  // All seven day pictures from SystemSettings.WorkdayFlags.
  void SetDayPictures();
  // Cell 0 (workday) or 1 (weekend day) of the picture strip.
  QPixmap PicClipCell(int cell) const;

  // The status line: what the last transfer or test did.
  QString StatusText() const;

  // The window's own pointer (hourglass or normal).
  void SetBusy(bool busy);

  // Whether the week shows the lines of clock table 0..4 (toolbar 8..12).
  bool TableShown(int table) const;

  // What the unload does at its very end; by default the application quits.
  void SetProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }

  // CaptionTarget
  std::string WindowName() const override { return "FrmKlokken"; }
  void SetTitle(const std::string& text) override;
  void SetCaption(const std::string& control, int index, const std::string& text) override;

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildCentral();
  QWidget* BuildSelectionPanel();
  static QPixmap DrawPictureStrip();
  void FitToScreen();

  // The save question before New, Open and Receive; false stops the command.
  bool SaveQuestion();
  // Shows the clock-line dialog on line SelectedClock - 1.
  void ShowClockEdit(int action);
  // The edit sequence of the edit command and the double-click.
  void EditSequence();
  // The week of line `line` brought into view (forward only) and redrawn.
  void ShowWeekOf(int line);
  // Tabs and information boxes from spot_ and the selected line.
  void ShowSpot(int tab);
  void ShowInfoBox(int k, int line);
  void PaintChart();
  void PopupEditMenu();

  AppState& state_;
  IniFile& ini_;
  const Texts& texts_;
  ActivationCaptions captions_;
  UiServices& ui_;
  const Clock& clock_;
  std::function<void()> programEnd_;
  bool unloaded_ = false;

  WeekLayout layout_;
  SpotSelection spot_;
  std::optional<std::int32_t> galdrinOffset_;  // language block of LblGaldrin(0)

  QLabel* picClip_ = nullptr;
  QLabel* imgDay_[7] = {};
  QAction* tlb_[13] = {};
  QScrollBar* scrWeeks_ = nullptr;
  QTimer* globalTimer_ = nullptr;
  WeekArea* area_ = nullptr;
  WeekChart* pic_ = nullptr;
  class TestOcx* testOcx_ = nullptr;  // the on-line test control
  std::optional<ComLinkSetup> linkSetup_;
  ComLinkSetup LinkSetup() const;

  // The transfer commands and the status line.
  void BuildStatusLine();
  void RunTransfer(const std::string& mode);
  void ShowStatus(const std::string& text);
  void EnableProjectCommands();
  QLabel* statusText_ = nullptr;
  std::vector<TestReply> testReplies_;  // what the central unit said during a test
  QTabBar* tabClk_ = nullptr;
  QFrame* picFnc_[10] = {};
  QLabel* lblFunctieA_[10] = {};
  QLabel* lblFunctieB_[10] = {};
  QLabel* imgFnc_[10] = {};
  QLabel* lblGaldrin_[2] = {};
  QMenu* mmuEdit_ = nullptr;
};

}  // namespace vendolar
