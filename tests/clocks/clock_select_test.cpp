// Hit test, selection, dragging and the information text, with "now" fixed
// at Thursday 17 December 2026 12:00 (shown week from Monday 14 December).
#include "clocks/clock_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "tests/clocks/clock_fixture.h"

namespace vendolar::testing {
namespace {

using namespace std::chrono;

class SelectTest : public ClockTest {
 protected:
  std::vector<int> Hits(double x, double y) {
    std::array<int, kMaxClocksAtSpot> tabs{};
    const int n = CheckCoord(doc, layout, *project, clock, x, y, tabs);
    return {tabs.begin(), tabs.begin() + n};
  }
  SpotSelection spot;
};

TEST_F(SelectTest, HitAreaIsTheMarkersElevenByFiftyOnePixels) {
  L(0) = Line(16, 12, 26, 10, 0);  // once, Wednesday 10:00: centre (220, 180)
  const std::tuple<double, double, bool> cases[] = {
      {225, 155, true}, {226, 180, false}, {215, 205, true}, {214, 180, false},
      {220, 154, false}, {220, 206, false}, {220, 180, true}, {220, 110, false},
  };
  for (auto [x, y, hit] : cases)
    EXPECT_EQ(Hits(x, y), hit ? std::vector<int>{1} : std::vector<int>{}) << x << "," << y;
}

TEST_F(SelectTest, ElevenLinesAtOneSpotListTheFirstTenInLineOrder) {
  for (int i = 0; i < 11; ++i) L(i * 3) = Line(16, 12, 26, 10, 0);
  EXPECT_EQ(Hits(220, 180), (std::vector<int>{1, 4, 7, 10, 13, 16, 19, 22, 25, 28}));
}

TEST_F(SelectTest, OccurrencesCountWithoutTheChartsDrawingLimits) {
  // Every 30 minutes from Monday 08:00: Thursday 08:00 is the 144th step,
  // where the chart draws no marker.
  L(0) = Line(14, 12, 26, 8, 0, kTableContinue, kRepeatMinutes, 30);
  Redraw();
  EXPECT_EQ(Hits(180, 3 * 70 + 40), std::vector<int>{1});
  for (const Marker& m : layout.KlokR) EXPECT_FALSE(m.Visible && m.Top == 225);
  // Dated decades back, a daily line is still found in the shown week.
  L(1) = Line(1, 1, 70, 9, 0, kTableContinue, kRepeatDays, 1);
  // (Sunday 09:00 lies past the 30-minute line's 250 steps.)
  EXPECT_EQ(Hits(200, 6 * 70 + 40), std::vector<int>{2});
}

TEST_F(SelectTest, DayFiltersAndUnusableLinesAreNotFound) {
  L(0) = Line(13, 12, 26, 10, 0, kTableWorkday);
  EXPECT_EQ(Hits(220, 4 * 70 + 40), std::vector<int>{1});  // Friday
  EXPECT_EQ(Hits(220, 5 * 70 + 40), std::vector<int>{});   // Saturday
  L(0) = Line(16, 12, 26, 10, 0, 5);                        // table 5
  EXPECT_EQ(Hits(220, 180), std::vector<int>{});
  L(0) = Line(16, 12, 26, 10, 0, kTableContinue, kRepeatDays, 0);  // a step of nothing: own marker only
  EXPECT_EQ(Hits(220, 180), std::vector<int>{1});
  EXPECT_EQ(Hits(220, 250), std::vector<int>{});
}

TEST_F(SelectTest, ALineUnderThePointTwiceIsListedOnce) {
  // Own marker at 07:00 (x 160) and the 07:15 occurrence (x 165).
  L(2) = Line(14, 12, 26, 7, 0, kTableContinue, kRepeatMinutes, 15);
  EXPECT_EQ(Hits(162, 40), std::vector<int>{3});
}

// Lines the chart shows at the point come first, then those found where
// nothing of theirs is drawn (hour repeats past the first day, hidden
// tables), each group in line order; the ten kept follow that order.
TEST_F(SelectTest, LinesDrawnAtThePointComeFirst) {
  // Friday 18:00: centre (380, 320).
  L(0) = Line(14, 12, 26, 6, 0, kTableContinue, kRepeatHours, 2, 2, 128);  // dimmer every 2 hours
  L(1) = Line(18, 12, 26, 18, 0, kTableContinue, kRepeatWeeks, 1, 10);    // general mood, weekly
  L(2) = Line(18, 12, 26, 18, 0, kTableSimulation);                        // once, simulation table
  layout.TableShown[kTableSimulation] = false;
  Redraw();
  EXPECT_EQ(Hits(380, 320), (std::vector<int>{2, 1, 3}));
  layout.TableShown[kTableSimulation] = true;
  Redraw();
  EXPECT_EQ(Hits(380, 320), (std::vector<int>{2, 3, 1}));
  // Where every line found is drawn, line order holds: Monday 06:00.
  EXPECT_EQ(Hits(140, 40), (std::vector<int>{1}));

  // Eleven hour repeats not drawn on Friday and one drawn line after them:
  // the drawn one is kept and first.
  doc = ClockDoc{};
  for (int i = 0; i < 11; ++i) L(i) = Line(14, 12, 26, 0, 0, kTableContinue, kRepeatHours, 2);
  L(11) = Line(18, 12, 26, 18, 0, kTableContinue, kRepeatWeeks, 1, 10);
  Redraw();
  EXPECT_EQ(Hits(380, 320), (std::vector<int>{12, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Left and Right walk the drawn markers in the week's time order (day, then
// time), selecting the lines there with the tab of the line whose marker
// stands on the spot; they go on from the marker a press selected.
TEST_F(SelectTest, KeysStepThroughTheDrawnMarkersInTimeOrder) {
  L(0) = Line(13, 12, 26, 7, 0, kTableWorkday);  // Monday to Friday 07:00
  L(1) = Line(16, 12, 26, 10, 0);                // Wednesday 10:00
  L(2) = Line(16, 12, 26, 7, 0);                 // Wednesday 07:00, with line 1's marker
  L(3) = Line(16, 12, 26, 7, 0, kTableSimulation);
  layout.TableShown[kTableSimulation] = false;
  Redraw();
  auto step = [&](int direction) {
    StepSelection(doc, layout, spot, *project, clock, direction);
    return std::pair(int{doc.SelectedClock}, spot.KeySpot ? spot.KeySpot->Top : -1);
  };
  EXPECT_EQ(step(1), std::pair(1, 15));    // Monday
  EXPECT_EQ(step(1), std::pair(1, 85));    // Tuesday
  EXPECT_EQ(step(1), std::pair(1, 155));   // Wednesday 07:00: lines 1 and 3, the hidden table's 4 last
  EXPECT_EQ(spot.ClocksAtSpot, 3);
  EXPECT_EQ(step(1), std::pair(2, 155));   // Wednesday 10:00
  EXPECT_EQ(spot.KeySpot->Left3, 3 * 215);
  EXPECT_EQ(step(-1), std::pair(1, 155));
  EXPECT_EQ(step(1), std::pair(2, 155));
  EXPECT_EQ(step(1), std::pair(1, 225));   // Thursday
  EXPECT_EQ(step(1), std::pair(1, 295));   // Friday
  EXPECT_EQ(StepSelection(doc, layout, spot, *project, clock, 1), 0) << "nothing after the last marker";
  EXPECT_EQ(doc.SelectedClock, 1);

  // A press on either half of Tuesday's marker: Right goes on to Wednesday.
  for (double x : {157.0, 163.0}) {
    PressAt(doc, layout, spot, *project, clock, 2, x, 110);
    EXPECT_EQ(step(1), std::pair(1, 155)) << x;
  }
  spot.KeySpot.reset();
  EXPECT_EQ(step(-1), std::pair(1, 295)) << "from nothing, Left takes the last";
}

TEST_F(SelectTest, DragSlotsAndTheirBounds) {
  struct Case {
    double x, y;
    std::optional<std::pair<int, int>> slotDay;
  } cases[] = {
      {100, 145, std::pair{16, 2}}, {100, 215, std::pair{16, 2}}, {540, 100, std::nullopt},
      {539, 100, std::pair{96, 1}}, {0, 100, std::nullopt},       {100, 15, std::nullopt},
      {100, 485, std::nullopt},     {1, 16, std::pair{0, 0}},     {100, 484, std::pair{16, 6}},
      {22.5, 40, std::pair{0, 0}},  {27.5, 40, std::pair{2, 0}},
  };
  for (const Case& c : cases) {
    const auto s = DragSlotAt(c.x, c.y);
    ASSERT_EQ(s.has_value(), c.slotDay.has_value()) << c.x << "," << c.y;
    if (s) EXPECT_EQ(std::pair(s->slot, s->day), *c.slotDay) << c.x << "," << c.y;
  }
}

TEST_F(SelectTest, MoveStoresTheDroppedTimeSteppedBackByWholeRepeats) {
  struct Case {
    const char* what;
    ClockLine line;
    int weekOffset, slot, day;
    ClockLine expected;
  } cases[] = {
      {"weekly, three weeks on", Line(1, 1, 26, 7, 0, 0, kRepeatWeeks, 1), 3, 40, 2,
       Line(9, 12, 26, 10, 0, 0, kRepeatWeeks, 1)},
      {"once keeps the dropped date", Line(1, 1, 26, 7, 0, 3), 3, 40, 2, Line(6, 1, 27, 10, 0, 3)},
      {"daily", Line(1, 1, 26, 7, 0, 4, kRepeatDays, 1), 0, 40, 2, Line(13, 12, 26, 10, 0, 4, kRepeatDays, 1)},
      {"far right is 23:59", Line(1, 1, 26, 7, 0), 0, 96, 6, Line(20, 12, 26, 23, 59)},
      {"workday table: time only", Line(13, 12, 26, 7, 0, kTableWorkday), 2, 41, 4,
       Line(13, 12, 26, 10, 15, kTableWorkday)},
      // The steps back cross midnight: the time stored is the one reached.
      {"2-hourly", Line(1, 1, 26, 7, 0, 0, kRepeatHours, 2), 0, 1, 0, Line(13, 12, 26, 22, 15, 0, kRepeatHours, 2)},
  };
  for (const Case& c : cases) {
    L(0) = c.line;
    layout.WeekOffset = c.weekOffset;
    Redraw();
    MoveClockTo(doc, 0, c.slot, c.day, clock);
    EXPECT_EQ(L(0), c.expected) << c.what;
  }
}

TEST_F(SelectTest, PressDragAndReleaseMoveTheFirstLineFound) {
  L(0) = Line(16, 12, 26, 10, 0);
  L(1) = Line(20, 12, 26, 12, 0);
  Redraw();
  doc.SelectedClock = 2;

  // Nothing under the point: the selection stays, no drag.
  EXPECT_EQ(PressAt(doc, layout, spot, *project, clock, 1, 400, 40), 0);
  EXPECT_EQ(doc.SelectedClock, 2);
  EXPECT_EQ(doc.DragClock, 0);
  EXPECT_FALSE(DragTo(doc, layout, *project, clock, 1, 300, 250));

  // The right button selects without dragging.
  EXPECT_EQ(PressAt(doc, layout, spot, *project, clock, 2, 220, 180), 1);
  EXPECT_EQ(doc.SelectedClock, 1);
  EXPECT_EQ(doc.DragClock, 0);

  EXPECT_EQ(PressAt(doc, layout, spot, *project, clock, 1, 220, 180), 1);
  EXPECT_EQ(doc.DragClock, 1);
  EXPECT_FALSE(DragTo(doc, layout, *project, clock, 2, 300, 250));  // not the left button
  EXPECT_FALSE(doc.ClocksChanged);
  // Unmoved, the drag still marks the table changed.
  EXPECT_TRUE(DragTo(doc, layout, *project, clock, 1, 220, 180));
  EXPECT_TRUE(doc.ClocksChanged);
  // Thursday 10:00.
  EXPECT_TRUE(DragTo(doc, layout, *project, clock, 1, 220, 250));
  EXPECT_EQ(L(0), Line(17, 12, 26, 10, 0));
  EXPECT_TRUE(layout.Klok[0].Visible);
  EXPECT_EQ(layout.Klok[0].Top, 225);
  EXPECT_FALSE(DragTo(doc, layout, *project, clock, 1, 540, 250));  // outside: nothing
  EXPECT_EQ(L(0).Day, 17);

  ReleaseAt(doc, layout, spot, *project, clock, 220, 250);
  EXPECT_EQ(doc.DragClock, 0);
  EXPECT_EQ(doc.SelectedClock, 1);
  EXPECT_EQ(spot.ClocksAtSpot, 1);
}

TEST_F(SelectTest, SelectionPicksATabAndClearsWithNothing) {
  for (int i = 0; i < 3; ++i) L(i) = Line(16, 12, 26, 10, 0);
  Redraw();
  spot.ClocksAtSpot = CheckCoord(doc, layout, *project, clock, 220, 180, spot.TabClocks);
  SetSelected(doc, layout, spot, *project, clock, spot.ClocksAtSpot, 1);
  EXPECT_EQ(doc.SelectedClock, 1);
  SelectTab(doc, layout, spot, *project, clock, 3);
  EXPECT_EQ(doc.SelectedClock, 3);
  // The repaints keep the count on the spot where it was.
  EXPECT_EQ(layout.Klok[2].ClkCount, 3);

  SetSelected(doc, layout, spot, *project, clock, 0, 0);
  EXPECT_EQ(doc.SelectedClock, 0);
  EXPECT_EQ(spot.ClocksAtSpot, 0);
  // A line not found at a spot (count 0) clears the selection.
  doc.SelectedClock = 2;
  SetSelected(doc, layout, spot, *project, clock, 0, 1);
  EXPECT_EQ(doc.SelectedClock, 0);
}

TEST_F(SelectTest, InfoTextShowsLevelTimeAndRepeat) {
  const std::string pad44(44, ' '), pad46(46, ' ');
  struct Case {
    ClockLine line;
    std::string text;
  } cases[] = {
      {Line(13, 12, 26, 7, 0, 0, kRepeatDays, 1, 1, 255), "On : 07:00 Elke 1 Day(s)" + pad44},
      {Line(13, 12, 26, 23, 5, 0, kRepeatOnce, 0, 1, 0), "Off : 23:05 Once" + pad46},
      {Line(13, 12, 26, 9, 30, 0, kRepeatWeeks, 12, 2, 3), "Uncoupled : 09:30 Elke 12 Week(s)" + std::string(43, ' ')},
      {Line(13, 12, 26, 9, 30, 0, 9, 2, 1, 255), "On : 09:30 Elke 2 "},
  };
  for (const Case& c : cases) {
    L(4) = c.line;
    EXPECT_EQ(InfoText(doc, *project, codes, texts, clock, 4), c.text);
  }
  EXPECT_TRUE(ui.boxes.empty());

  // In the right-to-left block the level and the time keep their order.
  project->SystemSettings.LanguageOffset = 5000;
  L(4) = Line(13, 12, 26, 7, 0, 0, kRepeatDays, 1, 2, 128);
  const std::string info = InfoText(doc, *project, codes, texts, clock, 4);
  EXPECT_EQ(info.rfind("\u2066", 0), 0u) << info;
  EXPECT_NE(info.find(" %\u2069 : \u206607:00\u2069 Elke 1 Day(s)"), std::string::npos) << info;
}

TEST_F(SelectTest, EditBringsTheLinesWeekIntoViewForwardOnly) {
  L(0) = Line(6, 1, 27, 10, 0);
  EXPECT_EQ(WeekOffsetForLine(doc, 0, clock), 3);
  L(0) = Line(6, 1, 25, 10, 0);
  EXPECT_EQ(WeekOffsetForLine(doc, 0, clock), 0);
  L(0) = Line(20, 12, 26, 23, 59);
  EXPECT_EQ(WeekOffsetForLine(doc, 0, clock), 0);
  L(0) = Line(21, 12, 26, 0, 0);
  EXPECT_EQ(WeekOffsetForLine(doc, 0, clock), 1);
}

// The line Add selects goes first among those found at its marker.
TEST(PutLineFirstTest, TheLineLeadsTheOthersKeepTheirOrder) {
  const struct {
    std::vector<int> found;  // one-based, as the hit test lists them
    int line;                // zero-based
    std::vector<int> expected;
  } cases[] = {
      {{}, 4, {5}},
      {{5}, 4, {5}},
      {{2, 5, 7}, 4, {5, 2, 7}},
      {{2, 7}, 4, {5, 2, 7}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, {11, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 9, {10, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    std::array<int, kMaxClocksAtSpot> tabs{};
    std::copy(c.found.begin(), c.found.end(), tabs.begin());
    const int n = PutLineFirst(tabs, static_cast<int>(c.found.size()), c.line);
    EXPECT_EQ(std::vector<int>(tabs.begin(), tabs.begin() + n), c.expected) << c.line;
  }
}

}  // namespace
}  // namespace vendolar::testing
