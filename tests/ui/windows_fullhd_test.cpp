// The main window on a 1920 x 1080 screen (this program sets an offscreen
// screen of that size): its minimum size shows the whole week at no less
// than its own 520 x 504 pixels, and the room of a larger window goes to the
// week, scaled.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include "clocks_window_fixture.h"

namespace vendolar {
namespace {

// The screen, before the application object exists (the test environment
// creates it when the tests start).
[[maybe_unused]] const bool kScreenSet = [] {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + VENDOLAR_SCREEN_CONFIG);
  return true;
}();

using testing::ClockWindowTest;
using testing::Find;

TEST_F(ClockWindowTest, TheMinimumSizeShowsTheWholeWeekAtItsOwnSizeAndMoreRoomEnlargesIt) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
  auto* area = Find<WeekArea>(*window_, "WeekArea");
  auto weekShownWhole = [&] {
    QApplication::processEvents();
    const QRect week = pic()->geometry();
    return area->rect().contains(week) && area->rect().contains(Find<QWidget>(*window_, "ScrWeeks")->geometry());
  };

  window_->resize(200, 200);  // as small as the window lets itself be made
  EXPECT_EQ(window_->size(), window_->minimumSize());
  EXPECT_TRUE(weekShownWhole());
  EXPECT_GE(pic()->Scale(), 1.0);
  EXPECT_GE(pic()->width(), kPicWidth);
  EXPECT_GE(pic()->height(), kPicHeight);
  ExpectEverythingOnScreen(*window_);

  // Twice the room: the week grows with it, the selection panel keeps its size.
  const int panelWidth = Find<QWidget>(*window_, "SelectionPanel")->width();
  window_->resize(window_->minimumSize() * 1.6);
  EXPECT_TRUE(weekShownWhole());
  EXPECT_GT(pic()->Scale(), 1.4);
  EXPECT_EQ(Find<QWidget>(*window_, "SelectionPanel")->width(), panelWidth);

  // Picture coordinates stay the model: a click on a marker selects its line.
  L(0) = WorkdayLine(7, 0);
  window_->ScrWeeks_Change();
  Click(160, 250);  // Thursday 07:00
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
}

}  // namespace
}  // namespace vendolar
