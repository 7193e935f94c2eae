// Dates of clock lines, the x of a time, and the repeat steps the walks
// take (closed form against plain one-step-at-a-time stepping).
#include "clocks/clock_dates.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/clocks/clock_fixture.h"

namespace vendolar::testing {
namespace {

using namespace std::chrono;

TEST_F(ClockTest, ClockDateReadsDayFirstAndTheTwoDigitYearPivot) {
  const auto now = clock.Now();
  struct Case {
    ClockLine line;
    local_seconds expected;
  } cases[] = {
      {Line(3, 4, 5, 7, 9), At(2005, 4, 3, 7, 9)},
      // Read as POSIX reads %y: 00..68 are 2000..2068, 69..99 1969..1999.
      {Line(1, 1, 30, 0, 0), At(2030, 1, 1)},
      {Line(31, 12, 29, 23, 59), At(2029, 12, 31, 23, 59)},
      {Line(31, 12, 68, 23, 59), At(2068, 12, 31, 23, 59)},
      {Line(1, 1, 69, 0, 0), At(1969, 1, 1)},
      {Line(31, 12, 99, 12, 0), At(1999, 12, 31, 12, 0)},
      {Line(29, 2, 24, 6, 0), At(2024, 2, 29, 6, 0)},
      // Impossible: the present date and time.
      {Line(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), now},
      {Line(29, 2, 25, 6, 0), now},
      {Line(31, 4, 26, 6, 0), now},
      {Line(1, 13, 26, 6, 0), now},
      {Line(1, 1, 26, 24, 0), now},
      {Line(1, 1, 26, 23, 60), now},
      {Line(1, 1, 100, 6, 0), now},
  };
  for (const Case& c : cases) {
    L(5) = c.line;
    EXPECT_EQ(GetClockDate(doc, 5, clock), c.expected)
        << int(c.line.Day) << "." << int(c.line.Month) << "." << int(c.line.Year) << " " << int(c.line.Hour) << ":"
        << int(c.line.Minute);
  }
  L(0) = Line(3, 4, 5, 7, 9);
  EXPECT_EQ(GetClockDate(doc, 100, clock), now);
  EXPECT_EQ(GetClockDate(doc, -1, clock), now);
}

TEST_F(ClockTest, ClockXIsTwentyPixelsAnHourRounded) {
  const std::tuple<int, int, int> cases[] = {{13, 10, 283}, {0, 0, 20}, {23, 59, 500}, {7, 1, 160}, {7, 2, 161}};
  for (auto [h, m, x] : cases) {
    L(3) = Line(1, 1, 26, h, m);
    EXPECT_EQ(GetClockX(doc, 3), x) << h << ":" << m;
  }
  EXPECT_EQ(GetClockX(doc, 100), 0);
}

TEST(CompareDates, IsThreeWay) {
  EXPECT_EQ(CompareDates(At(2026, 1, 2), At(2026, 1, 1)), 1);
  EXPECT_EQ(CompareDates(At(2026, 1, 1, 7, 0), At(2026, 1, 1, 7, 0)), 0);
  EXPECT_EQ(CompareDates(At(2026, 1, 1, 6, 59), At(2026, 1, 1, 7, 0)), -1);
}


LocalMinutes AddMonthsClamped(LocalMinutes t, std::int64_t months) {
  const auto d = floor<days>(t);
  year_month_day ymd{d};
  auto ym = year_month{ymd.year(), ymd.month()} + std::chrono::months{months};
  const auto last = (ym.year() / ym.month() / std::chrono::last).day();
  const day dd = std::min(ymd.day(), last);
  return local_days{ym.year() / ym.month() / dd} + (t - d);
}

TEST(RepeatSteps, ClosedFormEqualsSteppingOneAtATime) {
  std::mt19937 rng(20261217);
  std::uniform_int_distribution<int> count(1, 100), unit(1, 5), stepsAway(-300, 300), minuteOfDay(0, 1439);
  const LocalMinutes limit = AtMinutes(2026, 12, 14);
  for (int i = 0; i < 3000; ++i) {
    const auto step = *UnitStep(static_cast<std::uint8_t>(unit(rng)), static_cast<std::uint8_t>(count(rng)));
    // A start a few hundred steps either side of the limit, at any minute.
    const LocalMinutes t = step.months
                               ? AddMonthsClamped(limit, step.amount * stepsAway(rng)) + days{minuteOfDay(rng) % 28} +
                                     minutes{minuteOfDay(rng)}
                               : limit + minutes{step.amount * stepsAway(rng) + minuteOfDay(rng)};
    // Backward: while later than the limit, one step back.
    LocalMinutes back = t;
    while (back > limit) back = step.months ? AddMonthsClamped(back, -step.amount) : back - minutes{step.amount};
    ASSERT_EQ(StepBackNotAfter(t, step, limit), back) << i;
    // Forward: the first step not before the limit.
    LocalMinutes fwd = step.months ? AddMonthsClamped(t, step.amount) : t + minutes{step.amount};
    while (fwd < limit) fwd = step.months ? AddMonthsClamped(fwd, step.amount) : fwd + minutes{step.amount};
    ASSERT_EQ(FirstStepNotBefore(t, step, limit), fwd) << i;
    // k steps forward.
    const int k = count(rng);
    LocalMinutes many = t;
    for (int j = 0; j < k; ++j) many = step.months ? AddMonthsClamped(many, step.amount) : many + minutes{step.amount};
    ASSERT_EQ(StepForward(t, step, k), many) << i;
  }
}

TEST(RepeatSteps, MonthsKeepTheShortenedDay) {
  const RepeatStep monthly{true, 1};
  // 31 March back past 4 January: 28 February, 28 January, 28 December.
  EXPECT_EQ(StepBackNotAfter(AtMinutes(2027, 3, 31, 7, 0), monthly, AtMinutes(2027, 1, 4)),
            AtMinutes(2026, 12, 28, 7, 0));
  EXPECT_EQ(StepForward(AtMinutes(2027, 1, 31), monthly, 3), AtMinutes(2027, 4, 28));
  // Yearly steps from a leap day stay on the 28th once a common year is met.
  EXPECT_EQ(StepForward(AtMinutes(2024, 2, 29), RepeatStep{true, 12}, 5), AtMinutes(2029, 2, 28));
}

TEST(RepeatSteps, ZeroStepsKeepTheDateAndUnitsWithoutStepHaveNone) {
  const RepeatStep zero{false, 0};
  const LocalMinutes t = AtMinutes(2027, 5, 5, 5, 5);
  EXPECT_EQ(StepBackNotAfter(t, zero, AtMinutes(2026, 12, 14)), t);
  EXPECT_EQ(StepForward(t, zero, 1000), t);
  EXPECT_EQ(StepBackNotAfter(t, RepeatStep{true, 0}, AtMinutes(2026, 12, 14)), t);
  EXPECT_FALSE(UnitStep(kRepeatOnce, 5));
  EXPECT_FALSE(UnitStep(8, 5));
  EXPECT_TRUE(UnitStep(kRepeatDays, 0)->IsZero());
  // The workday and weekend tables step by a day whatever their unit.
  EXPECT_EQ(WalkStep(Line(1, 1, 26, 0, 0, kTableWeekend, kRepeatOnce, 0))->amount, 1440);
  EXPECT_TRUE(WalkStep(Line(1, 1, 26, 0, 0, kTableContinue, 9, 3))->IsZero());
}

}  // namespace
}  // namespace vendolar::testing
