/*
 * Creates one QApplication for the whole test program through a gtest global environment. It also
 * gives the window tests their helpers: a control's caption read back by object name, a callback
 * run on a modal or pop-up window once it opens, the main window's status timer stopped or fired
 * by hand, and a file read whole. WhenOpen polls from a timer owned by qApp, and that timer only
 * ticks inside a running event loop. So a test registers its callback first and then makes the
 * call that opens the window and blocks in that window's own loop.
 */
#include "windows_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>

namespace vendolar::testing {

namespace {

// One QApplication for the whole test program.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  // argc and argv are static because QApplication keeps referring to them for its whole life, and
  // locals would be gone once SetUp returns.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_ui_windows";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    // The tests open and close many windows, and closing the last of them must not end the
    // application's event loop.
    QApplication::setQuitOnLastWindowClosed(false);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registering during static initialization makes gtest run SetUp before the first test and
// TearDown after the last; gtest takes ownership of the environment object.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace

// Menus and actions are searched by their own type first, so a menu wins over a label of the same
// name. Otherwise the first object of that name is cast in turn; an object of any other type, a
// line edit for example, records a failure and gives the placeholder caption.
QString CaptionOf(QObject& root, const QString& objectName) {
  if (auto* menu = root.findChild<QMenu*>(objectName)) return menu->title();
  if (auto* action = root.findChild<QAction*>(objectName)) return action->text();
  QObject* obj = root.findChild<QObject*>(objectName);
  if (auto* group = qobject_cast<QGroupBox*>(obj)) return group->title();
  if (auto* button = qobject_cast<QAbstractButton*>(obj)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(obj)) return label->text();
  ADD_FAILURE() << "no captioned control named " << objectName.toStdString();
  return QStringLiteral("<missing>");
}

namespace {

// Polls every 10 ms. On the first tick where find returns a visible widget that satisfies match,
// the timer is stopped and scheduled for deletion before act runs, so act may start nested event
// loops (another WhenModal, qWaitFor) without this tick repeating. After kEventPatienceMs (30000
// ms) with no match, the test fails instead.
void WhenOpen(std::function<QWidget*()> find, std::function<bool(QWidget*)> match,
              std::function<void(QWidget*)> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(10);
  // The start time lives in a shared_ptr so that the lambda copy held by the connection keeps it
  // alive for as long as the timer runs.
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, find, match, act, started] {
    QWidget* modal = find();
    if (modal && modal->isVisible() && match(modal)) {
      timer->stop();
      // deleteLater, because the timer is still inside its own timeout signal here.
      timer->deleteLater();
      act(modal);
      return;
    }
    if (started->elapsed() > kEventPatienceMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the expected modal window did not open";
      // A modal that is open but does not match is closed, so the call blocked under it returns
      // and the test ends instead of hanging.
      if (modal) modal->close();
    }
  });
  timer->start();
}

}  // namespace

void WhenModal(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act) {
  WhenOpen([] { return QApplication::activeModalWidget(); }, std::move(match), std::move(act));
}

void WhenPopup(std::function<void(QWidget*)> act) {
  WhenOpen([] { return QApplication::activePopupWidget(); }, [](QWidget*) { return true; }, std::move(act));
}

namespace {

// The status timer is found by the object name "GlobalTimer"; without it a non-fatal failure is
// recorded and null is returned, which both callers skip.
QTimer* StatusTimer(QWidget& mainWindow) {
  auto* timer = mainWindow.findChild<QTimer*>(QStringLiteral("GlobalTimer"));
  if (!timer) ADD_FAILURE() << "the main window has no status timer";
  return timer;
}

}  // namespace

void HoldStatusTimer(QWidget& mainWindow) {
  if (QTimer* timer = StatusTimer(mainWindow)) timer->stop();
}

// Stopping first keeps the timer's own interval from adding ticks of its own; the timeout signal
// is then invoked directly, so one tick runs now, before this returns.
void TickStatusTimer(QWidget& mainWindow) {
  if (QTimer* timer = StatusTimer(mainWindow)) {
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
  }
}

// Binary mode keeps line endings byte for byte; a file that cannot be opened reads as an empty
// string.
std::string ReadWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vendolar::testing
