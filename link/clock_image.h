#pragma once
// The clock table (table 18): the clock lines as the central unit keeps
// them. N = the clock lines in use (MaxClockLines); the image is 13 × N + 12
// bytes:
//   7 × i ..     hour, minute, day, month, 0, year, table of line i
//   7 × N + i    repeat unit        8 × N + i   repeat count
//   9 × N + i    function type     10 × N + i   function number
//  11 × N + i    level (coded)     12 × N + i   next line in the table
//  13 × N + t    first line of clock table t (0..4), FE: none
//  13 × N + 5..  the PC's hour, minute, day, month, second, year, weekday
//                (1 Monday .. 7 Sunday), or seven zeros.
// Lines N to 99 are neither read nor written.
#include <cstddef>
#include <cstdint>

#include "clocks/clock_doc.h"
#include "link/central_tables.h"
#include "platform/system.h"
#include "project/project.h"

namespace vendolar {

inline constexpr std::uint8_t kNotInList = 0xFF;
inline constexpr std::uint8_t kEndOfList = 0xFE;

// The clock lines in use (MaxClockLines within 0..100).
int ClockImageLines(const Project& project);
// 13 × lines + 12.
constexpr std::size_t ClockImageLength(int lines) {
  return static_cast<std::size_t>(lines) * kClockLineBytes + 12;
}

// The level byte the central unit gets: a dimmer's level as its percentage
// (105 uncoupled, 0 for a level the level table lacks); for the rest 255
// goes as 1, every other level unchanged.
std::uint8_t LevelToCentral(const Project& project, std::uint8_t functionType, std::uint8_t level);
// Back: a dimmer's percentage through the level table (101..104 full, 105
// and above uncoupled); for the rest 1 comes back as 255.
std::uint8_t LevelFromCentral(const Project& project, std::uint8_t functionType, std::uint8_t value);

// Builds the image of table `table` from the clock lines, reading the clock
// once: the date of every used line is first brought to its latest
// occurrence not after now (lines of the workday and weekend tables get
// yesterday's date; a one-time line already past is freed; a repeating
// line whose count is 0 stays as stored), then the used lines of each
// clock table are linked latest first (equal dates in index order; a line
// whose table is above 4 joins no list), then the bytes are written and
// RawCount set to the nominal length. With `setTime` the image ends with
// that same reading of the clock. The lines keep what the build did to
// them; ClocksChanged is left as it was. False, with nothing changed, when
// the store has no such table.
bool BuildClockImage(CentralTableStore& store, int table, ClockDoc& doc, const Project& project,
                     const Clock& clock, bool setTime);

// Replaces lines 0..N-1 with the received image of table `table` (bytes
// that did not arrive read as 0) and sets its RawCount to the nominal
// length. Every value is taken as it comes, the levels decoded; the time
// bytes are not read. Only lines 0..4 take a table head. ClocksChanged is
// left as it was. False, with nothing changed, when the store has no such
// table.
bool ParseClockImage(CentralTableStore& store, int table, ClockDoc& doc, const Project& project);

}  // namespace vendolar
