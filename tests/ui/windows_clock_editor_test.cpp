// The main window as a user drives it: adding a line through the clock-line
// dialog, selecting, dragging, editing, deleting, saving, opening and closing
// with the save question; the chart's pixels; the window on a small screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <memory>

#include "clocks/clock_edit.h"
#include "clocks_window_fixture.h"
#include "ui/window_support.h"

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

// A dimmer every 2 hours from Monday 06:00 is found at Friday 18:00, where
// the week draws nothing of it (hour repeats show on the first day only);
// the weekly general mood drawn there is the line a drag moves and Delete
// asks about.
TEST_F(ClockWindowTest, DragAndDeleteActOnTheLineDrawnWhereTheUserPoints) {
  ClockLine dimmer = WorkdayLine(6, 0);  // Monday 14 December 2026
  dimmer.Table = 0;
  dimmer.RepeatUnit = 2;
  dimmer.RepeatCount = 2;
  dimmer.FunctionType = 2;
  dimmer.Level = 128;
  ClockLine mood = WorkdayLine(18, 0);
  mood.Table = 0;
  mood.Day = 18;  // Friday
  mood.RepeatUnit = 4;
  mood.RepeatCount = 1;
  mood.FunctionType = 10;
  L(0) = dimmer;
  L(1) = mood;
  window_->ScrWeeks_Change();
  const ClockLine dimmerBefore = L(0);

  Drag({380, 320}, {420, 320});  // Friday 18:00 to 20:00
  EXPECT_EQ(L(0), dimmerBefore) << "the dimmer line was not pointed at";
  EXPECT_EQ(DateTimeOf(L(1)), Minutes(2026, 12, 11, 20, 0)) << "weekly: stepped back to last week";
  EXPECT_EQ(state_.clocks.SelectedClock, 2);
  EXPECT_EQ(Find<QTabBar>(*window_, "TabClk")->count(), 2) << "both lines are still listed";

  Click(420, 320);
  ui_.boxAnswers.push_back(MsgResult::No);
  QTest::keyClick(pic(), Qt::Key_Delete);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, DeleteQuestion(state_.clocks, state_.project, state_.codes, texts_, 1,
                                              FromQ(QLocale().decimalPoint())));
  EXPECT_NE(ui_.boxes[0].text, DeleteQuestion(state_.clocks, state_.project, state_.codes, texts_, 0,
                                              FromQ(QLocale().decimalPoint())));
}

// Add selects the line it added: a workday line dated before the shown week
// (its own marker not drawn), and a line that reuses a freed entry whose
// marker last stood on another line's spot.
TEST_F(ClockWindowTest, AddSelectsTheLineItAdded) {
  auto addAsTheDialogOpens = [&] {
    testing::WhenModalOf<FrmClkEdit>(
        [&](FrmClkEdit* d) { QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton); });
    QTest::mouseClick(Find<QPushButton>(*window_, "CmdAdd"), Qt::LeftButton);
  };
  addAsTheDialogOpens();
  ASSERT_FALSE(L(0).IsFree());
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  EXPECT_EQ(Find<QTabBar>(*window_, "TabClk")->count(), 1);
  EXPECT_FALSE(Find<QLabel>(*window_, "LblFunctieB_0")->text().isEmpty());

  // Lines 1 and 2 both once on Tuesday 07:00; line 2 is deleted, so its
  // entry is the next one Add takes, its hidden marker still on that spot.
  ClockLine once = WorkdayLine(7, 0);
  once.Table = 0;
  once.Day = 15;
  once.RepeatUnit = 0;
  once.RepeatCount = 0;
  L(0) = once;
  L(1) = once;
  window_->ScrWeeks_Change();
  DeleteClockLine(state_.clocks, 1);
  window_->ScrWeeks_Change();
  window_->SetSelected(0, 0);
  addAsTheDialogOpens();
  ASSERT_FALSE(L(1).IsFree());
  EXPECT_EQ(state_.clocks.SelectedClock, 2) << "not line 1, which stands where the freed marker stood";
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

// A line every 52 weeks dated 18 December 2025 lies before the date box's
// usual range (now - 30 weeks on): the box shows the line's own date, and OK
// keeps it.
TEST_F(ClockWindowTest, TheDateBoxShowsTheLinesOwnDateAndOkKeepsIt) {
  ClockLine line = WorkdayLine(8, 0);
  line.Table = 0;
  line.Day = 18;
  line.Month = 12;
  line.Year = 25;
  line.RepeatUnit = 4;
  line.RepeatCount = 52;
  L(0) = line;
  state_.clocks.SelectedClock = 1;
  testing::WhenModalOf<FrmClkEdit>([](FrmClkEdit* d) {
    auto* date = Find<QDateEdit>(*d, "DatePic");
    EXPECT_TRUE(date->isVisible());
    EXPECT_EQ(date->date(), QDate(2025, 12, 18));
    EXPECT_LE(date->minimumDate(), QDate(2025, 12, 18));
    EXPECT_EQ(date->maximumDate(), QDate(2026, 12, 17).addDays(7 * 40)) << "now + 40 weeks, as before";
    QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  EXPECT_EQ(L(0), line);

  // Dates the two-digit year cannot name are never offered: 1969 to 2068.
  L(0).Year = 69;
  L(0).Day = 1;
  L(0).Month = 1;
  state_.clocks.SelectedClock = 1;
  testing::WhenModalOf<FrmClkEdit>([](FrmClkEdit* d) {
    auto* date = Find<QDateEdit>(*d, "DatePic");
    EXPECT_EQ(date->date(), QDate(1969, 1, 1));
    EXPECT_EQ(date->minimumDate(), QDate(1969, 1, 1));
    d->reject();
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
}

// A dimmer level the level table does not hold (128) shows as its nearest
// percentage; OK stores 128 again unless the user typed in or stepped the
// box, also after the focus passed through it.
TEST_F(ClockWindowTest, AnUntouchedLevelIsStoredAsLoaded) {
  ClockLine line = WorkdayLine(8, 0);
  line.FunctionType = 2;
  line.Level = 128;
  ASSERT_NE(state_.project.LevelTable[50], 128);
  L(0) = line;
  window_->ScrWeeks_Change();
  const ClockLine shown = L(0);
  auto edit = [&](const std::function<void(FrmClkEdit*, ValueBoxWidget*)>& act) {
    state_.clocks.SelectedClock = 1;
    testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(d));
      auto* level = Find<ValueBoxWidget>(*d, "TxtLvl");
      ASSERT_TRUE(level->isVisible());
      act(d, level);
      QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  };
  edit([](FrmClkEdit*, ValueBoxWidget*) {});
  EXPECT_EQ(L(0).Level, 128);
  // The focus passes through the box.
  edit([](FrmClkEdit* d, ValueBoxWidget* level) {
    level->LineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(level->LineEdit(), Qt::Key_Tab);
    EXPECT_FALSE(level->LineEdit()->hasFocus());
    (void)d;
  });
  EXPECT_EQ(L(0).Level, 128);
  // Another dimmer of the same group keeps it too.
  edit([](FrmClkEdit* d, ValueBoxWidget*) { ChooseByKeys(Find<QComboBox>(*d, "CboLd"), 1); });
  EXPECT_EQ(L(0).Level, 128);
  EXPECT_NE(L(0).FunctionNumber, shown.FunctionNumber);
  // Stepped: the stepped level.
  edit([](FrmClkEdit*, ValueBoxWidget* level) { QTest::mouseClick(level->UpButton(), Qt::LeftButton); });
  EXPECT_NE(L(0).Level, 128);
  // Typed: the typed level.
  L(0).Level = 128;
  edit([](FrmClkEdit*, ValueBoxWidget* level) {
    level->LineEdit()->setFocus(Qt::MouseFocusReason);
    level->LineEdit()->selectAll();
    QTest::keyClicks(level->LineEdit(), "50");
  });
  EXPECT_EQ(L(0).Level, state_.project.LevelTable[50]);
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
namespace vendolar {
namespace {

using testing::ClockWindowTest;
using testing::Find;

// Counts the mouse presses and clicks anything in the program receives.
class MouseWatch : public QObject {
 public:
  MouseWatch() { qApp->installEventFilter(this); }
  ~MouseWatch() override { qApp->removeEventFilter(this); }
  int presses = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) ++presses;
    return false;
  }
};

QWidget* Focused(QWidget* fallback) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : fallback;
}

// With the keyboard alone: Tab reaches the week, Left and Right choose a
// line, Return edits it (its time stepped with Up, Return for OK), the menu
// key offers the edit menu and Delete deletes it.
TEST_F(ClockWindowTest, TheKeyboardAloneSelectsEditsAndDeletesALine) {
  L(0) = WorkdayLine(7, 0);  // Monday to Friday 07:00
  ClockLine once = WorkdayLine(10, 0);
  once.Table = 0;
  once.RepeatUnit = 0;
  once.Day = 16;  // Wednesday
  L(1) = once;
  window_->ScrWeeks_Change();
  MouseWatch mouse;

  for (int i = 0; i < 20 && !pic()->hasFocus(); ++i) QTest::keyClick(Focused(window_.get()), Qt::Key_Tab);
  ASSERT_TRUE(pic()->hasFocus()) << "Tab reaches the week";
  for (int i = 0; i < 3; ++i) QTest::keyClick(pic(), Qt::Key_Right);  // Monday, Tuesday, Wednesday 07:00
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  QTest::keyClick(pic(), Qt::Key_Right);  // Wednesday 10:00
  EXPECT_EQ(state_.clocks.SelectedClock, 2);
  QTest::keyClick(pic(), Qt::Key_Left);
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  QTest::keyClick(pic(), Qt::Key_Right);
  ASSERT_EQ(state_.clocks.SelectedClock, 2);
  EXPECT_TRUE(Find<QLabel>(*window_, "LblFunctieB_0")->text().contains(QStringLiteral("10:00")));

  bool edited = false;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
    for (int i = 0; i < 10 && !Find<QTimeEdit>(*d, "TimePic")->hasFocus(); ++i)
      QTest::keyClick(Focused(d), Qt::Key_Tab);
    ASSERT_TRUE(Find<QTimeEdit>(*d, "TimePic")->hasFocus());
    QTest::keyClick(Focused(d), Qt::Key_Up);  // the hour
    EXPECT_EQ(Find<QTimeEdit>(*d, "TimePic")->time(), QTime(11, 0));
    edited = true;
    QTest::keyClick(Focused(d), Qt::Key_Return);
    if (d->isVisible()) d->reject();
  });
  QTest::keyClick(pic(), Qt::Key_Return);
  ASSERT_TRUE(edited);
  EXPECT_EQ(L(1).Hour, 11);
  EXPECT_EQ(state_.clocks.SelectedClock, 2);
  // The window system gives the main window back its activation, and the
  // week its focus.
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window_.get(); }));
  EXPECT_TRUE(pic()->hasFocus());

  ui_.popupAnswers.push_back(-1);
  QTest::keyClick(Focused(window_.get()), Qt::Key_Menu);
  EXPECT_EQ(ui_.popups.size(), 1u);

  ui_.boxAnswers.push_back(MsgResult::Yes);
  QTest::keyClick(Focused(window_.get()), Qt::Key_Delete);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_TRUE(L(1).IsFree());
  EXPECT_FALSE(L(0).IsFree());
  EXPECT_EQ(mouse.presses, 0);
}

// The clock-line dialog's Tab order runs as its controls stand: the table
// choice first, then time and date, function type and name, level, repeat,
// OK and Cancel.
TEST_F(ClockWindowTest, TheClockLineDialogTabsInItsVisualOrder) {
  ClockLine line = WorkdayLine(8, 0);
  line.Table = 3;
  line.RepeatUnit = 4;
  line.RepeatCount = 2;
  L(0) = line;
  state_.clocks.SelectedClock = 1;
  std::vector<std::string> order;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
    for (int i = 0; i < 20; ++i) {
      QWidget* f = Focused(d);
      // A control made of parts (a value box's text, a time box's sections)
      // counts once.
      QWidget* control = qobject_cast<ValueBoxWidget*>(f->parentWidget()) ? f->parentWidget() : f;
      const std::string name = control->objectName().toStdString();
      if (order.empty() || order.back() != name) order.push_back(name);
      if (order.size() > 1 && name == order.front()) break;
      QTest::keyClick(f, Qt::Key_Tab);
    }
    d->reject();
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  EXPECT_EQ(order, (std::vector<std::string>{"OptTabel_3", "TimePic", "DatePic", "CboFnc", "CboLd", "TxtLvl", "TxtRepeat",
                                             "CboRepeat", "CmdOK", "CmdCancel", "OptTabel_3"}));
}

}  // namespace
}  // namespace vendolar
