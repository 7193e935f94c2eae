// The shell's windows driven through real clicks and keys: the start-action
// dialog, the language window, the splash, the main window's day pictures,
// its project command and its unload.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimeEdit>
#include <QTimer>
#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QScreen>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/system.h"
#include "shell/app_state.h"
#include "platform/texts.h"
#include "support/fake_ui.h"
#include "support/id_table.h"
#include "ui/frm_clk_edit.h"
#include "ui/frm_com.h"
#include "ui/frm_klokken.h"
#include "ui/frm_select_clk_act.h"
#include "ui/frm_start.h"
#include "ui/frm_taal.h"
#include "ui/value_box_widget.h"
#include "ui/window_support.h"
#include "windows_test_support.h"

namespace vendolar {
namespace {

using testing::CaptionOf;
using testing::FakeUi;

// ---------------------------------------------------------------------------
// Start-action dialog

// Records which operation ran and whether the dialog was still on screen.
class RecordingMainWindow : public MainWindowActions {
 public:
  // Set after the dialog is built and before it runs, so Record can tell whether this dialog was
  // on screen when an operation ran; while it is null every call is recorded as not visible.
  QWidget* dialog = nullptr;
  std::vector<std::string> calls;
  // Kept parallel to calls: entry i tells whether the dialog was visible when calls[i] ran.
  std::vector<bool> dialogVisible;

  void mmuFileOpenCLK_Click() override { Record("mmuFileOpenCLK_Click"); }
  void mmuComGet_Click() override { Record("mmuComGet_Click"); }
  void mmuFileNew_Click() override { Record("mmuFileNew_Click"); }

 private:
  // Both vectors grow together in one place, so they always have the same length and the same
  // index describes the same call.
  void Record(const char* name) {
    calls.push_back(name);
    dialogVisible.push_back(dialog && dialog->isVisible());
  }
};

enum class Input { Click, Key };
// One way out of the dialog: target is the object name of the button to click, key is the Qt key
// code sent for keyboard cases, and calls is the exact sequence of operations expected, empty when
// the way out runs none.
struct SelectCase {
  const char* name;
  Input input;
  const char* target;  // button to click, unused for keys
  int key;
  std::vector<std::string> calls;
};
// Cases print as their names, so each one is told apart in the test list.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class SelectClkActTest : public ::testing::TestWithParam<SelectCase> {};

// The input callback is registered before exec() because exec() blocks until the dialog closes, so
// the click or key has to arrive while the modal loop is running.
TEST_P(SelectClkActTest, EachWayOutRunsItsOperationWithTheDialogHidden) {
  const SelectCase& c = GetParam();
  AppState state;
  MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  const Texts texts(table, state.project.SystemSettings.LanguageOffset, ui);
  RecordingMainWindow main;
  FrmSelectClkAct dialog(texts, main);
  // Must happen before exec(), or Record would see a null dialog and every visibility check would
  // pass without testing anything.
  main.dialog = &dialog;
  dialog.Form_Load();

  testing::WhenModalOf<FrmSelectClkAct>([&c](FrmSelectClkAct* d) {
    if (c.input == Input::Click) {
      // An ASSERT inside the lambda only returns from the lambda, so a missing button fails the
      // test but still leaves exec() waiting for some other way to close.
      auto* button = d->findChild<QPushButton*>(QString::fromUtf8(c.target));
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      // Keys go to the focused widget, so the test waits until the dialog is the active window; if
      // nothing has focus the key goes to the dialog itself.
      ASSERT_TRUE(QTest::qWaitForWindowActive(d));
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : d, static_cast<Qt::Key>(c.key));
    }
  });
  dialog.exec();

  // Vector equality checks order and count, so Enter must run the open-file operation exactly once
  // and Esc must run nothing at all.
  EXPECT_EQ(main.calls, c.calls);
  // For Esc and Cancel no call was recorded and this loop checks nothing; only the final
  // visibility check applies to them.
  for (bool visible : main.dialogVisible) EXPECT_FALSE(visible) << "the dialog is hidden before the operation";
  EXPECT_FALSE(dialog.isVisible());
}

// Return leads to the same operation as the cmdOpenF button, and Esc behaves like CmdCancel; the
// key cases leave target empty and the click cases leave key at 0.
INSTANTIATE_TEST_SUITE_P(
    WaysOut, SelectClkActTest,
    ::testing::Values(SelectCase{"Enter", Input::Key, "", Qt::Key_Return, {"mmuFileOpenCLK_Click"}},
                      SelectCase{"Esc", Input::Key, "", Qt::Key_Escape, {}},
                      SelectCase{"ReadFile", Input::Click, "cmdOpenF", 0, {"mmuFileOpenCLK_Click"}},
                      SelectCase{"Fetch", Input::Click, "CmdLoad_0", 0, {"mmuComGet_Click"}},
                      SelectCase{"Empty", Input::Click, "CmdNew_1", 0, {"mmuFileNew_Click"}},
                      SelectCase{"Cancel", Input::Click, "CmdCancel", 0, {}}));

// ---------------------------------------------------------------------------
// Language window

struct LanguageCase {
  // The N in the object name CmdTaal_N.
  int button;
  // Expected value of both the project's LanguageOffset and the shell's IniLanguage after the
  // click.
  std::int32_t offset;
  const char* caption;
};
// Names each case by button and offset, for example CmdTaal_2_20000.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "CmdTaal_" << c.button << "_" << c.offset; }

class LanguageWindowTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageWindowTest, ButtonSetsTheOffsetAndCloses) {
  const LanguageCase& c = GetParam();
  AppState state;
  // Both values start at -1 rather than the default, so a click that writes 0 (English) can be
  // told apart from a click that changed nothing.
  state.project.SystemSettings.LanguageOffset = -1;
  state.shell.IniLanguage = -1;
  FrmTaal window(state);
  window.Form_Load();
  // The title and the frame caption are the same in every case, whatever language is about to be
  // chosen.
  EXPECT_EQ(window.windowTitle().toStdString(), "DUVANTOR Domotic System");
  EXPECT_EQ(CaptionOf(window, QStringLiteral("fraSelectA")).toStdString(), "&Select Language: ");
  const QString name = QStringLiteral("CmdTaal_%1").arg(c.button);
  EXPECT_EQ(CaptionOf(window, name).toStdString(), c.caption);

  testing::WhenModalOf<FrmTaal>([name](FrmTaal* w) {
    auto* button = w->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  });
  // A button click accepts the dialog; closing it without a choice rejects it (see
  // ClosingWithoutAChoiceChangesNothing).
  EXPECT_EQ(window.exec(), QDialog::Accepted);
  EXPECT_EQ(state.project.SystemSettings.LanguageOffset, c.offset);
  EXPECT_EQ(state.shell.IniLanguage, c.offset);
  EXPECT_FALSE(window.isVisible());
}

// Buttons 0 to 6 step the offset by 10000 each, so button 3 gives 30000; button 7 breaks that
// pattern.
INSTANTIATE_TEST_SUITE_P(EightButtons, LanguageWindowTest,
                         ::testing::Values(LanguageCase{0, 0, "English"}, LanguageCase{1, 10000, "Nederlands"},
                                           LanguageCase{2, 20000, "Français"}, LanguageCase{3, 30000, "Deutsch"},
                                           LanguageCase{4, 40000, "Spaans"}, LanguageCase{5, 50000, "Italiaans"},
                                           LanguageCase{6, 60000, "Português"},
                                           // The Hebrew texts live in the block at 5000.
                                           LanguageCase{7, 5000, "Hebrew"}));

// Each of the kButtons buttons must sit strictly lower than the one before; lastTop starts at -1
// so a first button at y = 0 still passes.
TEST(LanguageWindow, ButtonsStandInIndexOrderTopToBottom) {
  AppState state;
  FrmTaal window(state);
  window.Form_Load();
  int lastTop = -1;
  for (int i = 0; i < FrmTaal::kButtons; ++i) {
    auto* b = window.findChild<QPushButton*>(QStringLiteral("CmdTaal_%1").arg(i));
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->y(), lastTop);
    lastTop = b->y();
  }
}

// Closing the window rejects the dialog, and both values keep the 0 that a fresh AppState starts
// with.
TEST(LanguageWindow, ClosingWithoutAChoiceChangesNothing) {
  AppState state;
  FrmTaal window(state);
  window.Form_Load();
  testing::WhenModalOf<FrmTaal>([](FrmTaal* w) { w->close(); });
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_EQ(state.project.SystemSettings.LanguageOffset, 0);
  EXPECT_EQ(state.shell.IniLanguage, 0);
}

// ---------------------------------------------------------------------------
// Splash window

class FixedSysInfo : public SysInfo {
 public:
  // Returns fixed values, so the splash text does not depend on the machine the test runs on.
  FixedSysInfo(int id, std::string version) : id_(id), version_(std::move(version)) {}
  int PlatformId() const override { return id_; }
  std::string OsVersionText() const override { return version_; }

 private:
  int id_;
  std::string version_;
};

struct SplashCase {
  int platform;
  const char* version;
  const char* text;
};
// Names each case by its platform id, for example PlatformId_2.
void PrintTo(const SplashCase& c, std::ostream* os) { *os << "PlatformId_" << c.platform; }

class SplashTest : public ::testing::TestWithParam<SplashCase> {};

// Before Form_Load the labels hold the placeholders "Version" and "Platform"; Form_Load replaces
// them. The version text is the same in every case, while the platform text follows the SysInfo
// values.
TEST_P(SplashTest, LabelsShowVersionAndPlatformInArial) {
  const SplashCase& c = GetParam();
  const FixedSysInfo info(c.platform, c.version);
  FrmStart splash(info);
  auto* version = splash.findChild<QLabel*>(QStringLiteral("lblVersion"));
  auto* platform = splash.findChild<QLabel*>(QStringLiteral("lblPlatform"));
  ASSERT_NE(version, nullptr);
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(version->text().toStdString(), "Version");
  EXPECT_EQ(platform->text().toStdString(), "Platform");
  splash.Form_Load();
  EXPECT_EQ(version->text().toStdString(), "Version 2.65/3");
  EXPECT_EQ(platform->text().toStdString(), c.text);
  EXPECT_EQ(version->font().family().toStdString(), "Arial");
  EXPECT_EQ(platform->font().family().toStdString(), "Arial");
  auto* frame = splash.findChild<QWidget*>(QStringLiteral("fraMainFrame"));
  ASSERT_NE(frame, nullptr);
  // The logo is searched for under fraMainFrame, so it must be a descendant of that frame and not
  // just of the window.
  auto* logo = frame->findChild<QLabel*>(QStringLiteral("ImgLogo"));
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->pixmap().isNull());
}

// Known ids give "<name>, <version>" (id 1 with "4.1" gives "Windows 95, 4.1"), id 0 gives
// "Unidentified", and id 3 leaves the placeholder "Platform" untouched.
INSTANTIATE_TEST_SUITE_P(Platforms, SplashTest,
                         ::testing::Values(SplashCase{0, "4.1", "Unidentified"},
                                           SplashCase{1, "4.1", "Windows 95, 4.1"},
                                           SplashCase{2, "5", "Windows NT, 5"},
                                           SplashCase{kPlatformLinux, "6.1", "Linux, 6.1"},
                                           SplashCase{3, "4", "Platform"}));

// ---------------------------------------------------------------------------
// Centring

TEST(CenterWindow, PutsTheWindowInTheMiddleOfItsScreen) {
  // The odd size leaves a half-pixel remainder: on a 1920-pixel-wide screen, 501 wide gives a left
  // edge of (1920 - 501) / 2 = 709.5, which rounds either way, hence the tolerance of 1.
  for (const QSize size : {QSize(300, 200), QSize(501, 333)}) {
    QWidget w;
    w.setFixedSize(size);
    CenterWindow(w);
    const QRect screen = w.screen()->geometry();
    EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(w.frameGeometry().center().y(), screen.center().y(), 1);
    // Centring only moves the window; the fixed size must come through unchanged.
    EXPECT_EQ(w.size(), size);
  }
}

// With no clamping, the overflow is split evenly: 200 pixels too wide puts the left edge 100
// pixels off screen, and 100 pixels too tall puts the top edge 50 pixels above it.
TEST(CenterWindow, AWindowLargerThanTheScreenGetsANegativeEdge) {
  QWidget w;
  const QRect screen = w.screen()->geometry();
  w.setFixedSize(screen.width() + 200, screen.height() + 100);
  CenterWindow(w);
  EXPECT_NEAR(w.frameGeometry().x(), screen.x() - 100, 1);
  EXPECT_NEAR(w.frameGeometry().y(), screen.y() - 50, 1);
}

// ---------------------------------------------------------------------------
// Main window

class MainWindowTest : public ::testing::Test {
 protected:
  // ini_ uses dir_ and texts_ uses state_, table_ and ui_; all of them are declared before the
  // members that use them, so member initialization order builds them first.
  MainWindowTest()
      : ini_(dir_.Path() / "Galdrin.ini"), texts_(table_, state_.project.SystemSettings.LanguageOffset, ui_) {}

  // Returns null when the window has no such label; callers check the result before using it.
  QLabel* Day(FrmKlokken& w, int d) { return w.findChild<QLabel*>(QStringLiteral("ImgDay_%1").arg(d)); }

  // cells[d] is 0 for the workday picture (clip cell 0) and 1 for the weekend picture (clip cell
  // 1). Pictures are compared pixel by pixel through QImage, and day d sits at y = 70 * d + 15, so
  // day 0 is at 15 and day 6 at 435.
  void ExpectDayCells(FrmKlokken& w, const std::array<int, 7>& cells) {
    const QImage workday = w.PicClipCell(0).toImage();
    const QImage weekend = w.PicClipCell(1).toImage();
    // If both cells looked the same, every day comparison below would pass whatever the flags
    // were.
    ASSERT_NE(workday, weekend);
    for (int d = 0; d < 7; ++d) {
      QLabel* img = Day(w, d);
      ASSERT_NE(img, nullptr);
      EXPECT_EQ(img->pixmap().toImage(), cells[static_cast<std::size_t>(d)] == 0 ? workday : weekend) << "day " << d;
      EXPECT_EQ(img->pos(), QPoint(0, 70 * d + 15)) << "day " << d;
    }
  }

  testing::TempDir dir_;
  IniFile ini_;
  AppState state_;
  MapStringTable table_ = testing::IdNamingTable();
  FakeUi ui_;
  RealClock clock_;
  // Declared last because it is built from state_, table_ and ui_.
  Texts texts_;
};

TEST_F(MainWindowTest, LoadSetsDayPicturesFromTheWorkdayFlags) {
  struct Case {
    std::array<std::uint8_t, 7> flags;
    std::array<int, 7> cells;
  };
  // Only a flag value of 1 gives the workday picture here; 0, 2 and 255 all give the weekend
  // picture.
  const Case cases[] = {
      {{1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 1}},
      {{2, 255, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    state_.project.SystemSettings.WorkdayFlags = c.flags;
    // A new window is built for each case, so each load reads that case's flags.
    FrmKlokken window(state_, ini_, texts_, ui_, clock_);
    // Something drawn on the week over a day picture before the pictures are
    // set (as the week's markers are) stays in front of them.
    auto* pic = window.findChild<QFrame*>(QStringLiteral("Pic"));
    ASSERT_NE(pic, nullptr);
    // The probe is a child of Pic covering day 3, inset by 5 pixels. It is shown before Form_Load,
    // so if setting the pictures raised the day labels, childAt would find the label instead of
    // the probe.
    QWidget probe(pic);
    probe.setGeometry(Day(window, 3)->geometry().adjusted(5, 5, -5, -5));
    probe.show();
    window.Form_Load();
    ExpectDayCells(window, c.cells);
    EXPECT_EQ(pic->childAt(probe.geometry().center()), &probe);
  }
}

TEST_F(MainWindowTest, LoadShowsTheHourglassWhileItWorksAndLeavesTheLogicReady) {
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.Form_Load();
  // Exactly one busy-on and then one busy-off, in that order.
  EXPECT_EQ(ui_.busyCalls, (std::vector<bool>{true, false}));
  // The load duties ran: level table and the free-entry name.
  EXPECT_EQ(state_.project.LevelTable[100], 255);
  EXPECT_EQ(state_.project.EmptyName.View(), std::string(50, ' '));
  // The week shows all five tables.
  for (int t = 0; t < 5; ++t) EXPECT_TRUE(window.TableShown(t));
}

TEST_F(MainWindowTest, LoadStartsTheWeekOnMondayAndOffersTheOpenProjectMenu) {
  struct FixedClock : Clock {
    // A Sunday evening; the expected week start is the Monday six days earlier, across the year
    // end, so Sunday counts as the last day of the week rather than the first.
    std::chrono::local_seconds Now() const override {
      using namespace std::chrono;
      return local_days{2027y / January / 3} + 21h + 5min;  // a Sunday
    }
    std::chrono::steady_clock::time_point Monotonic() const override { return {}; }
  } clock;
  // This program always offers the command.
  for (const char* appName : {"Vendolar", ""}) {
    state_.shell.AppName = appName;
    FrmKlokken window(state_, ini_, texts_, ui_, clock);
    window.Form_Load();
    EXPECT_EQ(state_.clocks.WeekStart, std::chrono::local_days{std::chrono::December / 28 / 2026});
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("mmuFileOpenNBT"))->isVisible()) << appName;
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("mmuSep2"))->isVisible()) << appName;
  }
}

TEST_F(MainWindowTest, OpenProjectMenuAsksForAProjectFileAndRefreshesTheDayPictures) {
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.Form_Load();
  // The flags are changed after the load, so the new pictures checked below can only come from the
  // menu command.
  state_.project.SystemSettings.WorkdayFlags = {0, 0, 1, 1, 1, 1, 1};
  // The fake's next file request is cancelled, so the command must still refresh the pictures
  // without taking on a project path.
  ui_.CancelOpen();
  window.findChild<QAction*>(QStringLiteral("mmuFileOpenNBT"))->trigger();
  ASSERT_EQ(ui_.openRequests.size(), 1u);
  EXPECT_EQ(ui_.openRequests[0].filter, "Galdrin bestanden (*.nbt) |*.nbt|Alle bestanden (*.*) |*.*");
  EXPECT_TRUE(state_.project.NbtPath.empty());
  // The flags {0, 0, 1, 1, 1, 1, 1} map to the cells {1, 1, 0, 0, 0, 0, 0}, under the same rule as
  // at load.
  ExpectDayCells(window, {1, 1, 0, 0, 0, 0, 0});
  EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor) << "the window's pointer is normal afterwards";
}

struct UnloadCase {
  const char* name;
  // A plain function pointer; the captureless lambdas in the instantiation convert to it.
  void (*close)(FrmKlokken&);
};
void PrintTo(const UnloadCase& c, std::ostream* os) { *os << c.name; }

// Combines the main-window fixture with a parameter, so each way of closing gets the same temp
// directory and state.
class MainWindowUnloadTest : public MainWindowTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(MainWindowUnloadTest, WritesGlobalThenClockThenEndsTheProgram) {
  state_.project.SystemSettings.LanguageOffset = 20000;
  state_.project.SystemSettings.Baudrate = 9600;
  state_.shell.ComPort = 3;
  state_.project.NbtPath = dir_.Path() / "Villa.nbt";
  state_.clocks.TimeSet = 1;
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  int ends = 0;
  std::string fileAtEnd;
  // The hook counts the program ends and takes a snapshot of the ini file at that moment;
  // comparing it with the final file shows nothing is written after the end.
  window.SetProgramEnd([&] {
    ++ends;
    fileAtEnd = testing::ReadWholeFile(ini_.Path());
  });
  window.Form_Load();
  window.show();
  GetParam().close(window);

  EXPECT_EQ(ends, 1);
  const std::string file = testing::ReadWholeFile(ini_.Path());
  EXPECT_EQ(file, fileAtEnd) << "everything is written before the program ends";
  const auto global = file.find("[Global]");
  const auto clock = file.find("[Clock]");
  ASSERT_NE(global, std::string::npos);
  ASSERT_NE(clock, std::string::npos);
  // Compares byte positions in the file, so [Global] must be written before [Clock].
  EXPECT_LT(global, clock);
  EXPECT_EQ(ini_.GetString("Global", "Language", "", 15), "20000");
  EXPECT_EQ(ini_.GetString("Global", "Baudrate", "", 10), "9600");
  EXPECT_EQ(ini_.GetString("Global", "ComPort", "", 10), "3");
  EXPECT_EQ(ini_.GetString("Clock", "NBTFile", "", 250), (dir_.Path() / "Villa.nbt").string());
  EXPECT_EQ(ini_.GetString("Clock", "TimeSet", "", 10), "1");
  EXPECT_FALSE(window.isVisible());
}

// Both the close menu action and an ordinary window close must take the same unload path.
INSTANTIATE_TEST_SUITE_P(
    Ways, MainWindowUnloadTest,
    ::testing::Values(
        UnloadCase{"CloseMenu", [](FrmKlokken& w) { w.findChild<QAction*>(QStringLiteral("mmuClose"))->trigger(); }},
        UnloadCase{"WindowClose", [](FrmKlokken& w) { w.close(); }}));

// ---------------------------------------------------------------------------
// The controls the clock editor and the link work with: present, of their
// kind, and in the state the windows start in.

template <class W>
W* Find(QObject& root, const char* name) {
  // Uses EXPECT rather than ASSERT, so a missing control is reported with its name while the
  // caller still gets null back; callers that go on to use the result check it first, and the
  // others only check that the control exists.
  W* w = root.findChild<W*>(QString::fromUtf8(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Return presses the focused action button, as in a dialog.
TEST_F(MainWindowTest, ReturnPressesTheFocusedActionButton) {
  // The window is shown but not loaded, which is enough for its buttons to take focus and keys.
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const char* name : {"CmdAdd", "CmdEdit", "CmdDelete", "CmdTest"}) {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // Counts the clicked signals, so each Return must click exactly one button once.
    QSignalSpy clicked(button, &QPushButton::clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1) << name;
  }
  // With this empty hook, any program end the window triggers later in the test does nothing.
  window.SetProgramEnd([] {});
}

TEST_F(MainWindowTest, WeekViewControlsStandReady) {
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.Form_Load();
  auto* pic = Find<QWidget>(window, "Pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->size(), QSize(520, 504));
  // Each day picture must be a direct child of Pic, not just somewhere inside the window.
  for (int d = 0; d < 7; ++d) EXPECT_EQ(Day(window, d)->parentWidget(), pic);
  auto* weeks = Find<QScrollBar>(window, "ScrWeeks");
  ASSERT_NE(weeks, nullptr);
  EXPECT_EQ(weeks->orientation(), Qt::Horizontal);
  EXPECT_EQ(weeks->minimum(), 0);
  EXPECT_EQ(weeks->value(), 0);
  Find<QTabBar>(window, "TabClk");
  for (int k = 0; k < 10; ++k) {
    const std::string n = std::to_string(k);
    // Each of the ten boxes PicFnc_0 to PicFnc_9 holds its own two labels and image, with the same
    // number at the end of their names.
    auto* box = Find<QWidget>(window, ("PicFnc_" + n).c_str());
    ASSERT_NE(box, nullptr);
    for (const char* inner : {"LblFunctieA_", "LblFunctieB_", "ImgFnc_"})
      Find<QLabel>(*box, (inner + n).c_str());
  }
  // The legend images are numbered from 1 to 9, while the labels below are numbered from 0.
  for (int i = 1; i <= 9; ++i) Find<QLabel>(window, ("ImgLegende_" + std::to_string(i)).c_str());
  for (int i = 0; i < 2; ++i) Find<QLabel>(window, ("LblGaldrin_" + std::to_string(i)).c_str());
  // The test control's face keeps its size whatever it is given.
  auto* face = Find<QFrame>(window, "Frame1");
  ASSERT_NE(face, nullptr);
  // Asking for 200 by 200 is ignored; the size stays at 43 by 41.
  face->resize(200, 200);
  EXPECT_EQ(face->size(), QSize(43, 41));
  EXPECT_FALSE(Find<QLabel>(*face, "Image1")->pixmap().isNull());
  auto* timer = Find<QTimer>(window, "GlobalTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 500);
  // Toolbar keys in button order; 8..12 are on/off buttons, all on.
  const char* keys[] = {"NEW", "RCV", "SEND", "OPEN", "SAVE", "PRINT", "", "LST_CONT", "LST_WORKD",
                        "LST_WKEND", "LST_SIMU", "LST_SPEC"};
  for (int n = 1; n <= 12; ++n) {
    auto* a = Find<QAction>(window, ("Tlb_" + std::to_string(n)).c_str());
    ASSERT_NE(a, nullptr);
    // keys[n - 1] lines up the 1-based toolbar numbers with the array, so Tlb_7 must carry an
    // empty key.
    EXPECT_EQ(a->data().toString().toStdString(), keys[n - 1]) << n;
    EXPECT_EQ(a->isCheckable() && a->isChecked(), n >= 8) << n;
  }
  EXPECT_TRUE(Find<QAction>(window, "mmuSep2")->isSeparator());
}

// Checks the dialog as built, without Form_Load: the type and presence of each control.
TEST(ClockLineDialog, ControlsOfTheirKind) {
  AppState state;
  MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  const Texts texts(table, state.project.SystemSettings.LanguageOffset, ui);
  RealClock clock;
  FrmClkEdit dialog(state, texts, clock);
  for (int i = 0; i < 5; ++i) Find<QRadioButton>(dialog, ("OptTabel_" + std::to_string(i)).c_str());
  Find<QTimeEdit>(dialog, "TimePic");
  Find<QDateEdit>(dialog, "DatePic");
  for (const char* combo : {"CboFnc", "CboLd", "CboRepeat"}) Find<QComboBox>(dialog, combo);
  // The preview runs over several lines.
  auto* preview = Find<QPlainTextEdit>(dialog, "TxtPrv");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isReadOnly());
  auto* level = Find<ValueBoxWidget>(dialog, "TxtLvl");
  auto* repeat = Find<ValueBoxWidget>(dialog, "TxtRepeat");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(level->ValueKind(), 3);
  EXPECT_EQ(repeat->ValueKind(), 10);
  Find<QLabel>(dialog, "VLAG");
  auto* ok = Find<QPushButton>(dialog, "CmdOK");
  ASSERT_NE(ok, nullptr);
  // Being the default button is what lets Return activate CmdOK.
  EXPECT_TRUE(ok->isDefault());
}

TEST(TransferWindow, ControlsOfTheirKindInTheirStartingState) {
  AppState state;
  MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  const Texts texts(table, state.project.SystemSettings.LanguageOffset, ui);
  // The window is constructed but never loaded or shown, so these are its states from
  // construction.
  FrmCom window(state, texts);
  auto* fraCom = Find<QGroupBox>(window, "FraCom");
  auto* fraTables = Find<QGroupBox>(window, "FraTables");
  ASSERT_NE(fraCom, nullptr);
  ASSERT_NE(fraTables, nullptr);
  for (const char* inside : {"cboPort", "cboBaudrate"}) {
    auto* c = Find<QComboBox>(*fraCom, inside);
    ASSERT_NE(c, nullptr);
    // The port and baud rate lists start empty and cannot be typed into.
    EXPECT_EQ(c->count(), 0);
    EXPECT_FALSE(c->isEditable());
  }
  struct Check {
    QGroupBox* frame;
    const char* name;
    bool checked;
    bool hidden;
  };
  for (const Check& c : {Check{fraCom, "ChkModem", false, false}, Check{fraCom, "ChkTimeSet", false, true},
                         Check{fraTables, "ChkClocks", false, false}, Check{fraTables, "ChkAll", true, false},
                         Check{fraTables, "ChkPellon", true, false}}) {
    auto* box = Find<QCheckBox>(*c.frame, c.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), c.checked) << c.name;
    // isHidden is used because no widget is visible while the window is not shown; it tells an
    // explicitly hidden box, here only ChkTimeSet, from one that would appear.
    EXPECT_EQ(box->isHidden(), c.hidden) << c.name;
  }
  auto* displays = Find<QListWidget>(*fraTables, "LstDisp");
  ASSERT_NE(displays, nullptr);
  EXPECT_EQ(displays->selectionMode(), QAbstractItemView::MultiSelection);
  auto* progress = Find<QProgressBar>(window, "PanProgress");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->minimum(), 0);
  // Progress runs from 0 to 100, as a percentage.
  EXPECT_EQ(progress->maximum(), 100);
  auto* ok = Find<QPushButton>(window, "cmdSendOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_TRUE(ok->isEnabled());
  auto* timer = Find<QTimer>(window, "comtimer1");
  ASSERT_NE(timer, nullptr);
  // The transfer timer is not running when the window is built.
  EXPECT_FALSE(timer->isActive());
}

}  // namespace
}  // namespace vendolar

namespace vendolar {
namespace {

// ---------------------------------------------------------------------------
// Every language's captions fit the dialogs with fixed layouts: labels on one
// line, the start actions' buttons on at most two.

TEST(CaptionsFit, ClockLineDialogAndStartActionsInEveryLanguageBlock) {
  // The same eight offsets as the language window, including the block at 5000.
  for (const std::int32_t offset : {0, 5000, 10000, 20000, 30000, 40000, 50000, 60000}) {
    AppState state;
    state.project.SystemSettings.LanguageOffset = offset;
    FakeUi ui;
    // Uses the built-in string table, so these are the real captions and not the ones the test
    // table builds from ids.
    const Texts texts(BuiltInStringTable(), state.project.SystemSettings.LanguageOffset, ui);

    RealClock clock;
    FrmClkEdit edit(state, texts, clock);
    edit.Form_Load();
    for (const char* name : {"LblTabel", "LblFnc", "LblLd", "LblLvl", "LblTijd", "LblDate", "LblRepeat"}) {
      auto* label = edit.findChild<QLabel*>(QString::fromUtf8(name));
      ASSERT_NE(label, nullptr) << name;
      // A size hint no wider than the label means the text fits on one line at the label's fixed
      // width.
      EXPECT_LE(label->sizeHint().width(), label->width()) << name << " at " << offset << ": "
                                                          << label->text().toStdString();
    }

    RecordingMainWindow main;
    FrmSelectClkAct actions(texts, main);
    actions.Form_Load();
    for (const char* name : {"cmdOpenF", "CmdLoad_0", "CmdNew_1"}) {
      auto* button = actions.findChild<QPushButton*>(QString::fromUtf8(name));
      ASSERT_NE(button, nullptr) << name;
      // Leaves 8 pixels on each side and 4 at the top and bottom as the button's margins.
      const QRect area = button->rect().adjusted(8, 4, -8, -4);
      const QRect needed =
          button->fontMetrics().boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, button->text());
      EXPECT_LE(needed.width(), area.width()) << name << " at " << offset;
      // Less than three line spacings means the wrapped caption takes at most two lines.
      EXPECT_LT(needed.height(), 3 * button->fontMetrics().lineSpacing()) << name << " at " << offset;
      EXPECT_LE(needed.height(), area.height()) << name << " at " << offset;
    }
    // Loading both dialogs in any language must not have shown a single message box through the
    // fake UI.
    EXPECT_TRUE(ui.boxes.empty()) << offset;
  }
}

}  // namespace
}  // namespace vendolar
