// The main window's commands and the clock-line dialog at their edges, as a
// user meets them: nothing selected, a question answered No, a dialog
// cancelled, a save that fails while the window closes, the selection
// cleared, a level carried from one function group to another and repeat
// counts out of range.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clocks/clock_edit.h"
#include "clocks_window_fixture.h"
#include "tests/clocks/clock_fixture.h"

namespace vendolar {
namespace {

using testing::ClockWindowTest;
using testing::Find;

// Runs `command`, closing and counting every modal window that opens while
// it runs (a command that opens none returns without the timer ever firing).
int ModalsDuring(const std::function<void()>& command) {
  int opened = 0;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&opened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      ++opened;
      modal->close();
    }
  });
  watch.start();
  command();
  return opened;
}

class ClockCommandsTest : public ClockWindowTest {
 protected:
  // Waits until `dialog` is the active window itself: a dialog counts as
  // active for qWaitForWindowActive while its parent still has the focus,
  // and keys that move the focus need it.
  static bool Activated(QWidget* dialog) {
    dialog->activateWindow();
    return QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, testing::kEventPatienceMs);
  }
  QTabBar* Tabs() { return Find<QTabBar>(*window_, "TabClk"); }
  std::vector<int> VisibleInfoBoxes() {
    std::vector<int> shown;
    for (int k = 0; k < 10; ++k)
      if (Find<QFrame>(*window_, ("PicFnc_" + std::to_string(k)).c_str())->isVisible()) shown.push_back(k);
    return shown;
  }
  int RepeatMarkersOf(int i) {
    int n = 0;
    for (const Marker& m : window_->Layout().KlokR) n += m.Visible && m.ClkIndex == -2 - i ? 1 : 0;
    return n;
  }
  // A line set after the last redraw: a redraw would date this workday line
  // on the Sunday before this week (13 December) and give it five markers.
  void PutUndrawnWorkdayLine(int i, int hour) {
    L(i) = WorkdayLine(hour, 0);
    ASSERT_EQ(L(i).Day, 14);
  }
  void ExpectNotRedrawn(int i) {
    EXPECT_EQ(L(i).Day, 14) << "line " << i << " was redated";
    EXPECT_EQ(RepeatMarkersOf(i), 0) << "line " << i;
  }
  // A double-click as the window system delivers it: press, release, the
  // double-click in place of the second press, release.
  void DoubleClick(double x, double y) {
    QTest::mouseClick(pic(), Qt::LeftButton, {}, At(x, y));
    QTest::mouseDClick(pic(), Qt::LeftButton, {}, At(x, y));
    QTest::mouseRelease(pic(), Qt::LeftButton, {}, At(x, y));
  }
};

// ---------------------------------------------------------------------------
// Selection

// A double-click on an empty spot edits the line still selected (the press
// before it finds nothing and keeps the selection); the reselection that
// follows the edit uses the spot just pressed, which held no line.
TEST_F(ClockCommandsTest, DoubleClickOnAnEmptySpotEditsTheLineStillSelected) {
  L(0) = WorkdayLine(7, 0);
  L(1) = WorkdayLine(9, 0);
  window_->ScrWeeks_Change();
  Click(200, 180);  // Wednesday 09:00: line 1
  ASSERT_EQ(state_.clocks.SelectedClock, 2);
  state_.clocks.ClocksChanged = false;
  const ClockLine before = L(1);

  int edited = -1;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    edited = d->NewLd;
    EXPECT_EQ(state_.clocks.SelectedClock, 2) << "the press on the empty spot kept the selection";
    EXPECT_EQ(Find<QTimeEdit>(*d, "TimePic")->time(), QTime(9, 0));
    QTest::mouseClick(Find<QPushButton>(*d, "CmdCancel"), Qt::LeftButton);
  });
  DoubleClick(400, 250);  // Thursday 19:00: nothing there
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(L(1), before);
  EXPECT_TRUE(state_.clocks.ClocksChanged) << "the edit marks the table changed whichever button closed it";
  EXPECT_EQ(state_.clocks.SelectedClock, 0);
  EXPECT_EQ(Tabs()->count(), 0);
}

// Selecting nothing, (0, 0), takes every tab and hides every info box, also
// after the third of three tabs was chosen; the delete command ends so too.
TEST_F(ClockCommandsTest, SelectingNothingLeavesNoTabAndNoInfoBox) {
  for (int i = 0; i < 3; ++i) {
    L(i) = WorkdayLine(7, 0);
    L(i).FunctionNumber = static_cast<std::uint8_t>(i + 1);
  }
  window_->ScrWeeks_Change();
  Click(160, 110);  // Tuesday 07:00
  ASSERT_EQ(Tabs()->count(), 3);
  EXPECT_EQ(VisibleInfoBoxes(), (std::vector<int>{0, 1, 2}));
  QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->tabRect(2).center());
  ASSERT_EQ(state_.clocks.SelectedClock, 3);

  window_->SetSelected(0, 0);
  EXPECT_EQ(state_.clocks.SelectedClock, 0);
  EXPECT_EQ(Tabs()->count(), 0);
  EXPECT_EQ(VisibleInfoBoxes(), std::vector<int>{});

  Click(160, 110);
  ASSERT_EQ(Tabs()->count(), 3);
  ui_.boxAnswers.push_back(MsgResult::Yes);
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdDelete"), Qt::LeftButton);
  ASSERT_TRUE(L(0).IsFree());
  EXPECT_EQ(state_.clocks.SelectedClock, 0);
  EXPECT_EQ(Tabs()->count(), 0);
  EXPECT_EQ(VisibleInfoBoxes(), std::vector<int>{});
}

// ---------------------------------------------------------------------------
// Commands

// With no line selected, every way to edit or delete does nothing: no
// dialog, no question, no redraw, no change mark.
TEST_F(ClockCommandsTest, EditAndDeleteWithNothingSelectedDoNothing) {
  PutUndrawnWorkdayLine(0, 7);
  const ClockLine before = L(0);
  ASSERT_EQ(state_.clocks.SelectedClock, 0);
  state_.clocks.ClocksChanged = false;
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"CmdEdit", [&] { QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton); }},
      {"mmuEditProp", [&] { Find<QAction>(*window_, "mmuEditProp")->trigger(); }},
      {"Return on the chart", [&] { QTest::keyClick(pic(), Qt::Key_Return); }},
      {"CmdDelete", [&] { QTest::mouseClick(Find<QPushButton>(*window_, "CmdDelete"), Qt::LeftButton); }},
      {"mmuDelete", [&] { Find<QAction>(*window_, "mmuDelete")->trigger(); }},
      {"Delete on the chart", [&] { QTest::keyClick(pic(), Qt::Key_Delete); }},
  };
  pic()->setFocus(Qt::OtherFocusReason);
  for (const auto& [name, command] : ways) {
    EXPECT_EQ(ModalsDuring(command), 0) << name;
    EXPECT_TRUE(ui_.boxes.empty()) << name;
    EXPECT_EQ(L(0), before) << name;
    EXPECT_FALSE(state_.clocks.ClocksChanged) << name;
    EXPECT_EQ(state_.clocks.SelectedClock, 0) << name;
  }
  ExpectNotRedrawn(0);
}

// Delete answered No: the line, the selection and the change mark stay as
// they were, whichever the mark was.
TEST_F(ClockCommandsTest, DeleteAnsweredNoChangesNothing) {
  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  for (const bool changed : {false, true}) {
    Click(160, 110);
    ASSERT_EQ(state_.clocks.SelectedClock, 1);
    state_.clocks.ClocksChanged = changed;
    const ClockLine before = L(0);
    ui_.boxes.clear();
    ui_.boxAnswers.push_back(MsgResult::No);
    QTest::mouseClick(Find<QPushButton>(*window_, "CmdDelete"), Qt::LeftButton);
    ASSERT_EQ(ui_.boxes.size(), 1u) << changed;
    EXPECT_EQ(ui_.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(L(0), before) << changed;
    EXPECT_EQ(state_.clocks.ClocksChanged, changed);
    EXPECT_EQ(state_.clocks.SelectedClock, 1) << changed;
    EXPECT_EQ(Tabs()->count(), 1) << changed;
    EXPECT_EQ(RepeatMarkersOf(0), 5) << changed;
  }
}

// The dialog of a new line cancelled: the line is free again, the table
// marked changed, and nothing else follows: no redraw, no new selection,
// SelectedClock still numbering the freed line.
TEST_F(ClockCommandsTest, ACancelledNewLineKeepsTheFreedLinesNumberWithoutARedraw) {
  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  Click(160, 110);
  ASSERT_EQ(state_.clocks.SelectedClock, 1);
  PutUndrawnWorkdayLine(2, 9);
  state_.clocks.ClocksChanged = false;

  int opened = -1;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    opened = d->NewLd;
    QTest::mouseClick(Find<QPushButton>(*d, "CmdCancel"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdAdd"), Qt::LeftButton);
  ASSERT_EQ(opened, 1) << "the first free line";
  EXPECT_TRUE(L(1).IsFree());
  EXPECT_TRUE(state_.clocks.ClocksChanged);
  EXPECT_EQ(state_.clocks.SelectedClock, 2);
  ExpectNotRedrawn(2);
  EXPECT_EQ(Tabs()->count(), 1) << "the tab of the line selected before stays";
  EXPECT_TRUE(Find<QLabel>(*window_, "LblFunctieB_0")->text().contains(QStringLiteral("07:00")));
}

// Closing with changed lines, Yes to the save question, and the write
// fails: the error is shown and the window stays open with its lines still
// marked changed. A No afterwards lets it close.
TEST_F(ClockCommandsTest, ClosingWhenTheSaveFailsShowsTheErrorAndKeepsTheWindow) {
  L(0) = WorkdayLine(7, 0);
  const auto clk = dir_.Path() / "no-such-folder" / "week.clk";
  state_.clocks.ClkPath = clk;
  state_.clocks.ClocksChanged = true;
  ui_.boxAnswers.push_back(MsgResult::Yes);
  Find<QAction>(*window_, "mmuClose")->trigger();
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(ui_.boxes[1].icon, MsgIcon::Critical);
  EXPECT_EQ(ui_.boxes[1].title, kDuvantorTitle);
  EXPECT_TRUE(ui_.saveRequests.empty()) << "the file has a name: no dialog";
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(ends_, 0);
  EXPECT_TRUE(state_.clocks.ClocksChanged);
  EXPECT_EQ(state_.clocks.ClkPath, clk);
  EXPECT_FALSE(std::filesystem::exists(clk));

  ui_.boxAnswers.push_back(MsgResult::No);
  Find<QAction>(*window_, "mmuClose")->trigger();
  EXPECT_EQ(ui_.boxes.size(), 3u);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(ends_, 1);
}

// ---------------------------------------------------------------------------
// Clock-line dialog

// Without a selected line the dialog loads nothing and does not show;
// closing it then frees no line, even as a new line's dialog (whose Cancel
// frees line NewLd, 0 before a load), and presses no table button.
TEST_F(ClockCommandsTest, TheDialogWithNoLineSelectedClosesAtOnceAndChangesNothing) {
  L(0) = WorkdayLine(7, 0);
  const ClockLine before = L(0);
  state_.clocks.SelectedClock = 0;
  state_.clocks.ClocksChanged = false;
  int tablesShown = 0;
  FrmClkEdit dialog(state_, texts_, clock_, window_.get());
  dialog.Action = kEditNew;
  dialog.SetShowTable([&](int) { ++tablesShown; });
  EXPECT_FALSE(dialog.Form_Load());
  EXPECT_FALSE(dialog.isVisible());
  dialog.reject();  // what Cancel, Esc and the close button run
  EXPECT_EQ(L(0), before);
  EXPECT_FALSE(state_.clocks.ClocksChanged);
  EXPECT_EQ(state_.clocks.SelectedClock, 0);
  EXPECT_EQ(tablesShown, 0);
  EXPECT_TRUE(ui_.boxes.empty());
}

// The level box keeps the level when another item of the same group is
// chosen; another group hides it until an item is chosen, and then shows the
// kept level in that group's terms. OK stores the kept level.
TEST_F(ClockCommandsTest, TheLevelIsKeptAcrossItemsAndGroups) {
  const int half = state_.project.LevelTable[50];
  struct Case {
    int level;             // of the dimmer line
    const char* asDimmer;  // the level box on a dimmer
    int group;             // the group chosen next
    QString asOther;       // the level box on its first item
  } cases[] = {
      {half, "50 %", 51, QString::number(half)},  // the buzzer shows the raw level
      {255, "On", 51, QStringLiteral("255")},
      {0, "Off", 1, QStringLiteral("Off")},
  };
  for (const Case& c : cases) {
    ClockLine line = WorkdayLine(7, 0);
    line.FunctionType = 2;
    line.FunctionNumber = 1;
    line.Level = static_cast<std::uint8_t>(c.level);
    L(0) = line;
    state_.clocks.SelectedClock = 1;
    int groupItem = -1;
    testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
      ASSERT_TRUE(Activated(d));
      auto* level = Find<ValueBoxWidget>(*d, "TxtLvl");
      auto* items = Find<QComboBox>(*d, "CboLd");
      auto* groups = Find<QComboBox>(*d, "CboFnc");
      EXPECT_EQ(level->Text(), QString::fromUtf8(c.asDimmer));
      ChooseByKeys(items, 1);  // dimmer 2
      EXPECT_TRUE(level->isVisible()) << c.level;
      EXPECT_EQ(level->Text(), QString::fromUtf8(c.asDimmer)) << "same group";

      ChooseByKeys(groups, groups->findData(c.group));
      EXPECT_EQ(items->currentIndex(), -1);
      EXPECT_FALSE(level->isVisible()) << "no item chosen yet";
      EXPECT_FALSE(Find<QLabel>(*d, "LblLvl")->isVisible());
      ChooseByKeys(items, 0);
      groupItem = items->currentData().toInt();
      EXPECT_TRUE(level->isVisible()) << c.group;
      EXPECT_EQ(level->Text(), c.asOther) << c.group;
      QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
    ASSERT_NE(groupItem, -1);
    EXPECT_EQ(L(0).FunctionType, groupItem >> 8) << c.group;
    EXPECT_EQ(L(0).FunctionNumber, groupItem & 255) << c.group;
    EXPECT_EQ(L(0).Level, c.level) << c.group;
  }
}

// The repeat count typed or stepped stays within 1 to 100: 0 gives 1 (and
// a daily line repeating every 1 day shows no reference date), 500 gives
// 100, the down button stops at 1 and the up button at 100.
TEST_F(ClockCommandsTest, TheRepeatCountStaysWithinOneToAHundred) {
  ClockLine line = WorkdayLine(7, 0);
  line.Table = 0;
  line.RepeatCount = 2;  // every 2 days: the reference date shows
  L(0) = line;
  state_.clocks.SelectedClock = 1;
  bool checked = false;
  testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
    ASSERT_TRUE(Activated(d)) << "leaving a box needs the focus";
    auto* repeat = Find<ValueBoxWidget>(*d, "TxtRepeat");
    auto* date = Find<QDateEdit>(*d, "DatePic");
    ASSERT_EQ(repeat->Text(), QStringLiteral("2"));
    ASSERT_TRUE(date->isVisible());
    const auto type = [&](const char* text) {
      repeat->LineEdit()->setFocus(Qt::MouseFocusReason);
      repeat->LineEdit()->selectAll();
      QTest::keyClicks(repeat->LineEdit(), text);
      QTest::keyClick(repeat->LineEdit(), Qt::Key_Tab);  // leaving the box reads it
    };
    type("0");
    EXPECT_EQ(repeat->Text(), QStringLiteral("1"));
    EXPECT_EQ(repeat->Tag(), 1);
    EXPECT_FALSE(date->isVisible()) << "every 1 day";
    QTest::mouseClick(repeat->DownButton(), Qt::LeftButton);
    EXPECT_EQ(repeat->Text(), QStringLiteral("1"));
    type("500");
    EXPECT_EQ(repeat->Text(), QStringLiteral("100"));
    EXPECT_TRUE(date->isVisible());
    QTest::mouseClick(repeat->UpButton(), Qt::LeftButton);
    EXPECT_EQ(repeat->Text(), QStringLiteral("100"));
    type("0");
    checked = true;
    QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
  });
  QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
  ASSERT_TRUE(checked);
  EXPECT_EQ(L(0).RepeatCount, 1);
  EXPECT_EQ(L(0).RepeatUnit, 3);
}

// Choosing a file in a file dialog makes its folder the working directory:
// the clock file named after a project opened from another folder is saved
// beside the project, and the next dialog opens there.
TEST_F(ClockCommandsTest, AFileChosenInADialogMakesItsFolderTheWorkingDirectory) {
  const testing::KeepWorkingDirectory keep;
  const std::filesystem::path x = dir_.Path() / "x";
  std::filesystem::create_directory(x);
  testing::DemoProject().Save(x / "Villa.nbt");

  ui_.AnswerOpen(x / "Villa.nbt");
  Find<QAction>(*window_, "mmuFileOpenNBT")->trigger();
  ASSERT_EQ(ui_.openRequests.size(), 1u);
  EXPECT_EQ(ui_.openRequests[0].initialDir, keep.was);
  EXPECT_EQ(state_.clocks.ClkPath, "Villa.clk");
  EXPECT_EQ(std::filesystem::current_path(), x);

  L(0) = WorkdayLine(7, 15);
  state_.clocks.ClocksChanged = true;
  Find<QAction>(*window_, "mmuFileSave")->trigger();
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_FALSE(state_.clocks.ClocksChanged);
  EXPECT_TRUE(std::filesystem::exists(x / "Villa.clk"));
  EXPECT_FALSE(std::filesystem::exists(keep.was / "Villa.clk"));

  // The next dialog opens in that folder.
  ui_.CancelOpen();
  Find<QAction>(*window_, "mmuFileOpenCLK")->trigger();
  ASSERT_EQ(ui_.openRequests.size(), 2u);
  EXPECT_EQ(ui_.openRequests[1].initialDir, x);
}

// ---------------------------------------------------------------------------
// Saving under the project's clock-file name

class DefaultNameSaveTest : public ClockCommandsTest {
 protected:
  // One raw line (minute, hour, day, month, year, table, unit, count, type,
  // number, level, next, head) as the clock file holds it.
  static constexpr std::array<std::uint8_t, 13> kEdit = {15, 7, 14, 12, 26, 1, 3, 1, 1, 2, 255, 0xFF, 0xFE};

  DefaultNameSaveTest() {
    std::filesystem::current_path(dir_.Path());
    testing::WriteBytes(dir_.Path() / "a.clk", testing::ClkFile(1, state_.project.SystemType,
                                                       {{0, 6, 14, 12, 26, 0, 0, 0, 1, 1, 255, 0xFF, 0xFE}}));
  }

  // The user's own clock file beside the project `name`.nbt: six lines.
  std::vector<std::uint8_t> PutProjectAndClockFile(const std::string& name) {
    testing::DemoProject().Save(dir_.Path() / (name + ".nbt"));
    const std::vector<std::array<std::uint8_t, 13>> six(6, {0, 8, 15, 12, 26, 1, 3, 1, 1, 1, 255, 0xFF, 0xFE});
    const auto bytes = testing::ClkFile(1, state_.project.SystemType, six);
    testing::WriteBytes(dir_.Path() / (name + ".clk"), bytes);
    return bytes;
  }
  void ReadProject(const std::string& name) {
    ui_.AnswerOpen(dir_.Path() / (name + ".nbt"));
    Find<QAction>(*window_, "mmuFileOpenNBT")->trigger();
    ASSERT_EQ(state_.clocks.ClkPath, name + ".clk");
  }
  void Edit() {
    L(0) = GetClockLine(kEdit);
    state_.clocks.ClocksChanged = true;
  }
  void CtrlS() { QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier); }
  // File › Open and File › Save As, the dialog answered with `clk`.
  void OpenWithMenu(const std::filesystem::path& clk) {
    ui_.AnswerOpen(clk);
    Find<QAction>(*window_, "mmuFileOpenCLK")->trigger();
  }
  void SaveAsWithMenu(const std::filesystem::path& clk) {
    ui_.AnswerSave(clk);
    Find<QAction>(*window_, "mmuFileSaveAs")->trigger();
  }

  const testing::KeepWorkingDirectory keep_;
};

// Open a.clk, an edit, File › Read project file of a project whose clock
// file lies beside it, never opened in this run: every way of saving shows
// the Save As dialog (offering that name) and writes nothing until the user
// confirms there; cancelled, the command that asked goes on as after any
// cancelled save, and a.clk keeps its lines.
TEST_F(DefaultNameSaveTest, EveryWayOfSavingAsksBeforeReplacingAClockFileNeverChosen) {
  const struct Way {
    const char* what;
    std::function<void()> save;
    std::function<void()> check;  // what the cancelled save left of the command
  } ways[] = {
      {"File › Save", [&] { Find<QAction>(*window_, "mmuFileSave")->trigger(); }, [] {}},
      {"Ctrl+S", [&] { CtrlS(); }, [] {}},
      {"the toolbar's Save",
       [&] {
         testing::TickStatusTimer(*window_);
         QTest::mouseClick(ToolButton("Tlb_5"), Qt::LeftButton);
       },
       [] {}},
      {"Yes at New",
       [&] {
         ui_.boxAnswers.push_back(MsgResult::Yes);
         Find<QAction>(*window_, "mmuFileNew")->trigger();
       },
       [&] { EXPECT_EQ(L(0), GetClockLine(kEdit)) << "the lines were not cleared"; }},
      {"Yes at Open",
       [&] {
         ui_.boxAnswers.push_back(MsgResult::Yes);
         Find<QAction>(*window_, "mmuFileOpenCLK")->trigger();
       },
       [&] { EXPECT_TRUE(ui_.openRequests.empty()) << "no open dialog"; }},
      {"Yes at Receive",
       [&] {
         ui_.boxAnswers.push_back(MsgResult::Yes);
         EXPECT_EQ(ModalsDuring([&] { Find<QAction>(*window_, "mmuComGet")->trigger(); }), 0)
             << "no transfer window";
       },
       [] {}},
      {"Yes at closing",
       [&] {
         ui_.boxAnswers.push_back(MsgResult::Yes);
         Find<QAction>(*window_, "mmuClose")->trigger();
       },
       [&] {
         EXPECT_TRUE(window_->isVisible());
         EXPECT_EQ(ends_, 0);
       }},
  };
  int n = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    const std::string name = "p" + std::to_string(n++);
    const auto users = PutProjectAndClockFile(name);
    const auto a = testing::ReadBytes(dir_.Path() / "a.clk");
    OpenWithMenu(dir_.Path() / "a.clk");
    ASSERT_EQ(state_.clocks.ClkPath, dir_.Path() / "a.clk");
    Edit();
    ReadProject(name);
    ui_.boxes.clear();
    ui_.openRequests.clear();
    ui_.saveRequests.clear();

    way.save();

    EXPECT_EQ(ui_.saveRequests.size(), 1u) << "the Save As dialog";
    if (!ui_.saveRequests.empty()) EXPECT_EQ(ui_.saveRequests[0].defaultName, name + ".clk");
    EXPECT_EQ(testing::ReadBytes(dir_.Path() / (name + ".clk")), users) << "replaced without the user's word";
    EXPECT_EQ(testing::ReadBytes(dir_.Path() / "a.clk"), a);
    EXPECT_TRUE(state_.clocks.ClocksChanged);
    EXPECT_EQ(state_.clocks.ClkPath, name + ".clk");
    way.check();
    state_.clocks.ClocksChanged = false;  // the next round starts without a question
  }
}

// Once the user has opened or saved the project's clock file in this run,
// or confirmed it in the Save As dialog that Save showed, Ctrl+S writes it
// without a question; so it does when no file of that name exists.
TEST_F(DefaultNameSaveTest, SaveWritesTheNameWithoutAQuestionOnceTheUserChoseIt) {
  const struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> choose;
  } cases[] = {
      {"opened with Open", [&](const std::filesystem::path& clk) { OpenWithMenu(clk); }},
      {"written with Save As", [&](const std::filesystem::path& clk) { SaveAsWithMenu(clk); }},
      {"confirmed in the dialog Save showed",
       [&](const std::filesystem::path& clk) {
         ui_.AnswerSave(clk);
         CtrlS();
         ASSERT_EQ(ui_.saveRequests.size(), 1u);
       }},
      {"no file of that name", [&](const std::filesystem::path& clk) { std::filesystem::remove(clk); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "q" + std::to_string(n++);
    PutProjectAndClockFile(name);
    const std::filesystem::path clk = dir_.Path() / (name + ".clk");
    ReadProject(name);
    c.choose(clk);
    ASSERT_EQ(state_.clocks.ClkPath.filename(), name + ".clk");
    ui_.boxes.clear();
    ui_.saveRequests.clear();

    Edit();
    CtrlS();

    EXPECT_TRUE(ui_.saveRequests.empty());
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_FALSE(state_.clocks.ClocksChanged);
    const auto written = testing::ReadBytes(clk);
    ASSERT_EQ(written.size(), 1308u);
    EXPECT_TRUE(std::equal(kEdit.begin(), kEdit.end(), written.begin() + 5)) << "line 1 as edited";
  }
}

// The project's clock file, opened or written in this run, is then replaced
// by another program (a nine-line file renamed over it): Ctrl+S shows the
// Save As dialog offering that name and, cancelled there, the nine lines
// stay and the table stays marked changed.
TEST_F(DefaultNameSaveTest, CtrlSAsksBeforeReplacingAFileAnotherProgramPutThereSince) {
  const struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> choose;
  } cases[] = {
      {"opened with Open", [&](const std::filesystem::path& clk) { OpenWithMenu(clk); }},
      {"written with Save As", [&](const std::filesystem::path& clk) { SaveAsWithMenu(clk); }},
  };
  const std::vector<std::array<std::uint8_t, 13>> nineLines(9, {30, 6, 15, 12, 26, 0, 0, 0, 2, 3, 128, 0xFF, 0xFE});
  const auto nine = testing::ClkFile(1, state_.project.SystemType, nineLines);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "r" + std::to_string(n++);
    PutProjectAndClockFile(name);
    const std::filesystem::path clk = dir_.Path() / (name + ".clk");
    ReadProject(name);
    c.choose(clk);
    ASSERT_EQ(state_.clocks.ClkPath, clk);
    testing::WriteBytes(dir_.Path() / "nine.tmp", nine);
    std::filesystem::rename(dir_.Path() / "nine.tmp", clk);
    ui_.boxes.clear();
    ui_.saveRequests.clear();

    Edit();
    CtrlS();

    EXPECT_EQ(ui_.saveRequests.size(), 1u) << "the Save As dialog";
    if (!ui_.saveRequests.empty()) EXPECT_EQ(ui_.saveRequests[0].defaultName, clk.string());
    EXPECT_EQ(testing::ReadBytes(clk), nine) << "replaced without the user's word";
    EXPECT_TRUE(ui_.boxes.empty());
    EXPECT_TRUE(state_.clocks.ClocksChanged);
    state_.clocks.ClocksChanged = false;  // the next round starts without a question
  }
}

}  // namespace
}  // namespace vendolar
