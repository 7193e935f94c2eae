/*
 * Turns clock lines into local times to the minute and back, and steps those times by repeat
 * intervals. Fixed-length steps are minute counts, solved with floor and ceiling division. Month
 * steps go through MonthPoint, where a day the target month lacks is clamped to its last day and
 * later steps carry on from the clamped day. Clamping only touches days above 28, so month walks
 * step singly only until the day is 28 or less, then add the remaining months at once.
 */
#include "clocks/clock_dates.h"

#include <algorithm>
#include <cmath>

namespace vendolar {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMinutesPerDay = 24 * 60;

// Division in C++ truncates toward zero, so the quotient drops by one when there is a remainder
// and the signs differ: -7 / 2 gives -3, remainder -1, so the result is -4.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The ceiling is the negated floor of the negation: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// A point in time as a month number (year * 12 + month - 1), a day of that
// month and minutes into the day: the form calendar-month steps work on.
struct MonthPoint {
  std::int64_t month = 0;
  int day = 1;
  int minuteOfDay = 0;
};

// Month number 24299 gives y = 2024 and m = 24299 - 24288 + 1 = 12, so the result is 31.
int LastDayOf(std::int64_t monthNumber) {
  const auto y = static_cast<int>(FloorDiv(monthNumber, 12));
  const auto m = static_cast<unsigned>(monthNumber - std::int64_t{y} * 12 + 1);
  return static_cast<int>(static_cast<unsigned>((year{y} / month{m} / last).day()));
}

// 2024-03-15 10:30 becomes month 24290, day 15 and minuteOfDay 630.
MonthPoint ToMonthPoint(LocalMinutes t) {
  const auto days = floor<std::chrono::days>(t);
  const year_month_day ymd{days};
  MonthPoint p;
  p.month = std::int64_t{static_cast<int>(ymd.year())} * 12 + static_cast<unsigned>(ymd.month()) - 1;
  p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  p.minuteOfDay = static_cast<int>((t - days).count());
  return p;
}

// The day must exist in the month; callers clamp it through MoveMonths or add months in bulk only
// once the day is 28 or less.
LocalMinutes FromMonthPoint(const MonthPoint& p) {
  const auto y = static_cast<int>(FloorDiv(p.month, 12));
  const auto m = static_cast<unsigned>(p.month - std::int64_t{y} * 12 + 1);
  const local_days d{year{y} / month{m} / day{static_cast<unsigned>(p.day)}};
  return d + minutes{p.minuteOfDay};
}

// Day and time within a month, for comparing two points of the same month.
bool LaterInMonth(const MonthPoint& a, const MonthPoint& b) {
  return a.day != b.day ? a.day > b.day : a.minuteOfDay > b.minuteOfDay;
}

bool Later(const MonthPoint& a, const MonthPoint& b) {
  return a.month != b.month ? a.month > b.month : LaterInMonth(a, b);
}

// In 2023, Jan 31 moved one month becomes Feb 28, and the next move goes on from 28 to Mar 28.
void MoveMonths(MonthPoint& p, std::int64_t months) {
  p.month += months;
  p.day = std::min(p.day, LastDayOf(p.month));
}

// No month is shorter than 28 days: from a day up to 28 on, month steps
// never shorten the day, so any number of them is one addition.
constexpr int kDayNoMonthLacks = 28;

}  // namespace

// c_encoding counts Sunday as 0, so (c + 6) % 7 runs from Monday 0 to Sunday 6; a Wednesday steps
// back 2 days, and the time of day is dropped.
LocalMinutes MondayOfWeek(LocalMinutes t) {
  const auto d = floor<days>(t);
  const weekday wd{d};
  return d - days{(wd.c_encoding() + 6) % 7};
}

LocalMinutes NowMinutes(const Clock& clock) { return floor<minutes>(clock.Now()); }

LocalMinutes CurrentMonday(const Clock& clock) { return MondayOfWeek(NowMinutes(clock)); }

int WeekdayIndex(LocalMinutes t) {
  const weekday wd{floor<days>(t)};
  return static_cast<int>((wd.c_encoding() + 6) % 7);
}

std::int64_t DayDifference(LocalMinutes from, LocalMinutes to) {
  return (floor<days>(to) - floor<days>(from)).count();
}

int FullYear(std::uint8_t twoDigitYear) { return twoDigitYear < 69 ? 2000 + twoDigitYear : 1900 + twoDigitYear; }

std::optional<LocalMinutes> LineDateTime(const ClockLine& line) {
  if (line.Year > 99 || line.Hour > 23 || line.Minute > 59) return std::nullopt;
  const year_month_day ymd{year{FullYear(line.Year)}, month{line.Month}, day{line.Day}};
  if (!ymd.ok()) return std::nullopt;
  return local_days{ymd} + hours{line.Hour} + minutes{line.Minute};
}

// An out-of-range index or an impossible line falls back to the present time floored to the
// minute; GetClockDate below keeps the clock's unrounded time.
LocalMinutes ClockDateMinutes(const ClockDoc& doc, long line, const Clock& clock) {
  if (line >= 0 && line < static_cast<long>(kClockLineCount)) {
    if (auto t = LineDateTime(doc.ClockLines[static_cast<std::size_t>(line)])) return *t;
  }
  return NowMinutes(clock);
}

local_seconds GetClockDate(const ClockDoc& doc, long line, const Clock& clock) {
  if (line >= 0 && line < static_cast<long>(kClockLineCount)) {
    if (auto t = LineDateTime(doc.ClockLines[static_cast<std::size_t>(line)])) return *t;
  }
  return clock.Now();
}

int GetClockX(const ClockLine& line) {
  // 07:45 gives 140 + 20 + 15 = 175; 07:10 gives 163.33, rounded to 163.
  return static_cast<int>(std::nearbyint(line.Hour * 20.0 + 20.0 + line.Minute / 3.0));
}

int GetClockX(const ClockDoc& doc, long line) {
  if (line < 0 || line >= static_cast<long>(kClockLineCount)) return 0;
  return GetClockX(doc.ClockLines[static_cast<std::size_t>(line)]);
}

int CompareDates(local_seconds a, local_seconds b) { return a < b ? -1 : a == b ? 0 : 1; }

void SetLineDate(ClockLine& line, LocalMinutes t) {
  const year_month_day ymd{floor<days>(t)};
  line.Day = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()));
  line.Month = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()));
  const int y = static_cast<int>(ymd.year());
  // Adding 100 before the second modulo keeps the result in 0..99 for a negative year as well.
  line.Year = static_cast<std::uint8_t>(((y % 100) + 100) % 100);
}

void SetLineDateTime(ClockLine& line, LocalMinutes t) {
  SetLineDate(line, t);
  const auto tod = t - floor<days>(t);
  line.Hour = static_cast<std::uint8_t>(tod.count() / 60);
  line.Minute = static_cast<std::uint8_t>(tod.count() % 60);
}

// Workday and weekend-day units step one day times count, like plain days; a month step carries
// its count in months, not minutes. A count of 0 gives a zero step.
std::optional<RepeatStep> UnitStep(std::uint8_t unit, std::uint8_t count) {
  const std::int64_t n = count;
  switch (unit) {
    case kRepeatMinutes: return RepeatStep{false, n};
    case kRepeatHours: return RepeatStep{false, n * 60};
    case kRepeatDays:
    case kRepeatWorkdays:
    case kRepeatWeekendDays: return RepeatStep{false, n * kMinutesPerDay};
    case kRepeatWeeks: return RepeatStep{false, n * 7 * kMinutesPerDay};
    case kRepeatMonths: return RepeatStep{true, n};
    default: return std::nullopt;  // once, or a unit that takes no step
  }
}

std::optional<RepeatStep> WalkStep(const ClockLine& line) {
  if (line.Table == kTableWorkday || line.Table == kTableWeekend) return RepeatStep{false, kMinutesPerDay};
  // Units above 7 give a zero step rather than nothing; unit 0 still reaches UnitStep and gives
  // nothing.
  if (line.RepeatUnit > kRepeatWeekendDays) return RepeatStep{false, 0};
  return UnitStep(line.RepeatUnit, line.RepeatCount);
}

// From 2023-01-31 with k = 3: one single step reaches Feb 28, then the two remaining months are
// added at once, giving Apr 28.
LocalMinutes StepForward(LocalMinutes t, RepeatStep step, std::int64_t k) {
  if (k <= 0 || step.IsZero()) return t;
  if (!step.months) return t + minutes{step.amount * k};
  MonthPoint p = ToMonthPoint(t);
  for (; k > 0 && p.day > kDayNoMonthLacks; --k) MoveMonths(p, step.amount);
  p.month += step.amount * k;
  return FromMonthPoint(p);
}

LocalMinutes StepBackNotAfter(LocalMinutes t, RepeatStep step, LocalMinutes limit) {
  if (t <= limit || step.IsZero()) return t;
  if (!step.months) {
    // From t 10:00 back to a limit of 08:30 with a 60-minute step: k = ceil(90 / 60) = 2, giving
    // 08:00.
    const std::int64_t k = CeilDiv((t - limit).count(), step.amount);
    return t - minutes{step.amount * k};
  }
  MonthPoint p = ToMonthPoint(t);
  const MonthPoint l = ToMonthPoint(limit);
  while (Later(p, l) && p.day > kDayNoMonthLacks) MoveMonths(p, -step.amount);
  if (Later(p, l)) {
    // Smallest k that brings the month to or before the limit's month,
    // one more when that lands in the limit's month past its day and time.
    std::int64_t k = std::max<std::int64_t>(0, CeilDiv(p.month - l.month, step.amount));
    // With p on Mar 20, the limit on Feb 10 and a step of 1, k = 1 reaches February, but Feb 20 is
    // still later than Feb 10, so k becomes 2 and p lands on Jan 20.
    if (p.month - k * step.amount == l.month && LaterInMonth(p, l)) ++k;
    p.month -= k * step.amount;
  }
  return FromMonthPoint(p);
}

LocalMinutes FirstStepNotBefore(LocalMinutes t, RepeatStep step, LocalMinutes limit) {
  if (step.IsZero()) return t;
  if (!step.months) {
    // At least one step is always taken, even when t is already at or after the limit: 08:00
    // toward 10:30 in 60-minute steps gives k = ceil(150 / 60) = 3, which is 11:00.
    const std::int64_t k = std::max<std::int64_t>(1, CeilDiv((limit - t).count(), step.amount));
    return t + minutes{step.amount * k};
  }
  MonthPoint p = ToMonthPoint(t);
  const MonthPoint l = ToMonthPoint(limit);
  MoveMonths(p, step.amount);
  while (Later(l, p) && p.day > kDayNoMonthLacks) MoveMonths(p, step.amount);
  if (Later(l, p)) {
    std::int64_t k = std::max<std::int64_t>(0, CeilDiv(l.month - p.month, step.amount));
    // With p on Jan 20 and the limit on Mar 25, k = 2 reaches Mar 20, which is still before the
    // limit, so k becomes 3 and p lands on Apr 20.
    if (p.month + k * step.amount == l.month && LaterInMonth(l, p)) ++k;
    p.month += k * step.amount;
  }
  return FromMonthPoint(p);
}

}  // namespace vendolar
