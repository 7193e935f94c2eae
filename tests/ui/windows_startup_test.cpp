// The whole start-up through the Qt host: the real windows, the real
// settings file in a temporary folder, and the user scripted through the
// UiServices fake and timed clicks on the program's own modal windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/system.h"
#include "shell/app_state.h"
#include "shell/startup.h"
#include "platform/texts.h"
#include "support/fake_ui.h"
#include "support/id_table.h"
#include "support/nbt_writer.h"
#include "tests/clocks/clock_fixture.h"
#include "ui/frm_klokken.h"
#include "ui/frm_select_clk_act.h"
#include "ui/frm_start.h"
#include "ui/frm_taal.h"
#include "ui/qt_startup_host.h"
#include "windows_test_support.h"

namespace vendolar {
namespace {

using testing::CaptionOf;
using testing::FakeUi;

constexpr const char* kPrompt =
    "U moet nu eerst een NBT Galdrin bestand inlezen om met dit programma te kunnen werken";

class FixedSysInfo : public SysInfo {
 public:
  int PlatformId() const override { return kPlatformLinux; }
  std::string OsVersionText() const override { return "6.1"; }
};

// The Qt host with a journal of the steps and of what was on screen.
class RecordingHost : public QtStartupHost {
 public:
  using QtStartupHost::QtStartupHost;
  std::vector<std::string> journal;

  void ShowLanguageWindow() override {
    journal.push_back(std::string("language") + (Splash() || MainWindow() ? " after other windows" : ""));
    QtStartupHost::ShowLanguageWindow();
  }
  void ShowSplash() override {
    QtStartupHost::ShowSplash();
    auto* version = Splash()->findChild<QLabel*>(QStringLiteral("lblVersion"));
    journal.push_back(std::string("splash") + (Splash()->isVisible() ? " shown " : " hidden ") +
                      version->text().toStdString());
  }
  void LoadMainWindow() override {
    QtStartupHost::LoadMainWindow();
    // The status timer would put the clock file's name in the title the
    // tests read; it is held before any event is handled.
    testing::HoldStatusTimer(*MainWindow());
    journal.push_back(std::string("main loaded") + (MainWindow()->isVisible() ? " and shown" : ""));
  }
  void UnloadSplash() override {
    QtStartupHost::UnloadSplash();
    journal.push_back("splash gone");
  }
  void ShowMainWindow() override {
    QtStartupHost::ShowMainWindow();
    journal.push_back(std::string("main") + (MainWindow()->isVisible() ? " shown" : " hidden"));
  }
  void ShowSelectClkAct() override {
    journal.push_back("start actions");
    QtStartupHost::ShowSelectClkAct();
  }
};

// A user who notes what the main window showed when a box came up.
class WatchingUi : public FakeUi {
 public:
  RecordingHost* host = nullptr;
  std::vector<std::string> seen;

  using FakeUi::MsgBox;
  MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, int defaultButton,
                   const std::string& title) override {
    if (host) {
      FrmKlokken* main = host->MainWindow();
      std::string s = "box " + text.substr(0, 6);
      s += main && main->isVisible() ? " over main " : " without main ";
      if (main) s += CaptionOf(*main, QStringLiteral("CmdAdd")).toStdString();
      if (host->Splash()) s += " with splash";
      seen.push_back(s);
    }
    return FakeUi::MsgBox(text, buttons, icon, defaultButton, title);
  }
};

class StartupWindowsTest : public ::testing::Test {
 protected:
  StartupWindowsTest()
      : ini_(dir_.Path() / "Galdrin.ini"),
        texts_(table_, state_.project.SystemSettings.LanguageOffset, ui_),
        host_(state_, ini_, texts_, ui_, sysInfo_, clock_),
        cwd_(std::filesystem::current_path()) {
    ui_.host = &host_;
  }
  ~StartupWindowsTest() override { std::filesystem::current_path(cwd_); }

  void WriteGoodProject(const std::filesystem::path& path, const std::array<std::uint8_t, 7>& workdays) {
    testing::NbtFile f(testing::NbtVersion67(), 1, testing::NbtFill::Empty);
    f.SetText("Rooms", 0, "Name", "None");
    for (int d = 0; d < 7; ++d)
      f.SetU8("SystemSettings", 0, "WorkdayFlags[" + std::to_string(d) + "]", workdays[static_cast<std::size_t>(d)]);
    f.Save(path);
  }

  testing::TempDir dir_;
  IniFile ini_;
  AppState state_;
  MapStringTable table_ = testing::IdNamingTable();
  WatchingUi ui_;
  Texts texts_;
  FixedSysInfo sysInfo_;
  RealClock clock_;
  RecordingHost host_;
  std::filesystem::path cwd_;
};

TEST_F(StartupWindowsTest, FirstStartAsksTheLanguageThenShowsSplashAndCaptionedMainWindowBeforeThePrompt) {
  ASSERT_FALSE(std::filesystem::exists(ini_.Path()));
  testing::WhenModalOf<FrmTaal>([](FrmTaal* w) {
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdTaal_1")), Qt::LeftButton);
  });
  ui_.boxAnswers = {MsgResult::Cancel};

  EXPECT_EQ(Main(state_, ini_, ui_, host_), MainOutcome::EndedAtPrompt);

  EXPECT_EQ(host_.journal, (std::vector<std::string>{"language", "splash shown Version 2.65/3", "main loaded",
                                                     "splash gone", "main shown"}));
  // The prompt stood over the visible main window, captioned in the chosen
  // (Dutch) block, with the splash gone.
  EXPECT_EQ(ui_.seen, (std::vector<std::string>{"box U moet over main 10992 10035"}));
  EXPECT_EQ(ui_.BoxTexts(), (std::vector<std::string>{kPrompt}));
  EXPECT_EQ(host_.MainWindow()->windowTitle().toStdString(), "Vendolar V2.65");
  // Cancel ends the program at once: nothing is written.
  EXPECT_FALSE(std::filesystem::exists(ini_.Path()));
}

TEST_F(StartupWindowsTest, CancelAfterACancelledFileDialogLeavesTheSettingsFileAsItWas) {
  const std::string original =
      "; kept as it is\r\n[Global]\r\nLanguage=20000\r\nBaudrate=9600\r\nComPort=4\r\n[Other]\r\nKey=value\r\n";
  std::ofstream(ini_.Path(), std::ios::binary) << original;
  ui_.boxAnswers = {MsgResult::Ok, MsgResult::Cancel};
  ui_.CancelOpen();

  EXPECT_EQ(Main(state_, ini_, ui_, host_), MainOutcome::EndedAtPrompt);

  // No language window: the stored language is valid.
  EXPECT_EQ(host_.journal.front(), "splash shown Version 2.65/3");
  EXPECT_EQ(ui_.seen, (std::vector<std::string>{"box U moet over main 20992 20035",
                                                "box U moet over main 20992 20035"}));
  EXPECT_EQ(ui_.openRequests.size(), 1u);
  EXPECT_EQ(testing::ReadWholeFile(ini_.Path()), original);
}

TEST_F(StartupWindowsTest, RememberedProjectLeadsStraightToTheStartActionsAndTheProgramRuns) {
  WriteGoodProject(dir_.Path() / "home.nbt", {1, 1, 1, 1, 1, 0, 0});
  std::ofstream(ini_.Path(), std::ios::binary)
      << "[Global]\r\nLanguage=0\r\n[Clock]\r\nNBTFile=" << (dir_.Path() / "home.nbt").string() << "\r\n";
  bool actionsCaptioned = false;
  testing::WhenModalOf<FrmSelectClkAct>([&](FrmSelectClkAct* d) {
    actionsCaptioned = CaptionOf(*d, QStringLiteral("cmdOpenF")) == QStringLiteral("995");
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
  });

  EXPECT_EQ(Main(state_, ini_, ui_, host_), MainOutcome::Running);

  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_TRUE(actionsCaptioned);
  EXPECT_EQ(host_.journal.back(), "start actions");
  FrmKlokken* main = host_.MainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
  const QImage workday = main->PicClipCell(0).toImage();
  const QImage weekend = main->PicClipCell(1).toImage();
  for (int d = 0; d < 7; ++d) {
    auto* img = main->findChild<QLabel*>(QStringLiteral("ImgDay_%1").arg(d));
    EXPECT_EQ(img->pixmap().toImage(), d < 5 ? workday : weekend) << "day " << d;
  }

  // The program lives on in the main window; closing it writes both sections.
  int ends = 0;
  main->SetProgramEnd([&] { ++ends; });
  main->close();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(ini_.GetString("Global", "Language", "", 15), "0");
  EXPECT_EQ(ini_.GetString("Clock", "NBTFile", "", 250), (dir_.Path() / "home.nbt").string());
}

TEST_F(StartupWindowsTest, RememberedProjectInAnotherLanguageRecaptionsTheMainWindowWhenItIsActiveAgain) {
  // English in the settings file, Italian in the project's settings record.
  testing::NbtFile f(testing::NbtVersion67(), 1, testing::NbtFill::Empty);
  f.SetText("Rooms", 0, "Name", "None");
  f.SetI32("SystemSettings", 0, "LanguageOffset", 50000);
  f.Save(dir_.Path() / "casa.nbt");
  std::ofstream(ini_.Path(), std::ios::binary)
      << "[Global]\r\nLanguage=0\r\n[Clock]\r\nNBTFile=" << (dir_.Path() / "casa.nbt").string() << "\r\n";
  std::string mainUnderTheDialog;
  std::string dialogCaption;
  testing::WhenModalOf<FrmSelectClkAct>([&](FrmSelectClkAct* d) {
    mainUnderTheDialog = CaptionOf(*host_.MainWindow(), QStringLiteral("CmdAdd")).toStdString();
    dialogCaption = CaptionOf(*d, QStringLiteral("cmdOpenF")).toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
  });

  EXPECT_EQ(Main(state_, ini_, ui_, host_), MainOutcome::Running);

  // The main window was captioned in English when it was shown; the project
  // brought Italian, which the start-action dialog (loaded afterwards) shows
  // at once and the main window at its next activation. Whether the window
  // system delivers the main window's first activation before the dialog
  // opens is its own affair, so under the dialog it shows one language or
  // the other, never a mixture; once active again it is Italian.
  EXPECT_EQ(state_.project.SystemSettings.LanguageOffset, 50000);
  EXPECT_TRUE(mainUnderTheDialog == "992 35" || mainUnderTheDialog == "50992 50035") << mainUnderTheDialog;
  EXPECT_EQ(dialogCaption, "50995");
  FrmKlokken* main = host_.MainWindow();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  EXPECT_EQ(CaptionOf(*main, QStringLiteral("CmdAdd")).toStdString(), "50992 50035");
  EXPECT_EQ(CaptionOf(*main, QStringLiteral("mmuFile")).toStdString(), "50600");
  EXPECT_EQ(CaptionOf(*main, QStringLiteral("Tlb_12")).toStdString(), "50987");
  EXPECT_EQ(main->windowTitle().toStdString(), "Vendolar V2.65");
  EXPECT_TRUE(ui_.boxes.empty());
  main->SetProgramEnd([] {});
}

TEST_F(StartupWindowsTest, ProjectChosenAtThePromptLoadsAndSetsTheDayPictures) {
  WriteGoodProject(dir_.Path() / "villa.nbt", {0, 1, 1, 1, 1, 1, 0});
  std::ofstream(ini_.Path(), std::ios::binary) << "[Global]\r\nLanguage=0\r\n";
  ui_.AnswerOpen(dir_.Path() / "villa.nbt");
  bool dialogShown = false;
  testing::WhenModalOf<FrmSelectClkAct>([&](FrmSelectClkAct* d) {
    dialogShown = true;
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("CmdNew_1")), Qt::LeftButton);
  });

  EXPECT_EQ(Main(state_, ini_, ui_, host_), MainOutcome::Running);

  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0].text, kPrompt);
  EXPECT_EQ(ui_.boxes[1].text.substr(0, 46), "U kan nu de gegevens van het ingelezen GALDRIN");
  ASSERT_EQ(ui_.openRequests.size(), 1u);
  EXPECT_EQ(state_.project.NbtPath, dir_.Path() / "villa.nbt");
  EXPECT_TRUE(dialogShown);
  FrmKlokken* main = host_.MainWindow();
  const QImage workday = main->PicClipCell(0).toImage();
  const QImage weekend = main->PicClipCell(1).toImage();
  for (int d = 0; d < 7; ++d) {
    auto* img = main->findChild<QLabel*>(QStringLiteral("ImgDay_%1").arg(d));
    EXPECT_EQ(img->pixmap().toImage(), d >= 1 && d <= 5 ? workday : weekend) << "day " << d;
  }
  EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
  main->SetProgramEnd([] {});
}

// A folder holding a project and the user's clock file of the same name;
// the program starts there (the remembered working directory), the user
// ends the start actions with CANCEL or "Start with empty table" and
// presses Ctrl+S, with or without an edit. That clock file was never read
// in this run: Save shows the Save As dialog and the file keeps its six
// lines; confirmed in the dialog, it is written.
struct StartAction {
  const char* button;
  bool edit;
};

class StartupSaveTest : public StartupWindowsTest, public ::testing::WithParamInterface<StartAction> {};

TEST_P(StartupSaveTest, CtrlSAfterTheStartActionsAsksBeforeReplacingTheProjectsClockFile) {
  const std::filesystem::path folder = dir_.Path() / "house";
  std::filesystem::create_directory(folder);
  WriteGoodProject(folder / "p0.nbt", {1, 1, 1, 1, 1, 0, 0});
  const std::vector<std::array<std::uint8_t, 13>> six(6, {0, 8, 15, 12, 26, 1, 3, 1, 1, 1, 255, 0xFF, 0xFE});
  const auto users = testing::ClkFile(1, 1, six);
  testing::WriteBytes(folder / "p0.clk", users);
  std::ofstream(ini_.Path(), std::ios::binary) << "[Global]\r\nLanguage=0\r\nPath=" << folder.string()
                                               << "\r\n[Clock]\r\nNBTFile=" << (folder / "p0.nbt").string()
                                               << "\r\n";
  const char* button = GetParam().button;
  testing::WhenModalOf<FrmSelectClkAct>([button](FrmSelectClkAct* d) {
    QTest::mouseClick(d->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  });
  ASSERT_EQ(Main(state_, ini_, ui_, host_), MainOutcome::Running);
  FrmKlokken* main = host_.MainWindow();
  main->SetProgramEnd([] {});
  ASSERT_EQ(std::filesystem::current_path(), folder);
  ASSERT_EQ(state_.clocks.ClkPath, "p0.clk");
  if (GetParam().edit) {
    state_.clocks.ClockLines[0] = GetClockLine(six[0]);
    state_.clocks.ClocksChanged = true;
  }
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));

  QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);

  ASSERT_EQ(ui_.saveRequests.size(), 1u) << "the Save As dialog";
  EXPECT_EQ(ui_.saveRequests[0].defaultName, "p0.clk");
  EXPECT_EQ(testing::ReadBytes(folder / "p0.clk"), users) << "replaced without the user's word";
  EXPECT_TRUE(ui_.boxes.empty());

  ui_.AnswerSave(folder / "p0.clk");
  QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ui_.saveRequests.size(), 2u);
  const auto written = testing::ReadBytes(folder / "p0.clk");
  EXPECT_EQ(written.size(), 1308u);
  EXPECT_NE(written, users);
  EXPECT_FALSE(state_.clocks.ClocksChanged);
}

INSTANTIATE_TEST_SUITE_P(CancelOrEmptyTable, StartupSaveTest,
                         ::testing::Values(StartAction{"CmdCancel", false}, StartAction{"CmdNew_1", true}),
                         [](const ::testing::TestParamInfo<StartAction>& info) {
                           return std::string(info.param.button);
                         });

}  // namespace
}  // namespace vendolar
