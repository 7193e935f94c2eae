// A sensor line in the clock-line dialog: every sensor function type (21 to
// 27) opens in the sensor group, without a level. The group lists a
// sensor's day, night and frost-protection functions, each with its icon;
// a line of another sensor function opens with no item chosen, and OK is
// refused until the user picks one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <cstdint>

#include "clocks_window_fixture.h"
#include "texts/pick_lists.h"
#include "ui/clock_pictures.h"

namespace vendolar {
namespace {

using testing::ClockWindowTest;
using testing::Find;

class SensorLineTest : public ClockWindowTest {
 protected:
  SensorLineTest() {
    // Sensor 1: a temperature sensor, so its list offers every function,
    // frost protection included.
    Project& p = state_.project;
    p.MaxSensors = 1;
    SensorRec& s = p.Sensors[0];
    s.Kind = 1;
    s.Data[2] = 1;
    s.Name.Assign("Garden");
  }
};

TEST_F(SensorLineTest, EverySensorFunctionOpensInTheSensorGroup) {
  struct Case {
    int type;
    int icon;  // 0: the list offers no such item
  };
  const Case cases[] = {{21, 0}, {22, 0}, {23, 0}, {24, 9}, {25, 8}, {26, 7}, {27, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("function type " + std::to_string(c.type));
    ClockLine line = WorkdayLine(7, 0);
    line.FunctionType = static_cast<std::uint8_t>(c.type);
    line.FunctionNumber = 1;
    line.Level = 80;
    L(0) = line;
    window_->ScrWeeks_Change();  // dated the Sunday before this week, as every redraw does
    line = L(0);
    state_.clocks.SelectedClock = 1;
    ui_.boxes.clear();
    bool shown = false;
    bool refused = false;
    testing::WhenModalOf<FrmClkEdit>([&](FrmClkEdit* d) {
      shown = true;
      auto* groups = Find<QComboBox>(*d, "CboFnc");
      auto* items = Find<QComboBox>(*d, "CboLd");
      EXPECT_EQ(groups->currentData().toInt(), kSensorFunctionsGroup);
      EXPECT_EQ(items->count(), 3) << "the sensor's day, night and frost protection";
      EXPECT_FALSE(Find<QWidget>(*d, "TxtLvl")->isVisible()) << "a sensor line has no level";
      auto* icon = Find<QLabel>(*d, "VLAG");
      if (c.icon == 0) {
        EXPECT_EQ(items->currentIndex(), -1);
        EXPECT_FALSE(icon->isVisible());
        QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
        refused = d->isVisible();
        QTest::mouseClick(Find<QPushButton>(*d, "CmdCancel"), Qt::LeftButton);
        return;
      }
      EXPECT_EQ(items->currentData().toInt(), c.type * 256 + 1);
      EXPECT_TRUE(icon->isVisible());
      EXPECT_EQ(icon->pixmap().toImage(),
                FunctionIconPixmap(c.icon, icon->width(), d->devicePixelRatioF()).toImage());
      QTest::mouseClick(Find<QPushButton>(*d, "CmdOK"), Qt::LeftButton);
      if (d->isVisible()) QTest::mouseClick(Find<QPushButton>(*d, "CmdCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>(*window_, "CmdEdit"), Qt::LeftButton);
    ASSERT_TRUE(shown);
    if (c.icon == 0) {
      EXPECT_TRUE(refused);
      ASSERT_EQ(ui_.boxes.size(), 1u);
      EXPECT_EQ(ui_.boxes[0].text, "Select an item!");
      EXPECT_EQ(L(0), line);
    } else {
      EXPECT_TRUE(ui_.boxes.empty());
      EXPECT_EQ(L(0).FunctionType, c.type);
      EXPECT_EQ(L(0).FunctionNumber, 1);
      EXPECT_EQ(L(0).Level, 255) << "stored with level 255";
    }
  }
}

}  // namespace
}  // namespace vendolar
