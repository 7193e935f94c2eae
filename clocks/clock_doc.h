#pragma once
// The clock document: the 100 clock lines and the state of the clock window
// that the editor, the week chart and the link share. Plain data; the
// operations on it live in clock_file.h, clock_dates.h, week_layout.h and
// clock_select.h.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <vector>

namespace vendolar {

// One timed action. Serialised field by field in this order (13 bytes),
// never as a struct image.
struct ClockLine {
  std::uint8_t Minute = 0;
  std::uint8_t Hour = 0;
  std::uint8_t Day = 0;
  std::uint8_t Month = 0;
  std::uint8_t Year = 0;  // modulo 100
  std::uint8_t Table = 0;
  std::uint8_t RepeatUnit = 0;
  std::uint8_t RepeatCount = 0;
  std::uint8_t FunctionType = 0;  // 0: free entry
  std::uint8_t FunctionNumber = 0;
  std::uint8_t Level = 0;
  std::uint8_t NextInTable = 0;
  std::uint8_t TableHead = 0;

  bool IsFree() const { return FunctionType == 0; }
  friend bool operator==(const ClockLine&, const ClockLine&) = default;
};

inline constexpr std::size_t kClockLineBytes = 13;
inline constexpr std::size_t kClockLineCount = 100;
inline constexpr int kClockTableCount = 5;

// Clock tables.
inline constexpr std::uint8_t kTableContinue = 0;
inline constexpr std::uint8_t kTableWorkday = 1;
inline constexpr std::uint8_t kTableWeekend = 2;
inline constexpr std::uint8_t kTableSimulation = 3;
inline constexpr std::uint8_t kTableSpecial = 4;

// Repeat units.
inline constexpr std::uint8_t kRepeatOnce = 0;
inline constexpr std::uint8_t kRepeatMinutes = 1;
inline constexpr std::uint8_t kRepeatHours = 2;
inline constexpr std::uint8_t kRepeatDays = 3;
inline constexpr std::uint8_t kRepeatWeeks = 4;
inline constexpr std::uint8_t kRepeatMonths = 5;
inline constexpr std::uint8_t kRepeatWorkdays = 6;
inline constexpr std::uint8_t kRepeatWeekendDays = 7;
// Units 8 to 10 have a (blank) name; anything above has neither name nor
// marker.
inline constexpr std::uint8_t kLastNamedRepeatUnit = 10;

// A line whose table or repeat unit came from outside and indexes nothing:
// it is kept and saved, but has no marker, no name and no hit.
inline bool HasUsableCodes(const ClockLine& line) {
  return line.Table < kClockTableCount && line.RepeatUnit <= kLastNamedRepeatUnit;
}

// What a clock file was when this run last read or wrote it: enough to
// tell it from any other file put under its name since (another program's
// file renamed over it, another instance's save).
struct ClockFileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;
  friend bool operator==(const ClockFileStamp&, const ClockFileStamp&) = default;
};

void PutClockLine(const ClockLine& line, std::span<std::uint8_t, kClockLineBytes> out);
ClockLine GetClockLine(std::span<const std::uint8_t, kClockLineBytes> in);

struct ClockDoc {
  std::array<ClockLine, kClockLineCount> ClockLines{};
  // Monday 00:00 of the week the week chart shows.
  std::chrono::local_seconds WeekStart{};
  // One-based numbers (index + 1); 0 = none.
  int DragClock = 0;
  std::int16_t SelectedClock = 0;
  // Path of the current clock file; empty: Save asks for a name.
  std::filesystem::path ClkPath;
  // The clock files this run has read or written, each by its name
  // (absolute with its links resolved, ClockFileIdentity) with the file as
  // it was then: Save replaces that very file without a question, any
  // other existing file only through Save As.
  std::map<std::filesystem::path, ClockFileStamp> ClkFilesUsed;
  // Version byte of the current clock file; 1 for the files we write.
  std::uint8_t ClkVersion = 0;
  bool ClocksChanged = false;
  // Whether the PC's date and time go out with the clock table (0 or 1).
  std::uint8_t TimeSet = 0;
};

}  // namespace vendolar
