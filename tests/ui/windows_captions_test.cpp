// Captions of the four captioned windows, read back from the real widgets by
// control name, with a string table whose texts are their own resource ids.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <vector>

#include "platform/ini_file.h"
#include "shell/app_state.h"
#include "platform/texts.h"
#include "support/fake_ui.h"
#include "support/id_table.h"
#include "support/nbt_writer.h"
#include "ui/frm_clk_edit.h"
#include "ui/frm_com.h"
#include "ui/frm_klokken.h"
#include "ui/frm_select_clk_act.h"
#include "windows_test_support.h"

namespace vendolar {
namespace {

using testing::CaptionOf;
using testing::FakeUi;

// One captioned element: control (empty = the window's title), element
// index (-1 plain control), and the caption's composition: one id; one id
// and ":"; or text 992, " ", and the id.
enum class Form { Text, Colon, Action };
struct Caption {
  const char* control;
  int index;
  int id;
  Form form;
};

const std::vector<Caption> kMainWindow = {
    {"mmuFile", -1, 600, Form::Text},       {"mmuFileOpenNBT", -1, 991, Form::Text},
    {"mmuFileNew", -1, 601, Form::Text},    {"mmuFileOpenCLK", -1, 604, Form::Text},
    {"mmuFileSave", -1, 605, Form::Text},   {"mmuFileSaveAs", -1, 606, Form::Text},
    {"mmuClose", -1, 37, Form::Text},       {"mmuEdit", -1, 610, Form::Text},
    {"mmuNieuw", 0, 1003, Form::Text},      {"mmuNieuw", 1, 1005, Form::Text},
    {"mmuNieuw", 2, 1006, Form::Text},      {"mmuNieuw", 3, 1007, Form::Text},
    {"mmuNieuw", 4, 1004, Form::Text},      {"mmuEditNew", -1, 32, Form::Text},
    {"mmuEditProp", -1, 610, Form::Text},   {"mmuDelete", -1, 36, Form::Text},
    {"Tlb", 1, 32, Form::Text},             {"Tlb", 2, 980, Form::Text},
    {"Tlb", 3, 616, Form::Text},            {"Tlb", 4, 604, Form::Text},
    {"Tlb", 5, 605, Form::Text},            {"Tlb", 6, 607, Form::Text},
    {"Tlb", 8, 983, Form::Text},            {"Tlb", 9, 984, Form::Text},
    {"Tlb", 10, 985, Form::Text},           {"Tlb", 11, 986, Form::Text},
    {"Tlb", 12, 987, Form::Text},           {"CmdAdd", -1, 35, Form::Action},
    {"CmdDelete", -1, 36, Form::Action},    {"CmdEdit", -1, 610, Form::Action},
    {"CmdTest", -1, 998, Form::Action},     {"mmuComGet", -1, 980, Form::Text},
    {"mmuComSend", -1, 616, Form::Text},    {"mmuComAll", -1, 2000, Form::Text},
    {"mnuhelp", -1, 619, Form::Text},
    {"mnuHelpIndex", -1, 620, Form::Text},  {"mnuHelpAbout", -1, 621, Form::Text},
};

const std::vector<Caption> kClockLineDialog = {
    {"", -1, 982, Form::Text},         {"LblTabel", -1, 1002, Form::Text}, {"LblFnc", -1, 1019, Form::Colon},
    {"LblLd", -1, 1020, Form::Colon},  {"LblLvl", -1, 50, Form::Text},     {"LblTijd", -1, 989, Form::Text},
    {"LblDate", -1, 990, Form::Text},  {"LblRepeat", -1, 988, Form::Text}, {"CmdOK", -1, 30, Form::Text},
    {"CmdCancel", -1, 31, Form::Text}, {"OptTabel", 0, 983, Form::Text},   {"OptTabel", 1, 984, Form::Text},
    {"OptTabel", 2, 985, Form::Text},  {"OptTabel", 3, 986, Form::Text},   {"OptTabel", 4, 987, Form::Text},
};

const std::vector<Caption> kTransferWindow = {
    {"", -1, 615, Form::Text},          {"cmdSendOK", -1, 30, Form::Text},  {"cmdSendCancel", -1, 31, Form::Text},
    {"lblProgress", -1, 674, Form::Colon}, {"FraCom", -1, 1031, Form::Colon}, {"ChkModem", -1, 974, Form::Text},
    {"ChkTimeSet", -1, 1010, Form::Text}, {"CmdRcv", -1, 980, Form::Text},    {"FraTables", -1, 1071, Form::Text},
    {"ChkAll", -1, 1072, Form::Text},     {"ChkPellon", -1, 1073, Form::Text}, {"ChkClocks", -1, 1074, Form::Text},
};

const std::vector<Caption> kStartActionDialog = {
    {"cmdOpenF", -1, 995, Form::Text},
    {"CmdLoad", 0, 996, Form::Text},
    {"CmdNew", 1, 997, Form::Text},
};

QString ObjectName(const Caption& c) {
  QString name = QString::fromUtf8(c.control);
  if (c.index >= 0) name += QLatin1Char('_') + QString::number(c.index);
  return name;
}

// The caption the id-naming table gives at `offset`.
QString Expected(const Caption& c, int offset) {
  const QString text = QString::number(offset + c.id);
  switch (c.form) {
    case Form::Text:
      return text;
    case Form::Colon:
      return text + QLatin1Char(':');
    case Form::Action:
      return QString::number(offset + 992) + QLatin1Char(' ') + text;
  }
  return {};
}

void ExpectCaptions(QWidget& window, const std::vector<Caption>& table, int offset) {
  for (const Caption& c : table) {
    const QString actual = *c.control ? CaptionOf(window, ObjectName(c)) : window.windowTitle();
    EXPECT_EQ(actual.toStdString(), Expected(c, offset).toStdString())
        << window.objectName().toStdString() << " " << ObjectName(c).toStdString() << " at offset " << offset;
  }
}

// Shows a window and waits until it is the active one.
void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Re-activates a shown window: another window takes the focus, then it.
void Reactivate(QWidget& window) {
  QWidget other;
  other.setWindowTitle(QStringLiteral("other"));
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

class NoMainWindow : public MainWindowActions {
 public:
  void mmuFileOpenCLK_Click() override {}
  void mmuComGet_Click() override {}
  void mmuFileNew_Click() override {}
};

// The windows' surroundings: a settings file in a fresh folder, the state,
// the id-naming string table and the scripted user.
class WindowFixture : public ::testing::Test {
 protected:
  WindowFixture() : ini_(dir_.Path() / "Galdrin.ini"), texts_(table_, state_.project.SystemSettings.LanguageOffset, ui_) {}

  testing::TempDir dir_;
  IniFile ini_;
  AppState state_;
  MapStringTable table_ = testing::IdNamingTable();
  FakeUi ui_;
  RealClock clock_;
  Texts texts_;
};

class CaptionsTest : public WindowFixture, public ::testing::WithParamInterface<int> {
 protected:
  CaptionsTest() { state_.project.SystemSettings.LanguageOffset = GetParam(); }
  void TearDown() override {
    // Every caption text exists in the block: no missing-text box.
    EXPECT_TRUE(ui_.boxes.empty()) << (ui_.boxes.empty() ? "" : ui_.boxes.front().text);
  }
};

TEST_P(CaptionsTest, MainWindowCaptionsEveryListedControlAndKeepsItsOwnTitle) {
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.Form_Load();
  testing::HoldStatusTimer(window);
  ExpectCaptions(window, kMainWindow, GetParam());
  // Not in the caption table: title, communication menu, toolbar separator.
  EXPECT_EQ(window.windowTitle().toStdString(), "Vendolar V2.65");
  EXPECT_EQ(CaptionOf(window, QStringLiteral("mmuCom")).toStdString(), "&Communication");
  auto* separator = window.findChild<QAction*>(QStringLiteral("Tlb_7"));
  ASSERT_NE(separator, nullptr);
  EXPECT_TRUE(separator->isSeparator());
  EXPECT_TRUE(separator->text().isEmpty());
}

TEST_P(CaptionsTest, ClockLineDialogCaptionsAtLoad) {
  FrmClkEdit dialog(state_, texts_, clock_);
  dialog.Form_Load();
  ExpectCaptions(dialog, kClockLineDialog, GetParam());
}

TEST_P(CaptionsTest, TransferWindowCaptionsAtLoad) {
  FrmCom window(state_, texts_);
  window.Form_Load();
  ExpectCaptions(window, kTransferWindow, GetParam());
}

TEST_P(CaptionsTest, StartActionDialogCaptionsItsButtonsButKeepsTitleFrameAndCancel) {
  NoMainWindow main;
  FrmSelectClkAct dialog(texts_, main);
  dialog.Form_Load();
  ExpectCaptions(dialog, kStartActionDialog, GetParam());
  EXPECT_EQ(dialog.windowTitle().toStdString(), "DUVANTOR Domotic System");
  EXPECT_EQ(CaptionOf(dialog, QStringLiteral("fraSelectA")).toStdString(), "&Select action: ");
  EXPECT_EQ(CaptionOf(dialog, QStringLiteral("CmdCancel")).toStdString(), "CANCEL");
}

INSTANTIATE_TEST_SUITE_P(TwoLanguageBlocks, CaptionsTest, ::testing::Values(0, 30000));

// A project that brings another language block shows at the next activation
// of the main window and the transfer window.
class LanguageChangeTest : public WindowFixture {};

TEST_F(LanguageChangeTest, MainWindowRecaptionsAtEveryActivation) {
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.SetProgramEnd([] {});
  window.Form_Load();
  testing::HoldStatusTimer(window);  // its title would overwrite the one read here
  ASSERT_NO_FATAL_FAILURE(ShowActive(window));
  ExpectCaptions(window, kMainWindow, 0);

  state_.project.SystemSettings.LanguageOffset = 10000;
  ExpectCaptions(window, kMainWindow, 0);  // nothing changes before the activation
  Reactivate(window);
  ExpectCaptions(window, kMainWindow, 10000);
  EXPECT_EQ(window.windowTitle().toStdString(), "Vendolar V2.65");
  EXPECT_EQ(CaptionOf(window, QStringLiteral("mmuCom")).toStdString(), "&Communication");
}

TEST_F(LanguageChangeTest, ProjectOpenedFromTheMenuBringsItsLanguageAtOnce) {
  // A project file whose settings record carries the German block.
  const std::filesystem::path project = dir_.Path() / "duits.nbt";
  testing::NbtFile f(testing::NbtVersion67(), 1, testing::NbtFill::Empty);
  f.SetText("Rooms", 0, "Name", "None");
  f.SetI32("SystemSettings", 0, "LanguageOffset", 30000);
  f.Save(project);

  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.SetProgramEnd([] {});
  window.Form_Load();
  testing::HoldStatusTimer(window);  // its title would overwrite the one read here
  ASSERT_NO_FATAL_FAILURE(ShowActive(window));
  ExpectCaptions(window, kMainWindow, 0);

  ui_.AnswerOpen(project);
  window.findChild<QAction*>(QStringLiteral("mmuFileOpenNBT"))->trigger();
  ASSERT_EQ(state_.project.NbtPath, project);
  ASSERT_EQ(state_.project.SystemSettings.LanguageOffset, 30000);
  // Captioned again at once, not at the next activation.
  ExpectCaptions(window, kMainWindow, 30000);
  Reactivate(window);
  ExpectCaptions(window, kMainWindow, 30000);
  EXPECT_EQ(window.windowTitle().toStdString(), "Vendolar V2.65");
  EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(LanguageChangeTest, TransferWindowRecaptionsAtEveryActivation) {
  FrmCom window(state_, texts_);
  window.Form_Load();
  ASSERT_NO_FATAL_FAILURE(ShowActive(window));
  state_.project.SystemSettings.LanguageOffset = 60000;
  Reactivate(window);
  ExpectCaptions(window, kTransferWindow, 60000);
}

TEST_F(LanguageChangeTest, ClockLineDialogTakesTheBlockInForceWhenItLoads) {
  state_.project.SystemSettings.LanguageOffset = 50000;
  FrmClkEdit dialog(state_, texts_, clock_);
  dialog.Form_Load();
  ExpectCaptions(dialog, kClockLineDialog, 50000);
}

TEST_F(LanguageChangeTest, AMissingTextIsReportedOncePerShowingAndBlockNotAtEveryActivation) {
  table_.Erase(600);  // mmuFile in the English block
  table_.Erase(10600);
  FrmKlokken window(state_, ini_, texts_, ui_, clock_);
  window.SetProgramEnd([] {});
  window.Form_Load();
  EXPECT_EQ(ui_.boxes.size(), 1u);
  ASSERT_NO_FATAL_FAILURE(ShowActive(window));
  EXPECT_EQ(ui_.boxes.size(), 2u);  // the first activation of the showing captions again
  Reactivate(window);
  Reactivate(window);
  EXPECT_EQ(ui_.boxes.size(), 2u) << "coming back to the window asks nothing more";
  state_.project.SystemSettings.LanguageOffset = 10000;
  Reactivate(window);
  EXPECT_EQ(ui_.boxes.size(), 3u);
  EXPECT_EQ(CaptionOf(window, QStringLiteral("mmuFile")).toStdString(), "");
  EXPECT_EQ(CaptionOf(window, QStringLiteral("mmuFileNew")).toStdString(), "10601");
}

TEST_F(LanguageChangeTest, TransferWindowKeepsACaptionItSetWhileShownUntilShownAgain) {
  FrmCom window(state_, texts_);
  window.Form_Load();
  ASSERT_NO_FATAL_FAILURE(ShowActive(window));
  auto* ok = window.findChild<QPushButton*>(QStringLiteral("cmdSendOK"));
  ASSERT_NE(ok, nullptr);
  ok->setText(QStringLiteral("Retry"));  // as after a failed transfer
  Reactivate(window);                    // e.g. back from the error box
  EXPECT_EQ(ok->text().toStdString(), "Retry");
  window.hide();
  QWidget owner;  // the window that shows it again
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  ASSERT_NO_FATAL_FAILURE(ShowActive(window));
  EXPECT_EQ(ok->text().toStdString(), "30");
}

TEST(TransferWindowEnglish, DoubledAmpersandShowsAsOneOnTheFrame) {
  AppState state;
  FakeUi ui;
  const Texts texts(BuiltInStringTable(), state.project.SystemSettings.LanguageOffset, ui);
  FrmCom window(state, texts);
  window.Form_Load();
  auto* frame = window.findChild<QGroupBox*>(QStringLiteral("FraCom"));
  ASSERT_NE(frame, nullptr);
  // A group box reads "&&" as one literal "&" (and no access key).
  EXPECT_EQ(frame->title().toStdString(), "Select Baudrate && Port:");
  EXPECT_EQ(QKeySequence::mnemonic(frame->title()), QKeySequence());
}

TEST_F(LanguageChangeTest, LabelsShowTheCaptionConventionAsPlainText) {
  // Labels have no access keys: "&&" shows as "&", a single "&" vanishes.
  table_.Set(674, "Pro&gress && state");
  FrmCom window(state_, texts_);
  window.Form_Load();
  EXPECT_EQ(CaptionOf(window, QStringLiteral("lblProgress")).toStdString(), "Progress & state:");
}

}  // namespace
}  // namespace vendolar
