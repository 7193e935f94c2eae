#pragma once
// The mouse on the week chart: the hit test, the selection of a line among
// those at a spot, dragging a line to another quarter hour and day, and the
// texts of the selection's information boxes. The window keeps the tabs and
// boxes; this keeps what they show.
#include <array>
#include <optional>
#include <string>

#include "clocks/clock_doc.h"
#include "clocks/week_layout.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

inline constexpr int kMaxClocksAtSpot = 10;

// Where a marker stands in the week picture; ordered as the week runs (by
// day, then by time).
struct MarkerSpot {
  int Top = 0;
  int Left3 = 0;  // Left in thirds of a pixel
  friend auto operator<=>(const MarkerSpot&, const MarkerSpot&) = default;
};

struct SpotSelection {
  // One-based numbers of the lines found by the last hit test, in order.
  std::array<int, kMaxClocksAtSpot> TabClocks{};
  int ClocksAtSpot = 0;
  // The drawn marker the keyboard steps on from: the one last stepped to,
  // or the one of the line a press selected.
  std::optional<MarkerSpot> KeySpot;
};

// Hit test at a point of the week picture: the lines whose own marker or
// one of whose occurrences in the shown week lies within 5 pixels across
// and 25 up and down, each once, at most ten. The walk over occurrences is
// the chart's without its drawing limits (no 25-step limit for minute
// repeats, every day of the week, hidden tables too), so a line can be
// found where the chart draws nothing for it: the lines with a marker that
// the layout's last redraw or repaint placed under the point come first,
// then the others, each group in line order; the ten kept are the first
// ten of that order.
int CheckCoord(const ClockDoc& doc, const WeekLayout& layout, const Project& project, const Clock& clock, double x,
               double y, std::array<int, kMaxClocksAtSpot>& tabClocks);

// Puts line `line` (0-based) first among the `count` lines of `tabClocks`,
// the others keeping their order behind it; a line not among them is added
// in front (the last one falling off a full list). Returns the new count.
int PutLineFirst(std::array<int, kMaxClocksAtSpot>& tabClocks, int count, int line);

// Whether the layout shows a marker of line `line` (0-based) under the point.
bool DrawnAt(const WeekLayout& layout, int linesInUse, int line, double x, double y);

// The drawn marker spot after (direction 1) or before (-1) `from` in the
// week's time order; from nothing, the first or the last one.
std::optional<MarkerSpot> NextDrawnSpot(const WeekLayout& layout, int linesInUse, std::optional<MarkerSpot> from,
                                        int direction);
// The keyboard's Left and Right: selects the lines at the next or previous
// drawn marker as a press there would, with the tab of the line whose marker
// stands exactly there. Returns that tab (one-based), 0 when there is no
// further marker.
int StepSelection(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project,
                  const Clock& clock, int direction);

// Selects tab newIndex (one-based) among the first newCount lines of
// TabClocks, repainting the lines concerned; (0, 0) clears the selection.
void SetSelected(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project,
                 const Clock& clock, int newCount, int newIndex);
// A click on tab `tab` (one-based): that line becomes the selected one.
void SelectTab(ClockDoc& doc, WeekLayout& layout, const SpotSelection& spot, const Project& project,
               const Clock& clock, int tab);

// A quarter-hour slot (0..96) and a row (0..6) of the shown week.
struct DragSlot {
  int slot = 0;
  int day = 0;
};
// Where a drag to (x, y) lands; nothing outside 0 < x < 540, 15 < y < 485.
std::optional<DragSlot> DragSlotAt(double x, double y);

// Moves line `line` to the slot's time. Workday and weekend lines keep the
// Sunday before the current week as their date (only the time changes);
// other lines get the row's date, stepped back by whole repeats to the
// latest occurrence at or before Monday 00:00 of the current week.
void MoveClockTo(ClockDoc& doc, int line, int slot, int day, const Clock& clock);

// Mouse down at (x, y) of the picture: hit test; when lines are found, the
// first is selected and, for the left button (1), becomes the dragged line.
// Returns the number found (the window shows the edit menu for the right
// button when it is above 0).
int PressAt(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project, const Clock& clock,
            int button, double x, double y);
// Mouse move: with the left button alone and a dragged line, moves it to the
// slot under (x, y) and marks the table changed. Returns whether it moved.
bool DragTo(ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock, int button, double x,
            double y);
// Mouse up: ends the drag and selects what lies under (x, y).
void ReleaseAt(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project,
               const Clock& clock, double x, double y);

// Week offset that brings the line's date into view (never before the
// current week, never past the last week the chart shows).
int WeekOffsetForLine(const ClockDoc& doc, int line, const Clock& clock);

// Repeat text of the information box: " Once" (unit 0) or
// " Elke <count> <unit name>", names with their padding.
std::string RepeatText(const ClockLine& line, const CodeTables& codes);
// Second line of the information box: level, time and repeat, e.g.
// "On : 07:00 Elke 1 Day(s)" followed by the unit name's padding.
std::string InfoText(const ClockDoc& doc, const Project& project, const CodeTables& codes, const Texts& texts,
                     const Clock& clock, int line);

}  // namespace vendolar
