#pragma once
// The main window on the demo project, shown, with a clock fixed at
// Thursday 17 December 2026 10:30 (the shown week starts Monday 14
// December), a scripted user and English texts; helpers that click and drag
// on the week chart at picture pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <chrono>
#include <memory>

#include "clocks/clock_dates.h"
#include "platform/ini_file.h"
#include "platform/string_table.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "project/loader.h"
#include "project/demo_project.h"  // tests/project
#include "shell/app_state.h"
#include "support/fake_ui.h"
#include "ui/frm_clk_edit.h"
#include "ui/frm_klokken.h"
#include "ui/value_box_widget.h"
#include "ui/week_chart.h"
#include "windows_test_support.h"

namespace vendolar::testing {

class FixedWindowClock : public Clock {
 public:
  std::chrono::local_seconds Now() const override { return now_; }
  std::chrono::steady_clock::time_point Monotonic() const override { return {}; }
  // Another fixed "now", for the redraws and commands that follow.
  void Set(std::chrono::local_seconds now) { now_ = now; }

 private:
  std::chrono::local_seconds now_ =
      std::chrono::local_days{std::chrono::year{2026} / std::chrono::December / 17} + std::chrono::hours{10} +
      std::chrono::minutes{30};
};

template <class W>
W* Find(QObject& root, const char* name) {
  W* w = root.findChild<W*>(QString::fromUtf8(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

class ClockWindowTest : public ::testing::Test {
 protected:
  ClockWindowTest()
      : ini_(dir_.Path() / "Galdrin.ini"), texts_(BuiltInStringTable(), state_.project.SystemSettings.LanguageOffset, ui_) {
    const auto nbt = dir_.Path() / "demo.nbt";
    DemoProject().Save(nbt);
    state_.project.NbtPath = nbt;
    LoadNbt(state_.project, state_.codes, state_.shell, texts_);
    window_ = std::make_unique<FrmKlokken>(state_, ini_, texts_, ui_, clock_);
    window_->SetProgramEnd([this] { ++ends_; });
    window_->Form_Load();
    // Tests that read what the status timer shows run its tick themselves.
    HoldStatusTimer(*window_);
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    window_->mmuFileNew_Click();
    window_->ScrWeeks_Change();
    ui_.boxes.clear();
  }
  ~ClockWindowTest() override {
    // Nothing left to ask about when the fixture closes the window.
    state_.clocks.ClocksChanged = false;
    window_->close();
  }

  ClockLine& L(int i) { return state_.clocks.ClockLines[static_cast<std::size_t>(i)]; }
  WeekChart* pic() const { return window_->Chart(); }
  // A picture point in the chart widget's own pixels.
  QPoint At(double x, double y) const { return pic()->ToWidget(QPointF(x, y)).toPoint(); }

  void Click(double x, double y) { QTest::mouseClick(pic(), Qt::LeftButton, {}, At(x, y)); }
  void Drag(QPointF from, QPointF to) {
    QTest::mousePress(pic(), Qt::LeftButton, {}, At(from.x(), from.y()));
    QTest::mouseMove(pic(), At((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
    QTest::mouseMove(pic(), At(to.x(), to.y()));
    QTest::mouseRelease(pic(), Qt::LeftButton, {}, At(to.x(), to.y()));
  }

  static LocalMinutes Minutes(int y, unsigned m, unsigned d, int hour, int minute) {
    using namespace std::chrono;
    return local_days{year{y} / month{m} / day{d}} + hours{hour} + std::chrono::minutes{minute};
  }
  static std::optional<LocalMinutes> DateTimeOf(const ClockLine& line) { return LineDateTime(line); }

  // A switched-on relay 1 in the workday table, every day at hh:mm.
  static ClockLine WorkdayLine(int hour, int minute) {
    ClockLine l;
    l.Hour = static_cast<std::uint8_t>(hour);
    l.Minute = static_cast<std::uint8_t>(minute);
    l.Day = 14;
    l.Month = 12;
    l.Year = 26;
    l.Table = 1;
    l.RepeatUnit = 3;
    l.RepeatCount = 1;
    l.FunctionType = 1;
    l.FunctionNumber = 1;
    l.Level = 255;
    return l;
  }

  // Picks entry `index` of a closed combo box with the keyboard, as a user
  // does (each step is the user's choice).
  static void ChooseByKeys(QComboBox* combo, int index) {
    ASSERT_NE(combo, nullptr);
    ASSERT_GE(index, 0);
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), index);
  }

  // Strongly red pixels where the triangle of a 07:00 marker lies in `row`.
  int RedPixels(const QImage& shot, int row) const {
    const double dpr = shot.devicePixelRatio();
    const QPoint a = window_->PicPointInWindow(156, 70 * row + 15 + 19) * dpr;
    const QPoint b = window_->PicPointInWindow(164, 70 * row + 15 + 26) * dpr;
    int n = 0;
    for (int y = a.y(); y <= b.y(); ++y)
      for (int x = a.x(); x <= b.x(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++n;
      }
    return n;
  }

  QWidget* ToolButton(const char* name) {
    auto* toolbar = Find<QToolBar>(*window_, "Tlb");
    return toolbar->widgetForAction(Find<QAction>(*window_, name));
  }

  // The window, its menu titles, toolbar buttons, command buttons and the
  // week all lie within the screen's available area.
  static void ExpectEverythingOnScreen(FrmKlokken& window) {
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry())) << "window";
    QMenuBar* bar = window.menuBar();
    for (QAction* a : bar->actions()) {
      if (!a->isVisible()) continue;
      const QRect r = bar->actionGeometry(a);
      EXPECT_FALSE(r.isEmpty()) << a->text().toStdString();
      EXPECT_TRUE(screen.contains(QRect(bar->mapToGlobal(r.topLeft()), r.size()))) << a->text().toStdString();
    }
    auto* toolbar = window.findChild<QToolBar*>(QStringLiteral("Tlb"));
    ASSERT_NE(toolbar, nullptr);
    for (int n = 1; n <= 12; ++n) {
      if (n == 7) continue;
      QAction* a = window.findChild<QAction*>(QStringLiteral("Tlb_%1").arg(n));
      QWidget* w = toolbar->widgetForAction(a);
      ASSERT_NE(w, nullptr) << n;
      EXPECT_TRUE(w->isVisible()) << "toolbar button " << n << " is not in the overflow";
      EXPECT_TRUE(screen.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << "toolbar button " << n;
    }
    for (const char* name : {"CmdAdd", "CmdEdit", "CmdDelete", "CmdTest", "Pic", "ScrWeeks", "TabClk"}) {
      auto* w = window.findChild<QWidget*>(QString::fromLatin1(name));
      ASSERT_NE(w, nullptr) << name;
      EXPECT_TRUE(w->isVisible()) << name;
      EXPECT_TRUE(screen.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << name;
    }
  }

  TempDir dir_;
  IniFile ini_;
  AppState state_;
  FakeUi ui_;
  FixedWindowClock clock_;
  Texts texts_;
  std::unique_ptr<FrmKlokken> window_;
  int ends_ = 0;
};

}  // namespace vendolar::testing
