// The main window as a user drives it: adding a line through the clock-line
// dialog, selecting, dragging, editing, deleting, saving, opening and closing
// with the save question; the chart's pixels; the window on a small screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <chrono>
#include <memory>

#include "clocks_window_fixture.h"

namespace vendolar {
namespace {

using testing::ClockWindowTest;
using testing::Find;

// The scenario of a user's first week: every step through the real window.
TEST_F(ClockWindowTest, AddSelectDragEditDeleteSaveOpenAndClose) {
  const auto clk = dir_.Path() / "week.clk";
  // Add: the dialog opens on a workday line of relay 1; the user makes it a
  // one-time dimmer line at 50 % on Tuesday 09:00 of the shown week.
  bool dialogChecked = false;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_TRUE(Find<QRadioButton>(*d, "OptTabel_1")->isChecked());
    EXPECT_FALSE(Find<QDateEdit>(*d, "DatePic")->isVisible()) << "workday lines have no date";
    QTest::mouseClick(Find<QRadioButton>(*d, "OptTabel_0"), Qt::LeftButton);
    ChooseByKeys(Find<QComboBox>(*d, "CboRepeat"), 0);  // "Once"
    EXPECT_TRUE(Find<QDateEdit>(*d, "DatePic")->isVisible());
    EXPECT_FALSE(Find<ValueBoxWidget>(*d, "TxtRepeat")->isVisible());
    Find<QDateEdit>(*d, "DatePic")->setDate(QDate(2026, 12, 15));
    auto* groups = Find<QComboBox>(*d, "CboFnc");
    ChooseByKeys(groups, groups->findData(2));  // dimmers
    ChooseByKeys(Find<QComboBox>(*d, "CboLd"), 0);
    auto* level = Find<ValueBoxWidget>(*d, "TxtLvl");
    EXPECT_TRUE(level->isVisible());
    level->LineEdit()->setFocus(Qt::MouseFocusReason);
    level->LineEdit()->selectAll();
    QTest::keyClicks(level->LineEdit(), "50");
    QTest::keyClick(level->LineEdit(), Qt::Key_Tab);  // leaving the box reads it
    Find<QTimeEdit>(*d, "TimePic")->setTime(QTime(9, 0));
    dialogChecked = true;
    QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdAdd"), Qt::LeftButton);
  ASSERT_TRUE(dialogChecked);
  ClockLine& line = L(0);
  EXPECT_EQ(line.FunctionType, 2);
  EXPECT_EQ(line.FunctionNumber, 1);
  EXPECT_EQ(line.Level, state_.project.LevelTable[50]);
  EXPECT_EQ(line.Table, 0);
  EXPECT_EQ(line.RepeatUnit, 0);
  EXPECT_EQ(DateTimeOf(line), Minutes(2026, 12, 15, 9, 0));
  EXPECT_EQ(state_.clocks.SelectedClock, 1) << "the new line is selected";
  EXPECT_TRUE(state_.clocks.ClocksChanged);

  // A click on its marker selects it: one tab, its information box.
  window_->SetSelected(0, 0);
  ASSERT_EQ(state_.clocks.SelectedClock, 0);
  Click(200, 110);
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  EXPECT_EQ(Find<QTabBar>(*window_, "TabClk")->count(), 1);
  EXPECT_TRUE(Find<QLabel>(*window_, "LblFunctieB_0")->text().contains(QStringLiteral("09:00")));

  // Dragged to Thursday 10:00 it is stored there.
  Drag({200, 110}, {220, 250});
  EXPECT_EQ(DateTimeOf(line), Minutes(2026, 12, 17, 10, 0));
  EXPECT_TRUE(Find<QLabel>(*window_, "LblFunctieB_0")->text().contains(QStringLiteral("10:00")));

  // A double-click edits it: the dialog shows the line; Cancel keeps it.
  const ClockLine before = line;
  bool editShown = false;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    EXPECT_EQ(Find<QTimeEdit>(*d, "TimePic")->time(), QTime(10, 0));
    EXPECT_EQ(Find<QDateEdit>(*d, "DatePic")->date(), QDate(2026, 12, 17));
    EXPECT_TRUE(Find<QRadioButton>(*d, "OptTabel_0")->isChecked());
    EXPECT_EQ(Find<QComboBox>(*d, "CboRepeat")->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>(*d, "CboLd")->currentData().toInt(), 2 * 256 + 1);
    editShown = true;
    QTest::mouseClick(Find<QPushButton>(*d, "CmdCancel"), Qt::LeftButton);
  });
  QTest::mouseDClick(pic(), Qt::LeftButton, {}, At(220, 250));
  EXPECT_TRUE(editShown);
  EXPECT_EQ(line, before);
  EXPECT_EQ(state_.clocks.SelectedClock, 1);

  // Save As writes the file and clears the changed mark; the caption and
  // the Save button follow at the status timer's next tick.
  ui_.AnswerSave(clk);
  Find<QAction>(*window_, "mmuFileSaveAs")->trigger();
  ASSERT_EQ(testing::ReadWholeFile(clk).size(), 1308u);
  EXPECT_FALSE(state_.clocks.ClocksChanged);
  const QString caption = QStringLiteral("Vendolar - ") + QString::fromStdString(clk.string());
  EXPECT_NE(window_->windowTitle(), caption);
  testing::TickStatusTimer(*window_);
  EXPECT_EQ(window_->windowTitle(), caption);
  EXPECT_FALSE(Find<QAction>(*window_, "Tlb_5")->isEnabled());

  // The Delete key on the chart deletes the selected line after its question.
  Click(220, 250);
  ui_.boxAnswers.push_back(MsgResult::Yes);
  QTest::keyClick(pic(), Qt::Key_Delete);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  const testing::AskedBox& question = ui_.boxes.back();
  EXPECT_EQ(question.text.rfind("Mag 50", 0), 0u) << question.text;
  EXPECT_NE(question.text.find(" verwijderd worden?"), std::string::npos) << question.text;
  EXPECT_EQ(question.buttons, MsgButtons::YesNo);
  EXPECT_EQ(question.defaultButton, 1) << "No is the default";
  EXPECT_TRUE(line.IsFree());
  EXPECT_EQ(state_.clocks.SelectedClock, 0);
  testing::TickStatusTimer(*window_);
  EXPECT_TRUE(Find<QAction>(*window_, "Tlb_5")->isEnabled());

  // Open again: the save question first (No), then the file's line is back.
  ui_.boxAnswers.push_back(MsgResult::No);
  ui_.AnswerOpen(clk);
  Find<QAction>(*window_, "mmuFileOpenCLK")->trigger();
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[1].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(line, before);
  EXPECT_FALSE(state_.clocks.ClocksChanged);

  // Closing with a change asks; Cancel keeps the window.
  Click(220, 250);
  Drag({220, 250}, {240, 250});  // 11:00
  ASSERT_TRUE(state_.clocks.ClocksChanged);
  ui_.boxAnswers.push_back(MsgResult::Cancel);
  Find<QAction>(*window_, "mmuClose")->trigger();
  EXPECT_EQ(ui_.boxes.size(), 3u);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(ends_, 0);
  // Yes writes the file to its path, without a dialog, and closes.
  ui_.boxAnswers.push_back(MsgResult::Yes);
  Find<QAction>(*window_, "mmuClose")->trigger();
  EXPECT_EQ(ui_.saveRequests.size(), 1u) << "only the Save As asked for a name";
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(ends_, 1);
  const std::string bytes = testing::ReadWholeFile(clk);
  ASSERT_EQ(bytes.size(), 1308u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[5 + 1]), 11u) << "line 0's hour";
}

// Workday and weekend lines keep their date (the Sunday before the current
// week) when dragged: only the time changes.
TEST_F(ClockWindowTest, ADraggedWorkdayLineChangesOnlyItsTime) {
  L(0) = WorkdayLine(7, 0);
  const ClockLine before = L(0);
  window_->ScrWeeks_Change();
  Drag({160, 110}, {220, 250});  // Tuesday 07:00 to Thursday 10:00
  ClockLine expected = before;
  expected.Hour = 10;
  expected.Minute = 0;
  expected.Day = 13;  // Sunday 13 December 2026
  expected.Month = 12;
  expected.Year = 26;
  EXPECT_EQ(L(0), expected);
  EXPECT_TRUE(state_.clocks.ClocksChanged);
}

// What the screen shows: the workday table's red at the marker of a workday
// and none at a weekend day; a click there selects the line.
TEST_F(ClockWindowTest, ScreenshotShowsAWorkdayMarkersRedAtItsPlace) {
  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  const QImage shot = window_->grab().toImage();
  // The marker triangle of 07:00 lies at x 157..163, y 70 * row + 35..40.
  EXPECT_GT(RedPixels(shot, 2), 3) << "Wednesday";
  EXPECT_EQ(RedPixels(shot, 5), 0) << "Saturday";
  Click(160, 180);
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
}

// On the offscreen screen (smaller than 1366 x 768) the whole window, its
// menus, toolbar buttons and command buttons lie on the screen.
TEST_F(ClockWindowTest, EveryMenuAndButtonLiesOnTheScreen) {
  ExpectEverythingOnScreen(*window_);
  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  Click(160, 250);  // Thursday
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
}

// The week scroll bar shows the following weeks and stops at its last one;
// the table buttons hide and show their lines.
TEST_F(ClockWindowTest, ScrollBarAndTableButtonsRedrawTheWeek) {
  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  auto visibleMarkers = [&] {
    int n = 0;
    for (const Marker& m : window_->Layout().KlokR) n += m.Visible ? 1 : 0;
    return n;
  };
  EXPECT_EQ(visibleMarkers(), 5);
  auto* weeks = Find<QScrollBar>(*window_, "ScrWeeks");
  // Three clicks on the bar's right arrow.
  for (int i = 0; i < 3; ++i)
    QTest::mouseClick(weeks, Qt::LeftButton, {}, QPoint(weeks->width() - 4, weeks->height() / 2));
  EXPECT_EQ(weeks->value(), 3);
  EXPECT_EQ(state_.clocks.WeekStart, std::chrono::local_days{std::chrono::January / 4 / 2027});
  EXPECT_EQ(visibleMarkers(), 5);
  weeks->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(weeks->value(), kMaxWeekOffset);
  EXPECT_EQ(state_.clocks.WeekStart, std::chrono::local_days{std::chrono::December / 14 / 2026} +
                                         std::chrono::days{7 * kMaxWeekOffset});
  weeks->triggerAction(QAbstractSlider::SliderToMinimum);

  QWidget* workday = ToolButton("Tlb_9");
  QTest::mouseClick(workday, Qt::LeftButton);
  EXPECT_FALSE(window_->TableShown(1));
  EXPECT_EQ(visibleMarkers(), 0);
  QTest::mouseClick(workday, Qt::LeftButton);
  EXPECT_EQ(visibleMarkers(), 5);
  EXPECT_EQ(Find<QAction>(*window_, "Tlb_9")->toolTip(), QStringLiteral("Workday table"));
}

// A right-click on a line offers the edit menu through the pop-up service;
// a press on the window's background beeps.
TEST_F(ClockWindowTest, RightClickOffersTheEditMenuAndTheBackgroundBeeps) {
  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  ui_.popupAnswers.push_back(-1);
  QTest::mouseClick(pic(), Qt::RightButton, {}, At(160, 250));
  ASSERT_EQ(ui_.popups.size(), 1u);
  EXPECT_EQ(ui_.popups[0].size(), 7u) << "five new-line entries, Edit, Delete";
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  // On an empty spot: no menu, the selection stays.
  QTest::mouseClick(pic(), Qt::RightButton, {}, At(400, 250));
  EXPECT_EQ(ui_.popups.size(), 1u);
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  const int beeps = ui_.beeps;
  QTest::mouseClick(Find<QWidget>(*window_, "WeekArea"), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(ui_.beeps, beeps + 1);
}

// The clock-line dialog's window close button is Cancel: a line made for
// the dialog is freed again, an edited line stays as it was.
TEST_F(ClockWindowTest, ClosingTheClockLineDialogCancels) {
  testing::WhenModalOf<FrmClkEdit>([](FrmClkEdit* d) { d->close(); });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdAdd"), Qt::LeftButton);
  EXPECT_TRUE(L(0).IsFree());
  EXPECT_TRUE(state_.clocks.ClocksChanged) << "the command marks the table changed all the same";

  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();  // dated the Sunday before this week, as every redraw does
  const ClockLine before = L(0);
  state_.clocks.SelectedClock = 1;
  testing::WhenModalOf<FrmClkEdit>([](FrmClkEdit* d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::keyClick(d, Qt::Key_Escape);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  EXPECT_EQ(L(0), before);
}

// A table and a repeat unit the controls cannot show open the dialog with
// nothing chosen, and OK writes them back as they were.
TEST_F(ClockWindowTest, StoredValuesTheControlsCannotHoldAreKept) {
  ClockLine line = WorkdayLine(8, 0);
  line.Table = 7;
  line.RepeatUnit = 9;
  line.RepeatCount = 2;
  L(0) = line;
  state_.clocks.SelectedClock = 1;
  testing::WhenModalOf<FrmClkEdit>([](FrmClkEdit* d) {
    for (int i = 0; i < 5; ++i)
      EXPECT_FALSE(Find<QRadioButton>(*d, ("OptTabel_" + std::to_string(i)).c_str())->isChecked()) << i;
    EXPECT_EQ(Find<QComboBox>(*d, "CboRepeat")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>(*d, "CboLd")->currentData().toInt(), 1 * 256 + 1);
    QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  EXPECT_EQ(L(0), line);
}

// The dialog keeps the loaded date with its time of day: a daily Monday
// 07:00 line moved to 00:00 steps back from Monday 07:00 and is stored on
// the Sunday before; a line without a chosen function is refused.
TEST_F(ClockWindowTest, DialogStepsBackFromTheLoadedTimeOfDay) {
  ClockLine line = WorkdayLine(7, 0);
  line.Table = 0;  // Monday 14 December 2026 07:00, every day
  L(0) = line;
  state_.clocks.SelectedClock = 1;
  testing::WhenModalOf<FrmClkEdit>([](FrmClkEdit* d) {
    EXPECT_FALSE(Find<QDateEdit>(*d, "DatePic")->isVisible()) << "every 1 day: no reference date";
    Find<QTimeEdit>(*d, "TimePic")->setTime(QTime(0, 0));
    QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  EXPECT_EQ(DateTimeOf(L(0)), Minutes(2026, 12, 13, 0, 0));

  // A function the lists do not offer: nothing chosen, OK refused.
  L(0).FunctionType = 120;
  state_.clocks.SelectedClock = 1;
  bool refused = false;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    EXPECT_EQ(Find<QComboBox>(*d, "CboLd")->currentIndex(), -1);
    EXPECT_FALSE(Find<ValueBoxWidget>(*d, "TxtLvl")->isVisible());
    QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    refused = d->isVisible() && ui_.boxes.size() == 1;
    QTest::mouseClick(Find<QPushButton>(*d, "CmdCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  EXPECT_TRUE(refused);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Select an item!");
  EXPECT_EQ(L(0).FunctionType, 120);
}

// The file commands carry the desktop's standard shortcuts, shown in the
// menus; Return on the chart edits the chosen line.
TEST_F(ClockWindowTest, StandardShortcutsAndReturnOnTheChart) {
  const std::pair<const char*, QKeySequence::StandardKey> keys[] = {
      {"mmuFileNew", QKeySequence::New},       {"mmuFileOpenCLK", QKeySequence::Open},
      {"mmuFileSave", QKeySequence::Save},     {"mmuFileSaveAs", QKeySequence::SaveAs},
      {"mmuClose", QKeySequence::Close},       {"mmuDelete", QKeySequence::Delete}};
  for (const auto& [name, key] : keys) {
    QAction* a = Find<QAction>(*window_, name);
    const QList<QKeySequence> standard = QKeySequence::keyBindings(key);
    if (!standard.isEmpty()) EXPECT_EQ(a->shortcuts(), standard) << name;
    EXPECT_FALSE(a->shortcut().isEmpty()) << name << " has a shortcut on every desktop";
  }

  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  Click(160, 250);
  ASSERT_EQ(state_.clocks.SelectedClock, 1);
  bool edited = false;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    edited = true;
    d->reject();
  });
  QTest::keyClick(pic(), Qt::Key_Return);
  EXPECT_TRUE(edited);
}

}  // namespace
}  // namespace vendolar
