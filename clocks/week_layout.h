#pragma once
// The week chart as data: where the markers of the clock lines lie in the
// shown week, how many share a spot, which tables are shown. A widget
// paints what this model says and hit-tests with clock_select.h in the same
// coordinates (pixels of the week picture; marker x in thirds of a pixel,
// since a repeat marker's x is not rounded: 1 pixel per 3 minutes).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "clocks/clock_dates.h"
#include "clocks/clock_doc.h"
#include "platform/system.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

// ---- Geometry (pixels) --------------------------------------------------------
inline constexpr int kPicLeft = 80;  // of the week picture in the window
inline constexpr int kPicTop = 40;
inline constexpr int kPicWidth = 520;
inline constexpr int kPicHeight = 504;
inline constexpr int kRowHeight = 70;       // one row per weekday, Monday first
inline constexpr int kMarkerWidth = 11;
inline constexpr int kMarkerHeight = 51;
inline constexpr int kMarkerTopInRow = 15;  // marker Top = 70 * row + 15
inline constexpr int kMarkerHalfWidth = 5;
inline constexpr int kMarkerHalfHeight = 25;
inline constexpr int kLegendTop = 545;      // icon i at Left 90 * i - 80
inline constexpr int kLegendTextTop = 550;  // text i at x 90 * i - 67

// Weeks after the current one that the chart can show; every request for
// a later (or earlier) week is clamped to 0..kMaxWeekOffset.
inline constexpr int kMaxWeekOffset = 520;

inline constexpr std::size_t kRepeatMarkerSlots = 201;  // KlokR(0..200)
inline constexpr int kFirstRepeatMarker = 1;            // only 1..198 are handed out
inline constexpr int kLastRepeatMarker = 198;
// Occurrences of one line looked at in a shown week, and of a minute repeat.
inline constexpr int kMaxWalkSteps = 250;
inline constexpr int kMaxMinuteSteps = 25;

// Kinds of a repaint (PaintAClock's mouseSet).
inline constexpr int kPaintRedraw = 0;   // repeat markers from the free pool
inline constexpr int kPaintDrag = 1;     // the line's own repeat markers reused first
inline constexpr int kPaintReselect = 2;

struct Marker {
  // 0..99: clock line (line marker); -1: free; -2 - n: occurrence of line n.
  int ClkIndex = -1;
  // Markers on this spot, on the one placed last; 0 on the others.
  int ClkCount = 0;
  int Left3 = 0;  // Left in thirds of a pixel
  int Top = 0;
  bool Visible = false;

  double Left() const { return Left3 / 3.0; }
};

struct WeekLayout {
  std::array<Marker, kClockLineCount> Klok{};
  std::array<Marker, kRepeatMarkerSlots> KlokR{};
  int NextRepeatMarker = 0;
  // The week scroll bar: weeks after the current one, 0..kMaxWeekOffset.
  int WeekOffset = 0;
  // Toolbar buttons 8..12: the tables whose lines are shown.
  std::array<bool, kClockTableCount> TableShown{true, true, true, true, true};
  bool Redrawing = false;

  WeekLayout() {
    for (std::size_t i = 0; i < Klok.size(); ++i) Klok[i].ClkIndex = static_cast<int>(i);
  }
};

int ClampWeekOffset(long weeks);

// Whether an occurrence on the weekday (0 Monday .. 6 Sunday) counts for the
// line: workday and weekend tables and repeats keep to the project's
// workday flags.
bool IsWorkday(const Project& project, int weekdayIndex);
bool DayFits(const Project& project, const ClockLine& line, int weekdayIndex);

// Window set-up: WeekStart = Monday of the current week, no drag, fresh
// markers, every table shown, no selection.
void InitWeekLayout(ClockDoc& doc, WeekLayout& layout, const Clock& clock);

// Moves the reference dates of the lines in use back to their latest
// occurrence at or before Monday 00:00 of the current week; the workday and
// weekend tables' lines to the Sunday before it. Only day, month and year
// are written. The table is not marked changed.
void CheckDates(ClockDoc& doc, const Project& project, const Clock& clock);

// The week redraw: normalises the dates, sets WeekStart from WeekOffset,
// hides every marker and places the lines of the shown tables. `yield` (if
// given) runs first, to let waiting input be handled; a redraw asked for
// while it runs does not start inside this one (the redraw that follows
// the yield shows the state it left).
void RedrawWeek(ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock,
                const std::function<void()>& yield = {});

// Places line i's line marker (when its date lies in the shown week) and,
// for mouseSet 0..2, its repeat markers; mouseSet becomes 0 when the line
// ran out of markers of its own.
void PaintAClock(const ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock, int i,
                 int& mouseSet);

// ---- Markers -----------------------------------------------------------------

// Line a marker stands for, or -1.
int MarkerLine(int clkIndex);
// Icon 1..9 of a clock line (on, off, buzzer, message, audio, sensor, day,
// night, frost protection).
int ClockIcon(std::uint8_t functionType, std::uint8_t level);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
// Colour of a clock table; nothing for a table above 4 (the pen stays).
std::optional<Rgb> TableColour(std::uint8_t table);
// What a marker draws: nothing for a free marker.
struct MarkerLook {
  int line = -1;
  int icon = 0;
  std::optional<Rgb> colour;
  bool selected = false;   // the upward selection triangle
  std::string countText;   // " 2" etc. when more than one marker shares the spot
};
MarkerLook LookOf(const ClockDoc& doc, const Marker& marker);

// ---- Labels ------------------------------------------------------------------

// "dd-mm-yyyy" of row `row` (0 = Monday) of the shown week.
std::string RowDateText(const ClockDoc& doc, int row);
// The weekday of row `row` of the shown week.
std::chrono::weekday RowWeekday(int row);
// Hour label k (0..4) of a row: "00:00", "06:00", "12:00", "18:00", "23:59".
std::string HourLabelText(int k);
// The nine legend texts, icon order.
std::array<std::string, 9> LegendTexts(const CodeTables& codes);

}  // namespace vendolar
