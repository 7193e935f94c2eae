// The main window at 200 % on a 1920 x 1080 screen (this program sets
// QT_SCALE_FACTOR=2 and an offscreen screen of that size): everything lies
// on the screen and a click on a marker selects its line.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include "clocks_window_fixture.h"

namespace vendolar {
namespace {

// The screen and the scale, before the application object exists (the test
// environment creates it when the tests start).
[[maybe_unused]] const bool kScreenSet = [] {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + VENDOLAR_SCREEN_CONFIG);
  qputenv("QT_SCALE_FACTOR", "2");
  return true;
}();

using testing::ClockWindowTest;
using testing::Find;

TEST_F(ClockWindowTest, AtTwiceTheScaleEverythingFitsAndAMarkerClickSelects) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->geometry().size(), QSize(960, 540)) << "1920 x 1080 device pixels at 200 %";
  EXPECT_DOUBLE_EQ(window_->devicePixelRatioF(), 2.0);
  ExpectEverythingOnScreen(*window_);
  EXPECT_LT(pic()->Scale(), 1.0) << "the week is scaled down to the space it gets";

  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  Click(160, 250);  // Thursday 07:00
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  EXPECT_EQ(window_->Spot().ClocksAtSpot, 1);
  // Just beside the marker's hit area nothing is found and the selection stays.
  window_->SetSelected(0, 0);
  Click(166.5, 250);
  EXPECT_EQ(state_.clocks.SelectedClock, 0);
}

}  // namespace
}  // namespace vendolar
