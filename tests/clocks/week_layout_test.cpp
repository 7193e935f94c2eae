// The week chart's model with "now" fixed at Thursday 17 December 2026
// 12:00: the shown week starts Monday 14 December.
#include "clocks/week_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "tests/clocks/clock_fixture.h"

namespace vendolar::testing {
namespace {

using namespace std::chrono;

constexpr int kLeft0700 = 3 * 155;  // thirds of a pixel

std::vector<int> Tops(const std::vector<const Marker*>& markers) {
  std::vector<int> out;
  for (const Marker* m : markers) out.push_back(m->Top);
  return out;
}

TEST_F(ClockTest, DailyLineIsMovedToSundayAndShowsSevenRepeatMarkers) {
  L(0) = Line(14, 12, 26, 7, 0, kTableContinue, kRepeatDays, 1);
  Redraw();

  EXPECT_EQ(L(0), Line(13, 12, 26, 7, 0, kTableContinue, kRepeatDays, 1));
  EXPECT_FALSE(doc.ClocksChanged);
  EXPECT_FALSE(layout.Klok[0].Visible);
  const auto markers = RepeatMarkersOf(0);
  EXPECT_EQ(Tops(markers), (std::vector<int>{15, 85, 155, 225, 295, 365, 435}));
  for (const Marker* m : markers) {
    EXPECT_EQ(m->Left3, kLeft0700);
    EXPECT_EQ(m->Left(), 155.0);
    EXPECT_EQ(m->ClkCount, 1);
  }
  EXPECT_EQ(layout.NextRepeatMarker, 7);
  EXPECT_FALSE(layout.KlokR[0].Visible);
}

TEST_F(ClockTest, WorkdayAndWeekendLinesFollowTheWorkdayFlags) {
  L(0) = Line(2, 3, 24, 7, 0, kTableWorkday, kRepeatOnce, 0);
  L(1) = Line(2, 3, 24, 9, 0, kTableWeekend, kRepeatOnce, 0);
  L(2) = Line(2, 3, 24, 11, 0, kTableContinue, kRepeatWorkdays, 1);
  L(3) = Line(2, 3, 24, 13, 0, kTableContinue, kRepeatWeekendDays, 1);
  Redraw();
  const std::vector<int> workdays{15, 85, 155, 225, 295}, weekend{365, 435};
  EXPECT_EQ(Tops(RepeatMarkersOf(0)), workdays);
  EXPECT_EQ(Tops(RepeatMarkersOf(1)), weekend);
  EXPECT_EQ(Tops(RepeatMarkersOf(2)), workdays);
  EXPECT_EQ(Tops(RepeatMarkersOf(3)), weekend);
  // Both day tables carry the Sunday before the current week.
  EXPECT_EQ(L(0).Day, 13);
  EXPECT_EQ(L(1).Month, 12);

  // Saturday becomes a workday, Monday not: the next redraw follows.
  project->SystemSettings.WorkdayFlags = {0, 1, 1, 1, 1, 1, 0};
  Redraw();
  EXPECT_EQ(Tops(RepeatMarkersOf(0)), (std::vector<int>{85, 155, 225, 295, 365}));
  EXPECT_EQ(Tops(RepeatMarkersOf(1)), (std::vector<int>{15, 435}));
}

TEST_F(ClockTest, MinuteAndHourRepeatsAreDrawnOnTheFirstDayOnly) {
  L(0) = Line(14, 12, 26, 7, 0, kTableContinue, kRepeatMinutes, 15);
  L(1) = Line(14, 12, 26, 7, 0, kTableContinue, kRepeatHours, 2);
  Redraw();

  // The 15-minute line keeps Monday 07:00 (00:00 was reached, the time
  // stays): its line marker and 25 repeat markers, 07:15 to 13:15.
  EXPECT_EQ(L(0).Day, 14);
  ASSERT_TRUE(layout.Klok[0].Visible);
  EXPECT_EQ(layout.Klok[0].Left3, kLeft0700);
  EXPECT_EQ(layout.Klok[0].Top, 15);
  const auto minutes = RepeatMarkersOf(0);
  ASSERT_EQ(minutes.size(), 25u);
  for (std::size_t k = 0; k < minutes.size(); ++k) {
    EXPECT_EQ(minutes[k]->Top, 15);
    EXPECT_EQ(minutes[k]->Left3, kLeft0700 + 15 * static_cast<int>(k + 1)) << k;
  }
  // The 2-hour line went back to Sunday 23:00, so Sunday 07:00 is its
  // date: the Monday occurrences 01:00 to 23:00 only.
  EXPECT_EQ(L(1).Day, 13);
  EXPECT_FALSE(layout.Klok[1].Visible);
  const auto hours = RepeatMarkersOf(1);
  ASSERT_EQ(hours.size(), 12u);
  EXPECT_EQ(hours.front()->Left3, 3 * 35);
  EXPECT_EQ(hours.back()->Left3, 3 * 475);
  for (const Marker* m : hours) EXPECT_EQ(m->Top, 15);
}

TEST_F(ClockTest, MarkersOnOneSpotAreCountedOnTheOnePlacedLast) {
  for (int lines = 2; lines <= 3; ++lines) {
    for (auto& l : doc.ClockLines) l = ClockLine{};
    for (int i = 0; i < lines; ++i) L(i) = Line(16, 12, 26, 10, 0);
    Redraw();
    for (int i = 0; i < lines; ++i)
      EXPECT_EQ(layout.Klok[static_cast<std::size_t>(i)].ClkCount, i == lines - 1 ? lines : 0) << lines << " " << i;
  }
}

// A whole week of lines crowding a few spots, redrawn over and over (also
// over the markers of the redraw before, and in other weeks): on every
// spot exactly one visible marker counts them all and the others count 0.
TEST_F(ClockTest, EverySpotOfAWholeRedrawIsCountedOnceByOneMarker) {
  std::mt19937 random(18);
  const std::uint8_t units[] = {kRepeatOnce, kRepeatMinutes, kRepeatHours, kRepeatDays, kRepeatWorkdays};
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    for (int i = 0; i < 100; ++i) {
      const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
      const std::uint8_t unit = units[pick(5)];
      L(i) = Line(14 + pick(4), 12, 26, 7 + pick(2), 15 * pick(2), pick(3) == 0 ? kTableWorkday : kTableContinue,
                  unit, unit == kRepeatOnce ? 0 : 1 + pick(3) * 10);
    }
    for (int pass = 0; pass < 2; ++pass) {
      layout.WeekOffset = pass;
      Redraw();
      std::map<std::pair<int, int>, std::vector<int>> counts;
      for (int i = 0; i < 100; ++i)
        if (const Marker& m = layout.Klok[static_cast<std::size_t>(i)]; m.Visible)
          counts[{m.Left3, m.Top}].push_back(m.ClkCount);
      for (const Marker& r : layout.KlokR)
        if (r.Visible) counts[{r.Left3, r.Top}].push_back(r.ClkCount);
      ASSERT_FALSE(counts.empty());
      bool stacked = false;
      for (const auto& [spot, onSpot] : counts) {
        const int n = static_cast<int>(onSpot.size());
        stacked = stacked || n > 1;
        EXPECT_EQ(std::count(onSpot.begin(), onSpot.end(), n), 1) << spot.first << "," << spot.second;
        EXPECT_EQ(std::count(onSpot.begin(), onSpot.end(), 0), n - 1) << spot.first << "," << spot.second;
      }
      EXPECT_TRUE(stacked);
    }
  }
}

TEST_F(ClockTest, RoundedLineMarkersStackWithUnroundedRepeatMarkersOnlyOnTheSameThird) {
  struct Case {
    int onceMinute, dailyMinute;
    bool stacked;
  } cases[] = {
      {0, 0, true},
      {1, 0, true},   // 07:01 rounds to the pixel of 07:00
      {1, 1, false},  // the repeat marker lies a third to the right
      {2, 3, true},   // 07:02 rounds to the pixel of 07:03
  };
  for (const Case& c : cases) {
    L(0) = Line(15, 12, 26, 7, c.onceMinute);
    L(1) = Line(1, 1, 26, 7, c.dailyMinute, kTableContinue, kRepeatDays, 1);
    Redraw();
    const Marker* tuesday = nullptr;
    for (const Marker* m : RepeatMarkersOf(1))
      if (m->Top == 85) tuesday = m;
    ASSERT_NE(tuesday, nullptr);
    EXPECT_EQ(tuesday->ClkCount, c.stacked ? 2 : 1) << c.onceMinute << "/" << c.dailyMinute;
    EXPECT_EQ(layout.Klok[0].ClkCount, c.stacked ? 0 : 1) << c.onceMinute << "/" << c.dailyMinute;
  }
}

TEST_F(ClockTest, HundredDailyLinesFillThe198RepeatMarkers) {
  for (int i = 0; i < 100; ++i) L(i) = Line(1, 6, 26, 7, 0, kTableContinue, kRepeatDays, 1);
  Redraw();
  EXPECT_EQ(layout.NextRepeatMarker, 198);
  EXPECT_EQ(VisibleRepeatMarkers(), 198);
  EXPECT_FALSE(layout.KlokR[0].Visible);
  EXPECT_FALSE(layout.KlokR[199].Visible);
  EXPECT_FALSE(layout.KlokR[200].Visible);
  EXPECT_EQ(RepeatMarkersOf(27).size(), 7u);
  EXPECT_EQ(Tops(RepeatMarkersOf(28)), (std::vector<int>{15, 85}));
  EXPECT_TRUE(RepeatMarkersOf(29).empty());
  // The last marker placed on Monday 07:00 counts all 29 there.
  EXPECT_EQ(RepeatMarkersOf(28).front()->ClkCount, 29);
  EXPECT_EQ(RepeatMarkersOf(0).front()->ClkCount, 0);
}

TEST_F(ClockTest, OnceLinesShowOnlyInTheirWeekAndTableButtonsHideLines) {
  L(0) = Line(16, 12, 26, 0, 0, kTableSimulation);   // Wednesday 00:00
  L(1) = Line(20, 12, 26, 23, 59, kTableSpecial);    // Sunday 23:59
  L(2) = Line(21, 12, 26, 8, 0, kTableContinue);     // next week
  Redraw();
  EXPECT_TRUE(layout.Klok[0].Visible);
  EXPECT_EQ(layout.Klok[0].Left(), 15);
  EXPECT_EQ(layout.Klok[0].Top, 155);
  EXPECT_TRUE(layout.Klok[1].Visible);
  EXPECT_EQ(layout.Klok[1].Left(), 495);
  EXPECT_EQ(layout.Klok[1].Top, 435);
  EXPECT_FALSE(layout.Klok[2].Visible);
  EXPECT_EQ(VisibleRepeatMarkers(), 0);

  layout.TableShown[kTableSimulation] = false;
  Redraw();
  EXPECT_FALSE(layout.Klok[0].Visible);
  EXPECT_TRUE(layout.Klok[1].Visible);
}

TEST_F(ClockTest, LinesPastTheLimitAreNeitherShownNorLeftShowing) {
  L(10) = Line(16, 12, 26, 10, 0);
  L(60) = Line(16, 12, 26, 11, 0);
  L(61) = Line(16, 12, 26, 12, 0, kTableContinue, kRepeatDays, 1);
  Redraw();
  EXPECT_TRUE(layout.Klok[60].Visible);
  EXPECT_EQ(RepeatMarkersOf(61).size(), 7u);
  project->MaxClockLines = 50;  // a clock file of system type 3 was read
  L(62) = Line(16, 12, 26, 12, 0, kTableContinue, kRepeatDays, 1);
  Redraw();
  EXPECT_TRUE(layout.Klok[10].Visible);
  EXPECT_FALSE(layout.Klok[60].Visible);
  EXPECT_TRUE(RepeatMarkersOf(61).empty());
  EXPECT_EQ(L(62).Day, 16) << "lines past the limit are not normalised either";
}

TEST_F(ClockTest, ScrollingShowsLaterWeeksWithinTheClampedRange) {
  L(0) = Line(1, 1, 26, 7, 0, kTableContinue, kRepeatDays, 1);
  layout.WeekOffset = 3;
  Redraw();
  EXPECT_EQ(doc.WeekStart, At(2027, 1, 4));
  EXPECT_EQ(RowDateText(doc, 0), "04-01-2027");
  EXPECT_EQ(RowDateText(doc, 6), "10-01-2027");
  EXPECT_EQ(RepeatMarkersOf(0).size(), 7u);

  const std::pair<int, int> clamps[] = {{-4, 0}, {520, 520}, {521, 520}, {100000, 520}};
  for (auto [asked, shown] : clamps) {
    layout.WeekOffset = asked;
    Redraw();
    EXPECT_EQ(layout.WeekOffset, shown);
    EXPECT_EQ(doc.WeekStart, At(2026, 12, 14) + days{7 * shown});
  }
}

// The two-digit year reads as 2000..2068 (69..99 as 1969..1999): with "now"
// at the turn to 2030, in 2030 and in 2068 a one-time line of the shown week
// and a weekly line dated the next Monday land on their own days.
TEST_F(ClockTest, LinesOfTheYears2029To2068LandOnTheirDays) {
  for (const local_seconds now : {At(2029, 12, 31, 10, 0), At(2030, 1, 9, 10, 0), At(2068, 6, 13, 10, 0)}) {
    SCOPED_TRACE(static_cast<int>(year_month_day{floor<days>(now)}.year()));
    clock.Set(now);
    doc = ClockDoc{};
    const LocalMinutes monday = MondayOfWeek(floor<minutes>(now));
    SetLineDateTime(L(0) = Line(1, 1, 0, 0, 0), monday + days{3} + hours{10});  // Thursday, once
    SetLineDateTime(L(1) = Line(1, 1, 0, 0, 0, kTableContinue, kRepeatWeeks, 1), monday + days{7} + hours{7});
    Redraw();
    EXPECT_TRUE(layout.Klok[0].Visible);
    EXPECT_EQ(layout.Klok[0].Top, 225);
    EXPECT_EQ(LineDateTime(L(0)), monday + days{3} + hours{10});
    // Stepped back to the Monday before the shown week; its repeat is this Monday.
    EXPECT_EQ(LineDateTime(L(1)), monday - days{7} + hours{7});
    EXPECT_EQ(Tops(RepeatMarkersOf(1)), std::vector<int>{15});
  }
}

TEST_F(ClockTest, LinesThatCannotStepOrIndexShowNoRepeatsAndEveryWalkEnds) {
  L(0) = Line(16, 12, 26, 8, 0, kTableContinue, kRepeatDays, 0);  // count 0
  L(1) = Line(16, 12, 26, 9, 0, kTableContinue, 9, 1);            // unit without a step
  L(2) = Line(16, 12, 26, 10, 0, 7, kRepeatDays, 1);              // table 7
  L(3) = Line(16, 12, 26, 11, 0, kTableContinue, 200, 1);         // unit 200
  L(4) = Line(16, 12, 26, 12, 0, kTableContinue, kRepeatMinutes, 0);
  Redraw();
  // Dates that cannot step keep their date.
  EXPECT_EQ(L(0).Day, 16);
  EXPECT_EQ(L(4).Day, 16);
  EXPECT_TRUE(layout.Klok[0].Visible);
  EXPECT_TRUE(layout.Klok[1].Visible);
  EXPECT_FALSE(layout.Klok[2].Visible);
  EXPECT_FALSE(layout.Klok[3].Visible);
  EXPECT_TRUE(layout.Klok[4].Visible);
  EXPECT_EQ(VisibleRepeatMarkers(), 0);
  EXPECT_EQ(layout.NextRepeatMarker, 0);
}

TEST_F(ClockTest, LinesDatedDecadesBackReachTheLastWeek) {
  L(0) = Line(1, 1, 70, 7, 0, kTableContinue, kRepeatMinutes, 7);
  L(1) = Line(3, 1, 70, 6, 0, kTableContinue, kRepeatMonths, 1);
  L(2) = Line(31, 1, 70, 6, 0, kTableContinue, kRepeatMonths, 1);  // the 28th from its first February on
  layout.WeekOffset = kMaxWeekOffset;
  Redraw();
  EXPECT_EQ(RepeatMarkersOf(0).size(), 25u);
  for (const Marker* m : RepeatMarkersOf(0)) EXPECT_EQ(m->Top, 15);
  // Week 520 runs from Monday 1 December 2036.
  EXPECT_EQ(doc.WeekStart, At(2036, 12, 1));
  EXPECT_EQ(Tops(RepeatMarkersOf(1)), std::vector<int>{155});
  EXPECT_TRUE(RepeatMarkersOf(2).empty());
}

TEST_F(ClockTest, RepaintOfOneLineReusesItsOwnMarkersAndFreesTheRest) {
  L(0) = Line(1, 1, 26, 7, 0, kTableContinue, kRepeatDays, 1);
  L(1) = Line(1, 1, 26, 8, 0, kTableContinue, kRepeatDays, 1);
  Redraw();
  std::vector<const Marker*> before = RepeatMarkersOf(0);
  ASSERT_EQ(before.size(), 7u);

  int mouseSet = kPaintReselect;
  PaintAClock(doc, layout, *project, clock, 0, mouseSet);
  EXPECT_EQ(RepeatMarkersOf(0), before);
  EXPECT_EQ(mouseSet, kPaintReselect);
  EXPECT_EQ(layout.NextRepeatMarker, 14);

  // Now weekly: six of its seven markers are freed.
  L(0).RepeatUnit = kRepeatWeeks;
  L(0).Day = 14;
  L(0).Month = 12;
  mouseSet = kPaintDrag;
  PaintAClock(doc, layout, *project, clock, 0, mouseSet);
  EXPECT_EQ(RepeatMarkersOf(0).size(), 0u);  // Monday is its own date: no repeat in this week
  EXPECT_TRUE(layout.Klok[0].Visible);
  EXPECT_EQ(layout.NextRepeatMarker, 7);

  // Back to daily: the markers come from the pool again and mouseSet drops to 0.
  L(0).RepeatUnit = kRepeatDays;
  L(0).Day = 13;
  mouseSet = kPaintDrag;
  PaintAClock(doc, layout, *project, clock, 0, mouseSet);
  EXPECT_EQ(RepeatMarkersOf(0).size(), 7u);
  EXPECT_EQ(mouseSet, kPaintRedraw);
  EXPECT_EQ(layout.NextRepeatMarker, 14);
}

TEST_F(ClockTest, ARedrawAskedForDuringTheYieldDoesNotRunInsideTheRedraw) {
  L(0) = Line(1, 1, 26, 7, 0, kTableContinue, kRepeatDays, 1);
  int yields = 0;
  std::function<void()> yield = [&] {
    ++yields;
    layout.WeekOffset = 2;  // the user scrolled meanwhile
    RedrawWeek(doc, layout, *project, clock, yield);
  };
  RedrawWeek(doc, layout, *project, clock, yield);
  EXPECT_EQ(yields, 1);
  EXPECT_FALSE(layout.Redrawing);
  EXPECT_EQ(doc.WeekStart, At(2026, 12, 28));
  EXPECT_EQ(layout.NextRepeatMarker, 7);
}

TEST_F(ClockTest, MarkerLookFollowsLineTableSelectionAndCount) {
  L(99) = Line(1, 1, 26, 7, 0, kTableWeekend, 0, 0, 24, 0);
  L(0) = Line(1, 1, 26, 7, 0, kTableSpecial, 0, 0, 2, 0);
  L(5) = Line(1, 1, 26, 7, 0, 9, 0, 0, 54, 0);
  doc.SelectedClock = 100;
  Marker own{99, 2, 0, 0, true};
  MarkerLook look = LookOf(doc, own);
  EXPECT_EQ(look.line, 99);
  EXPECT_EQ(look.icon, 9);
  EXPECT_EQ(look.colour, (Rgb{0, 0, 255}));
  EXPECT_TRUE(look.selected);
  EXPECT_EQ(look.countText, " 2");

  look = LookOf(doc, Marker{-101, 1, 0, 0, true});
  EXPECT_EQ(look.line, 99);
  EXPECT_TRUE(look.selected);  // repeat markers of the selected line too
  EXPECT_EQ(look.countText, "");

  look = LookOf(doc, Marker{-2, 12, 0, 0, true});
  EXPECT_EQ(look.line, 0);
  EXPECT_EQ(look.icon, 2);  // dimmer at level 0
  EXPECT_EQ(look.colour, (Rgb{255, 255, 0}));
  EXPECT_FALSE(look.selected);
  EXPECT_EQ(look.countText, " 12");

  EXPECT_EQ(LookOf(doc, Marker{5, 1, 0, 0, true}).colour, std::nullopt);  // table 9: the pen stays
  EXPECT_EQ(LookOf(doc, Marker{-1, 3, 0, 0, false}).line, -1);
  EXPECT_EQ(LookOf(doc, Marker{-1, 3, 0, 0, false}).icon, 0);
  EXPECT_EQ(MarkerLine(-102), -1);
  EXPECT_EQ(MarkerLine(100), -1);
}

TEST(ClockIcon, FollowsTheOneRule) {
  const std::tuple<int, int, int> cases[] = {
      {26, 0, 7}, {25, 0, 8}, {24, 0, 9}, {24, 255, 9}, {21, 0, 6}, {22, 9, 6}, {23, 0, 6}, {27, 0, 6},
      {32, 0, 5}, {49, 0, 5}, {51, 0, 3}, {54, 0, 4},   {1, 0, 2},   {1, 255, 1}, {2, 0, 2},  {2, 255, 1},
      {10, 0, 2}, {50, 3, 1}, {28, 0, 2}, {31, 1, 1},
  };
  for (auto [type, level, icon] : cases)
    EXPECT_EQ(ClockIcon(static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(level)), icon)
        << type << "/" << level;
}

TEST(WeekLabels, HourLabelsAndLegend) {
  EXPECT_EQ(HourLabelText(0), "00:00");
  EXPECT_EQ(HourLabelText(1), "06:00");
  EXPECT_EQ(HourLabelText(3), "18:00");
  EXPECT_EQ(HourLabelText(4), "23:59");
  CodeTables codes;
  codes.FunctionTypeName[51] = "Buzzer";
  codes.FunctionTypeName[54] = "Messages on display";
  codes.FunctionTypeName[66] = "Audio";
  codes.FunctionTypeName[65] = "Sénsor functions";
  codes.FunctionTypeName[26] = "Day";
  codes.FunctionTypeName[25] = "Night";
  codes.FunctionTypeName[24] = "Frost protection";
  const auto legend = LegendTexts(codes);
  EXPECT_EQ(legend, (std::array<std::string, 9>{"Aan", "Uit", "Buzzer", "Messages ", "Audio", "Sénsor ", "Day",
                                                  "Night", "Frost protection"}));
  EXPECT_EQ(RowWeekday(0), std::chrono::Monday);
  EXPECT_EQ(RowWeekday(6), std::chrono::Sunday);
}

}  // namespace
}  // namespace vendolar::testing
