// Return, Enter and Space in the dialogs, sent as key clicks to the real
// windows: the button that has the focus is pressed, and where no button has
// it the dialog's default button is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/texts.h"
#include "shell/app_state.h"
#include "support/fake_ui.h"
#include "support/id_table.h"
#include "ui/frm_clk_edit.h"
#include "ui/frm_com.h"
#include "ui/frm_select_clk_act.h"
#include "ui/frm_taal.h"
#include "windows_test_support.h"

namespace vendolar {
namespace {

using testing::FakeUi;

// Stands in for the main window's actions and records the name of each one that a dialog calls, so
// a test can check which ran; a cancelled start-action dialog must leave calls empty.
class RecordingMainWindow : public MainWindowActions {
 public:
  std::vector<std::string> calls;
  void mmuFileOpenCLK_Click() override { calls.push_back("mmuFileOpenCLK_Click"); }
  void mmuComGet_Click() override { calls.push_back("mmuComGet_Click"); }
  void mmuFileNew_Click() override { calls.push_back("mmuFileNew_Click"); }
};

// What the dialogs need around them.
struct Surroundings {
  AppState state;
  MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  // Members are initialized in declaration order, so table, state and ui already exist when texts
  // is built from them; moving texts above them would hand it members not yet constructed.
  Texts texts{table, state.project.SystemSettings.LanguageOffset, ui};
  RecordingMainWindow main;
  RealClock clock;
};

enum class Window { Language, StartActions, ClockLine, Transfer };

// Builds the dialog for the given case and runs its Form_Load before returning it. The test
// declares s before the window, so the window is destroyed first.
std::unique_ptr<QDialog> Open(Window window, Surroundings& s) {
  switch (window) {
    case Window::Language: {
      auto w = std::make_unique<FrmTaal>(s.state);
      w->Form_Load();
      return w;
    }
    case Window::StartActions: {
      auto w = std::make_unique<FrmSelectClkAct>(s.texts, s.main);
      w->Form_Load();
      return w;
    }
    case Window::ClockLine: {
      auto w = std::make_unique<FrmClkEdit>(s.state, s.texts, s.clock);
      w->Form_Load();
      return w;
    }
    case Window::Transfer: {
      auto w = std::make_unique<FrmCom>(s.state, s.texts);
      w->Form_Load();
      return w;
    }
  }
  // Reached only for a value outside the enum; the test's ASSERT_NE then stops that case.
  return nullptr;
}

// Where the focus is when the key comes: where opening the window put it, on
// a named control, or nowhere after it left a named control.
enum class Focus { AsOpened, On, LeftFrom };

// One parameter row: which dialog, where the focus is, which key is sent, and the button expected
// to answer.
struct KeyCase {
  const char* name;
  Window window;
  Focus focus;
  // Empty for Focus::AsOpened, where it is not read.
  const char* control;  // for Focus::On and Focus::LeftFrom
  Qt::Key key;
  const char* pressed;  // the one button the key presses
};
// Lets gtest print a case as its name in failure output instead of as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DialogKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeyTest, KeyPressesTheFocusedButtonElseTheDefault) {
  const KeyCase& c = GetParam();
  Surroundings s;
  std::unique_ptr<QDialog> window = Open(c.window, s);
  ASSERT_NE(window, nullptr);
  std::vector<std::string> pressed;
  // Every push button reports its object name when clicked. The button is the context object, so
  // each connection ends with its button.
  for (QPushButton* b : window->findChildren<QPushButton*>())
    QObject::connect(b, &QPushButton::clicked, b, [&pressed, b] { pressed.push_back(b->objectName().toStdString()); });

  window->show();
  window->activateWindow();
  // Waiting for activation lets focus and key events reach the dialog before the key is sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  // Focus::On moves the focus to the named control. Focus::LeftFrom then clears it and asserts
  // that no widget holds it, so the key goes to the dialog itself and only the default button can
  // answer.
  if (c.focus != Focus::AsOpened) {
    auto* control = window->findChild<QWidget*>(QString::fromUtf8(c.control));
    ASSERT_NE(control, nullptr) << c.control;
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus()) << c.control;
    if (c.focus == Focus::LeftFrom) {
      control->clearFocus();
      ASSERT_EQ(QApplication::focusWidget(), nullptr);
    }
  }
  QWidget* focus = QApplication::focusWidget();
  // The key goes where a real key press would go: to the focused widget, or to the window when
  // nothing has the focus.
  QTest::keyClick(focus ? focus : window.get(), c.key);

  // Exactly one button, the expected one, must have been clicked; a key that pressed both the
  // focused and the default button fails here.
  EXPECT_EQ(pressed, std::vector<std::string>{c.pressed});
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogKeyTest,
    ::testing::Values(
        // The language window opens with the focus on English.
        KeyCase{"LanguageReturnAsOpened", Window::Language, Focus::AsOpened, "", Qt::Key_Return, "CmdTaal_0"},
        KeyCase{"LanguageSpaceAsOpened", Window::Language, Focus::AsOpened, "", Qt::Key_Space, "CmdTaal_0"},
        KeyCase{"LanguageReturnOnHebrew", Window::Language, Focus::On, "CmdTaal_7", Qt::Key_Return, "CmdTaal_7"},
        KeyCase{"LanguageEnterOnDeutsch", Window::Language, Focus::On, "CmdTaal_3", Qt::Key_Enter, "CmdTaal_3"},
        KeyCase{"LanguageReturnWithNoFocus", Window::Language, Focus::LeftFrom, "CmdTaal_5", Qt::Key_Return,
                "CmdTaal_0"},
        // The start-action dialog opens with the focus on its default button.
        KeyCase{"StartReturnAsOpened", Window::StartActions, Focus::AsOpened, "", Qt::Key_Return, "cmdOpenF"},
        KeyCase{"StartSpaceAsOpened", Window::StartActions, Focus::AsOpened, "", Qt::Key_Space, "cmdOpenF"},
        KeyCase{"StartReturnOnFetch", Window::StartActions, Focus::On, "CmdLoad_0", Qt::Key_Return, "CmdLoad_0"},
        KeyCase{"StartReturnOnEmpty", Window::StartActions, Focus::On, "CmdNew_1", Qt::Key_Return, "CmdNew_1"},
        KeyCase{"StartReturnOnCancel", Window::StartActions, Focus::On, "CmdCancel", Qt::Key_Return, "CmdCancel"},
        KeyCase{"StartEnterOnCancel", Window::StartActions, Focus::On, "CmdCancel", Qt::Key_Enter, "CmdCancel"},
        KeyCase{"StartReturnAfterCancelLostFocus", Window::StartActions, Focus::LeftFrom, "CmdCancel",
                Qt::Key_Return, "cmdOpenF"},
        // The clock-line dialog and the transfer window: controls other than
        // buttons leave Return to the default button.
        KeyCase{"ClockLineReturnAsOpened", Window::ClockLine, Focus::AsOpened, "", Qt::Key_Return, "CmdOK"},
        KeyCase{"ClockLineReturnInTime", Window::ClockLine, Focus::On, "TimePic", Qt::Key_Return, "CmdOK"},
        KeyCase{"ClockLineReturnInFunction", Window::ClockLine, Focus::On, "CboFnc", Qt::Key_Return, "CmdOK"},
        KeyCase{"ClockLineReturnInLevelBox", Window::ClockLine, Focus::On, "TxtLvl", Qt::Key_Return, "CmdOK"},
        KeyCase{"ClockLineReturnOnCancel", Window::ClockLine, Focus::On, "CmdCancel", Qt::Key_Return, "CmdCancel"},
        KeyCase{"TransferReturnOnModem", Window::Transfer, Focus::On, "ChkModem", Qt::Key_Return, "cmdSendOK"},
        KeyCase{"TransferReturnInPort", Window::Transfer, Focus::On, "cboPort", Qt::Key_Return, "cmdSendOK"},
        KeyCase{"TransferReturnOnReceive", Window::Transfer, Focus::On, "CmdRcv", Qt::Key_Return, "CmdRcv"},
        KeyCase{"TransferReturnOnCancel", Window::Transfer, Focus::On, "cmdSendCancel", Qt::Key_Return,
                "cmdSendCancel"}));

// The two windows of the start-up, run modally as the start-up runs them.

TEST(LanguageWindowKeys, ReturnAsTheWindowOpensPicksEnglish) {
  // -1 in both settings means no language is chosen yet, so the checks below show that Return set
  // both to English's 0.
  AppState state;
  state.project.SystemSettings.LanguageOffset = -1;
  state.shell.IniLanguage = -1;
  FrmTaal window(state);
  window.Form_Load();
  // Registered before exec, because exec blocks until the window closes; the lambda acts on the
  // window while it runs modally.
  testing::WhenModalOf<FrmTaal>([](FrmTaal* w) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, w->findChild<QWidget*>(QStringLiteral("CmdTaal_0")));
    QTest::keyClick(focus ? focus : w, Qt::Key_Return);
    // If Return did not close the window, closing it here lets exec return so the test ends
    // instead of hanging, and the failure is still recorded.
    if (w->isVisible()) {
      ADD_FAILURE() << "Return left the language window open";
      w->close();
    }
  });
  EXPECT_EQ(window.exec(), QDialog::Accepted);
  EXPECT_EQ(state.project.SystemSettings.LanguageOffset, 0);
  EXPECT_EQ(state.shell.IniLanguage, 0);
}

TEST(StartActionDialogKeys, TabToCancelThenReturnCancels) {
  Surroundings s;
  FrmSelectClkAct dialog(s.texts, s.main);
  dialog.Form_Load();
  testing::WhenModalOf<FrmSelectClkAct>([](FrmSelectClkAct* d) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    // Falls back to the dialog when no widget has the focus, so the key clicks always have a
    // target.
    auto focus = [d] { return QApplication::focusWidget() ? QApplication::focusWidget() : d; };
    // From the opening focus, three Tabs must land on CmdCancel; the next check catches a changed
    // tab order.
    for (int i = 0; i < 3; ++i) QTest::keyClick(focus(), Qt::Key_Tab);
    EXPECT_EQ(focus(), d->findChild<QWidget*>(QStringLiteral("CmdCancel")));
    QTest::keyClick(focus(), Qt::Key_Return);
    if (d->isVisible()) {
      ADD_FAILURE() << "Return left the start-action dialog open";
      d->close();
    }
  });
  // Return on Cancel must reject the dialog without calling any main-window action.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_TRUE(s.main.calls.empty());
}

}  // namespace
}  // namespace vendolar
