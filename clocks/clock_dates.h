#pragma once
// Dates of clock lines and the repeat steps between their occurrences.
// Local time to the minute, no time zones. Steps of fixed length (minutes,
// hours, days, weeks) jump in closed form; months step by calendar month,
// a day the month lacks becoming its last day, later steps going on from
// the shortened day.
#include <chrono>
#include <cstdint>
#include <optional>

#include "clocks/clock_doc.h"
#include "platform/system.h"

namespace vendolar {

using LocalMinutes = std::chrono::local_time<std::chrono::minutes>;

// Monday 00:00 of the week holding t.
LocalMinutes MondayOfWeek(LocalMinutes t);
// Monday 00:00 of the week of the PC's present date.
LocalMinutes CurrentMonday(const Clock& clock);
LocalMinutes NowMinutes(const Clock& clock);

// Weekday 0 (Monday) to 6 (Sunday).
int WeekdayIndex(LocalMinutes t);
// Calendar days from `from` to `to` (times of day ignored).
std::int64_t DayDifference(LocalMinutes from, LocalMinutes to);

// Two-digit year, read as POSIX reads %y: 69..99 -> 1969..1999,
// 0..68 -> 2000..2068.
int FullYear(std::uint8_t twoDigitYear);

// The line's reference occurrence, or nothing when its fields make no
// date and time (day 0, month 13, hour 24, year above 99, ...).
std::optional<LocalMinutes> LineDateTime(const ClockLine& line);
// As above, with an impossible date or an index outside 0..99 giving the
// present date and time.
std::chrono::local_seconds GetClockDate(const ClockDoc& doc, long line, const Clock& clock);
LocalMinutes ClockDateMinutes(const ClockDoc& doc, long line, const Clock& clock);

// x of the line's time in the week picture: Hour * 20 + 20 + Minute / 3,
// rounded. An index outside 0..99 gives 0.
int GetClockX(const ClockLine& line);
int GetClockX(const ClockDoc& doc, long line);

// -1, 0 or 1 as a is earlier than, equal to or later than b.
int CompareDates(std::chrono::local_seconds a, std::chrono::local_seconds b);

// Writes day, month and year (modulo 100) of t; hour and minute stay.
void SetLineDate(ClockLine& line, LocalMinutes t);
// Writes the date and the hour and minute of t.
void SetLineDateTime(ClockLine& line, LocalMinutes t);

// The distance between two occurrences: `amount` minutes or calendar
// months. An amount of 0 is a step that makes no progress.
struct RepeatStep {
  bool months = false;
  std::int64_t amount = 0;
  bool IsZero() const { return amount == 0; }
};

// Step of a repeat unit with `count` units; nothing for unit 0 (once) and
// units above 7, which take no step.
std::optional<RepeatStep> UnitStep(std::uint8_t unit, std::uint8_t count);
// Step of the forward walks over a line's occurrences: one day for the
// workday and weekend tables, whatever their unit; otherwise UnitStep.
std::optional<RepeatStep> WalkStep(const ClockLine& line);

// k steps forward (k >= 0).
LocalMinutes StepForward(LocalMinutes t, RepeatStep step, std::int64_t k);
// While t is later than `limit`, one step back. A zero step keeps t.
LocalMinutes StepBackNotAfter(LocalMinutes t, RepeatStep step, LocalMinutes limit);
// The first of t + 1 step, t + 2 steps, ... that is not before `limit`.
// The step must not be zero.
LocalMinutes FirstStepNotBefore(LocalMinutes t, RepeatStep step, LocalMinutes limit);

}  // namespace vendolar
