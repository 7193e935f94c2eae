#include "link/clock_image.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <span>

#include "clocks/clock_dates.h"
#include "project/function_types.h"
#include "project/levels.h"

namespace vendolar {

namespace {

using namespace std::chrono;

// One reading of the PC's clock for a whole build: every "now" of the
// passes and the time bytes are the same instant.
class OneReading : public Clock {
 public:
  explicit OneReading(const Clock& clock) : now_(clock.Now()), monotonic_(clock.Monotonic()) {}
  local_seconds Now() const override { return now_; }
  steady_clock::time_point Monotonic() const override { return monotonic_; }

 private:
  local_seconds now_;
  steady_clock::time_point monotonic_;
};

std::uint8_t YearByte(year_month_day ymd) {
  const int y = static_cast<int>(ymd.year());
  return static_cast<std::uint8_t>(((y % 100) + 100) % 100);
}

CentralTable* TableOf(CentralTableStore& store, int table) {
  if (table < 0 || static_cast<std::size_t>(table) >= store.CentralTables.size()) return nullptr;
  return &store.CentralTables[static_cast<std::size_t>(table)];
}

// Pass 1 for one used line: its date moves to the latest occurrence not
// after now. Line dates are whole minutes and `now` carries seconds, so
// "not before now" is "not before now rounded up to the minute" and "not
// after now" is "not after now rounded down".
void BringDateUpToDate(ClockDoc& doc, int i, const Clock& once) {
  ClockLine& line = doc.ClockLines[static_cast<std::size_t>(i)];
  const local_seconds now = once.Now();
  if (line.Table == kTableWorkday || line.Table == kTableWeekend) {
    SetLineDate(line, floor<minutes>(now - days{1}));
    return;
  }
  const std::optional<RepeatStep> step = UnitStep(line.RepeatUnit, line.RepeatCount);
  // A repeat of zero units would never reach now: the line goes as stored.
  if (step && step->IsZero()) return;

  // Forward to the first occurrence not before now; a line that does not
  // repeat and lies before now is done.
  local_seconds d = GetClockDate(doc, i, once);
  if (d < now) {
    if (!step) {
      line.FunctionType = 0;
      return;
    }
    // d lies before now, so it is a stored date and time: whole minutes.
    d = FirstStepNotBefore(floor<minutes>(d), *step, ceil<minutes>(now));
  }

  // Back from the date reached, at the line's own hour and minute, to the
  // latest occurrence not after now. The date reached is kept whole rather
  // than read back from the line's two-digit year, where a date past 2029
  // would turn into one of the 1930s. A line without a valid time of day
  // has now for its date, as GetClockDate gives it.
  LocalMinutes reached = floor<minutes>(now);
  if (line.Hour < 24 && line.Minute < 60) {
    reached = floor<days>(d) + hours{line.Hour} + minutes{line.Minute};
    if (step) reached = StepBackNotAfter(reached, *step, floor<minutes>(now));
  }
  SetLineDate(line, reached);
}

}  // namespace

int ClockImageLines(const Project& project) {
  return std::clamp<int>(project.MaxClockLines, 0, static_cast<int>(kClockLineCount));
}

std::uint8_t LevelToCentral(const Project& project, std::uint8_t functionType, std::uint8_t level) {
  if (functionType == kTypeDimmer) return static_cast<std::uint8_t>(LevelToPercent(project, level));
  return level == 255 ? 1 : level;
}

std::uint8_t LevelFromCentral(const Project& project, std::uint8_t functionType, std::uint8_t value) {
  if (functionType == kTypeDimmer) return static_cast<std::uint8_t>(PercentToLevel(project, value));
  return value == 1 ? 255 : value;
}

bool BuildClockImage(CentralTableStore& store, int table, ClockDoc& doc, const Project& project,
                     const Clock& clock, bool setTime) {
  CentralTable* image = TableOf(store, table);
  if (!image) return false;
  const OneReading once(clock);
  const int n = ClockImageLines(project);
  const auto line = [&](int i) -> ClockLine& { return doc.ClockLines[static_cast<std::size_t>(i)]; };

  // Pass 1: dates.
  for (int i = 0; i < n; ++i)
    if (!line(i).IsFree()) BringDateUpToDate(doc, i, once);

  // Pass 2: one list per clock table, latest first, equal dates in index
  // order. The heads are kept apart from the lines so that a short table
  // (fewer than five lines) still sends five heads.
  std::array<std::uint8_t, kClockTableCount> heads;
  heads.fill(kEndOfList);
  std::array<local_seconds, kClockLineCount> dates{};
  for (int i = 0; i < n; ++i) {
    line(i).NextInTable = kNotInList;
    line(i).TableHead = kEndOfList;
    dates[static_cast<std::size_t>(i)] = GetClockDate(doc, i, once);
  }
  for (int i = 0; i < n; ++i) {
    ClockLine& l = line(i);
    if (l.IsFree() || l.Table >= kClockTableCount) continue;
    std::uint8_t* link = &heads[l.Table];
    while (*link != kEndOfList &&
           CompareDates(dates[static_cast<std::size_t>(i)], dates[*link]) != 1)
      link = &line(*link).NextInTable;
    l.NextInTable = *link;
    *link = static_cast<std::uint8_t>(i);
  }
  for (int t = 0; t < kClockTableCount && t < n; ++t) line(t).TableHead = heads[static_cast<std::size_t>(t)];

  // Pass 3: the bytes.
  image->RawCount = static_cast<std::int16_t>(ClockImageLength(n));
  std::span<std::uint8_t> out(image->RawBytes.data(), ClockImageLength(n));
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const ClockLine& l = line(i);
    for (std::uint8_t b : {l.Hour, l.Minute, l.Day, l.Month, std::uint8_t{0}, l.Year, l.Table}) out[at++] = b;
  }
  for (int i = 0; i < n; ++i) out[at++] = line(i).RepeatUnit;
  for (int i = 0; i < n; ++i) out[at++] = line(i).RepeatCount;
  for (int i = 0; i < n; ++i) out[at++] = line(i).FunctionType;
  for (int i = 0; i < n; ++i) out[at++] = line(i).FunctionNumber;
  for (int i = 0; i < n; ++i) out[at++] = LevelToCentral(project, line(i).FunctionType, line(i).Level);
  for (int i = 0; i < n; ++i) out[at++] = line(i).NextInTable;
  for (std::uint8_t h : heads) out[at++] = h;

  std::array<std::uint8_t, 7> time{};
  if (setTime) {
    const local_seconds now = once.Now();
    const local_days today = floor<days>(now);
    const year_month_day ymd{today};
    const hh_mm_ss<seconds> tod{now - today};
    time = {static_cast<std::uint8_t>(tod.hours().count()),
            static_cast<std::uint8_t>(tod.minutes().count()),
            static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day())),
            static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month())),
            static_cast<std::uint8_t>(tod.seconds().count()),
            YearByte(ymd),
            static_cast<std::uint8_t>(weekday{today}.iso_encoding())};
  }
  for (std::uint8_t b : time) out[at++] = b;
  return true;
}

bool ParseClockImage(CentralTableStore& store, int table, ClockDoc& doc, const Project& project) {
  CentralTable* image = TableOf(store, table);
  if (!image) return false;
  const int n = ClockImageLines(project);
  const auto line = [&](int i) -> ClockLine& { return doc.ClockLines[static_cast<std::size_t>(i)]; };
  image->RawCount = static_cast<std::int16_t>(ClockImageLength(n));
  // The receive area always holds 20,001 bytes, more than any image.
  std::span<const std::uint8_t> in(image->RecvBytes.data(), ClockImageLength(n));
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    ClockLine& l = line(i);
    l.Hour = in[at++];
    l.Minute = in[at++];
    l.Day = in[at++];
    l.Month = in[at++];
    ++at;  // reserved
    l.Year = in[at++];
    l.Table = in[at++];
  }
  for (int i = 0; i < n; ++i) line(i).RepeatUnit = in[at++];
  for (int i = 0; i < n; ++i) line(i).RepeatCount = in[at++];
  for (int i = 0; i < n; ++i) line(i).FunctionType = in[at++];
  for (int i = 0; i < n; ++i) line(i).FunctionNumber = in[at++];
  for (int i = 0; i < n; ++i) line(i).Level = LevelFromCentral(project, line(i).FunctionType, in[at++]);
  for (int i = 0; i < n; ++i) line(i).NextInTable = in[at++];
  for (int t = 0; t < kClockTableCount; ++t, ++at)
    if (t < n) line(t).TableHead = in[at];
  return true;
}

}  // namespace vendolar
