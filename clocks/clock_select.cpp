/*
 * Maps points and keyboard steps on the drawn week to clock lines, selects them, and moves a
 * dragged line to a new day and time. CheckCoord lists the line numbers (line + 1) whose own
 * marker or a repeat marker lies under a point, putting the ones actually drawn there first.
 * PressAt, ReleaseAt and StepSelection all fill SpotSelection from it and then call SetSelected,
 * which repaints the lines involved and sets doc.SelectedClock. Dragging needs the order PressAt,
 * then DragTo, then ReleaseAt: doc.DragClock carries the pressed line between them and ReleaseAt
 * sets it back to 0. Horizontal positions are kept in thirds of a pixel (Left3, cx3), so a marker
 * centre needs no fraction.
 */
#include "clocks/clock_select.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "texts/value_format.h"

namespace vendolar {

namespace {

using namespace std::chrono;

// The point lies on a marker whose centre is (cx3 / 3, cy): 5 pixels either
// side, 25 up and down, edges included.
bool OnMarker(int cx3, int cy, double x, double y) {
  // Both sides are multiplied by 3, so the x test stays in thirds and matches Left3 values without
  // rounding.
  return std::abs(cx3 - 3.0 * x) <= 3.0 * kMarkerHalfWidth && std::abs(cy - y) <= kMarkerHalfHeight;
}

int RowCentre(int weekdayIndex) { return kRowHeight * weekdayIndex + kMarkerTopInRow + kMarkerHalfHeight; }

// Draws one line again in the reselect mode; the selection functions use it on each line whose
// selected state may have changed.
void Repaint(const ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock, int line) {
  int mouseSet = kPaintReselect;
  PaintAClock(doc, layout, project, clock, line, mouseSet);
}

// Only the last two decimal digits are kept: 7 gives "07" and 125 gives "25".
std::string TwoDigits(long v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

}  // namespace

bool DrawnAt(const WeekLayout& layout, int linesInUse, int line, double x, double y) {
  auto under = [&](const Marker& m) {
    return m.Visible && OnMarker(m.Left3 + 3 * kMarkerHalfWidth, m.Top + kMarkerHalfHeight, x, y);
  };
  if (line < 0 || line >= linesInUse) return false;
  if (under(layout.Klok[static_cast<std::size_t>(line)])) return true;
  const int own = -2 - line;
  return std::any_of(layout.KlokR.begin(), layout.KlokR.end(),
                     [&](const Marker& m) { return m.ClkIndex == own && under(m); });
}

namespace {

int LinesInUse(const Project& project) {
  // MaxClockLines is clamped to 0..kClockLineCount so that it can index Klok and ClockLines
  // directly.
  return std::clamp<int>(project.MaxClockLines, 0, static_cast<int>(kClockLineCount));
}

// f(marker, line) for every marker the layout shows.
template <class F>
void ForEachShown(const WeekLayout& layout, int linesInUse, F f) {
  for (int i = 0; i < linesInUse; ++i)
    if (layout.Klok[static_cast<std::size_t>(i)].Visible) f(layout.Klok[static_cast<std::size_t>(i)], i);
  for (const Marker& m : layout.KlokR) {
    // Repeat markers whose owner falls outside the lines in use are skipped, just as hidden ones
    // are.
    const int line = MarkerLine(m.ClkIndex);
    if (m.Visible && line >= 0 && line < linesInUse) f(m, line);
  }
}

bool HasMarkerAt(const WeekLayout& layout, int linesInUse, int line, MarkerSpot at) {
  bool found = false;
  ForEachShown(layout, linesInUse, [&](const Marker& m, int l) {
    found = found || (l == line && MarkerSpot{m.Top, m.Left3} == at);
  });
  return found;
}

// Where the keyboard goes on from after a press at (x, y) that found
// `line` first: its drawn marker nearest the point, else the point itself.
MarkerSpot PressedSpot(const WeekLayout& layout, int linesInUse, int line, double x, double y) {
  // The fallback is a marker-sized spot centred on the point, in the nearest row (clamped to 0..6,
  // row 0 around y = 40).
  MarkerSpot spot{kRowHeight * std::clamp(static_cast<int>(std::nearbyint((y - 40) / kRowHeight)), 0, 6) +
                      kMarkerTopInRow,
                  static_cast<int>(std::lround(3 * x)) - 3 * kMarkerHalfWidth};
  std::optional<double> nearest;
  ForEachShown(layout, linesInUse, [&](const Marker& m, int l) {
    if (l != line || !OnMarker(m.Left3 + 3 * kMarkerHalfWidth, m.Top + kMarkerHalfHeight, x, y)) return;
    // When several markers of the line overlap the point, the one whose centre is nearest
    // horizontally wins.
    const double d = std::abs(m.Left3 + 3 * kMarkerHalfWidth - 3 * x);
    if (!nearest || d < *nearest) {
      nearest = d;
      spot = {m.Top, m.Left3};
    }
  });
  return spot;
}

}  // namespace

std::optional<MarkerSpot> NextDrawnSpot(const WeekLayout& layout, int linesInUse, std::optional<MarkerSpot> from,
                                        int direction) {
  std::optional<MarkerSpot> best;
  ForEachShown(layout, linesInUse, [&](const Marker& m, int) {
    const MarkerSpot s{m.Top, m.Left3};
    // Forward gives the smallest spot after `from` and backward the largest before it, in
    // MarkerSpot's order. Without `from` it gives the first or last spot, and past either end it
    // gives nothing, so there is no wrap-around.
    if (direction > 0 ? (!from || s > *from) && (!best || s < *best) : (!from || s < *from) && (!best || s > *best))
      best = s;
  });
  return best;
}

int StepSelection(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project,
                  const Clock& clock, int direction) {
  const int linesInUse = LinesInUse(project);
  const auto next = NextDrawnSpot(layout, linesInUse, spot.KeySpot, direction);
  // With no spot further on, the key spot and the selection stay as they were.
  if (!next) return 0;
  spot.KeySpot = next;
  // The marker's centre.
  const double x = next->Left3 / 3.0 + kMarkerHalfWidth;
  const double y = next->Top + kMarkerHalfHeight;
  // The lines are looked up at the marker's centre. KeySpot has already moved, even when that
  // lookup finds nothing.
  spot.ClocksAtSpot = CheckCoord(doc, layout, project, clock, x, y, spot.TabClocks);
  if (spot.ClocksAtSpot == 0) return 0;
  int tab = 1;
  for (int k = 0; k < spot.ClocksAtSpot; ++k)
    if (HasMarkerAt(layout, linesInUse, spot.TabClocks[static_cast<std::size_t>(k)] - 1, *next)) {
      tab = k + 1;
      break;
    }
  SetSelected(doc, layout, spot, project, clock, spot.ClocksAtSpot, tab);
  return tab;
}

int PutLineFirst(std::array<int, kMaxClocksAtSpot>& tabClocks, int count, int line) {
  count = std::clamp(count, 0, kMaxClocksAtSpot);
  const int number = line + 1;
  const auto begin = tabClocks.begin();
  auto at = std::find(begin, begin + count, number);
  if (at == begin + count) {
    // Not found there: it comes in front, the list grows by one if it can.
    if (count < kMaxClocksAtSpot) ++count;
    at = begin + count - 1;
    *at = number;
  }
  std::rotate(begin, at, at + 1);
  return count;
}

int CheckCoord(const ClockDoc& doc, const WeekLayout& layout, const Project& project, const Clock& clock, double x,
               double y, std::array<int, kMaxClocksAtSpot>& tabClocks) {
  tabClocks.fill(0);
  // Every line under the point, in line order.
  std::array<int, kClockLineCount> found{};
  int n = 0;
  const LocalMinutes weekStart = floor<days>(doc.WeekStart);
  const int linesInUse = std::clamp<int>(project.MaxClockLines, 0, static_cast<int>(kClockLineCount));
  for (int i = 0; i < linesInUse; ++i) {
    const ClockLine& line = doc.ClockLines[static_cast<std::size_t>(i)];
    // Free lines and lines without usable codes are never hit.
    if (line.IsFree() || !HasUsableCodes(line)) continue;
    const LocalMinutes d = ClockDateMinutes(doc, i, clock);
    const auto own = DayDifference(weekStart, d);
    // The line's own marker is only tested when its date falls in the shown week.
    bool hit = own >= 0 && own < 7 && OnMarker(3 * GetClockX(line), RowCentre(WeekdayIndex(d)), x, y);
    const auto step = WalkStep(line);
    if (!hit && step && !step->IsZero()) {
      LocalMinutes t = FirstStepNotBefore(d, *step, weekStart);
      // kMaxWalkSteps limits how many occurrences are walked, and the loop stops at the first one
      // seven or more days past the week start.
      for (int counted = 0; counted < kMaxWalkSteps && !hit; ++counted, t = StepForward(t, *step, 1)) {
        if (DayDifference(weekStart, t) >= 7) break;
        const int w = WeekdayIndex(t);
        if (!DayFits(project, line, w)) continue;
        const auto tod = (t - floor<days>(t)).count();
        // An hour is 60 thirds (20 pixels) and a minute is one third, behind a 60-third margin.
        // For example, 10:15 gives 615 minutes, so 600 + 60 + 15 = 675, which is x = 225.
        const int cx3 = static_cast<int>(tod / 60) * 60 + 60 + static_cast<int>(tod % 60);
        hit = OnMarker(cx3, RowCentre(w), x, y);
      }
    }
    if (hit) found[static_cast<std::size_t>(n++)] = i + 1;
  }
  // The lines the user sees at the point first.
  std::stable_partition(found.begin(), found.begin() + n,
                        [&](int number) { return DrawnAt(layout, linesInUse, number - 1, x, y); });
  // Any hits beyond kMaxClocksAtSpot are dropped after sorting, so the lines that are drawn there
  // are the ones kept.
  const int kept = std::min(n, kMaxClocksAtSpot);
  std::copy(found.begin(), found.begin() + kept, tabClocks.begin());
  return kept;
}

void SetSelected(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project,
                 const Clock& clock, int newCount, int newIndex) {
  newCount = std::clamp(newCount, 0, kMaxClocksAtSpot);
  spot.ClocksAtSpot = newCount;
  const bool pick = newIndex >= 1 && newIndex <= kMaxClocksAtSpot;
  const int picked = pick ? spot.TabClocks[static_cast<std::size_t>(newIndex - 1)] : 0;
  // The previously selected line is repainted when the selection moves to another line.
  if (pick && doc.SelectedClock > 0 && doc.SelectedClock != picked)
    Repaint(doc, layout, project, clock, doc.SelectedClock - 1);
  if (pick && newCount >= 1) {
    Repaint(doc, layout, project, clock, picked - 1);
    doc.SelectedClock = static_cast<std::int16_t>(picked);
  } else {
    doc.SelectedClock = 0;
  }
  // Every listed line is repainted, and then SelectTab repaints the chosen one once more as the
  // selection.
  for (int k = 0; k < newCount; ++k) Repaint(doc, layout, project, clock, spot.TabClocks[static_cast<std::size_t>(k)] - 1);
  if (newCount > 0 && pick) SelectTab(doc, layout, spot, project, clock, newIndex);
}

void SelectTab(ClockDoc& doc, WeekLayout& layout, const SpotSelection& spot, const Project& project,
               const Clock& clock, int tab) {
  // A tab outside 1..kMaxClocksAtSpot changes nothing.
  if (tab < 1 || tab > kMaxClocksAtSpot) return;
  const int entry = spot.TabClocks[static_cast<std::size_t>(tab - 1)];
  if (doc.SelectedClock != entry) Repaint(doc, layout, project, clock, doc.SelectedClock - 1);
  Repaint(doc, layout, project, clock, entry - 1);
  doc.SelectedClock = static_cast<std::int16_t>(entry);
}

std::optional<DragSlot> DragSlotAt(double x, double y) {
  // Points outside the picture (bounds excluded) give no slot, so a drag there leaves the line
  // where it is.
  if (!(x > 0 && x < kPicWidth + 20 && y > kMarkerTopInRow && y < 485)) return std::nullopt;
  DragSlot s;
  // Slots are quarter hours of 5 pixels behind a 20-pixel margin. For example, x = 225 gives 205 /
  // 5 = 41, which is 10:15, matching CheckCoord's placement. Slot 96 is midnight at the end of the
  // day.
  s.slot = std::clamp(static_cast<int>(std::nearbyint((x - 20) / 5)), 0, 96);
  s.day = std::clamp(static_cast<int>(std::nearbyint((y - 40) / kRowHeight)), 0, 6);
  return s;
}

void MoveClockTo(ClockDoc& doc, int line, int slot, int day, const Clock& clock) {
  if (line < 0 || line >= static_cast<int>(kClockLineCount)) return;
  ClockLine& l = doc.ClockLines[static_cast<std::size_t>(line)];
  slot = std::clamp(slot, 0, 96);
  int hour = slot / 4;
  int minute = (slot - 4 * hour) * 15;
  // The end-of-day slot 24:00 is stored as 23:59 because Hour cannot hold 24.
  if (hour == 24) {
    hour = 23;
    minute = 59;
  }
  const LocalMinutes monday = CurrentMonday(clock);
  // Workday and weekend lines ignore the dropped day: the date becomes the Sunday before the
  // current Monday, and only the time of day moves.
  if (l.Table == kTableWorkday || l.Table == kTableWeekend) {
    SetLineDate(l, monday - days{1});
    l.Hour = static_cast<std::uint8_t>(hour);
    l.Minute = static_cast<std::uint8_t>(minute);
    return;
  }
  // The dropped date and time, stepped back before it is stored: the same
  // as storing it first and stepping back from the stored date wherever
  // the two-digit year can hold the dropped date.
  LocalMinutes t = floor<days>(doc.WeekStart) + days{std::clamp(day, 0, 6)} + hours{hour} + minutes{minute};
  if (auto step = UnitStep(l.RepeatUnit, l.RepeatCount)) t = StepBackNotAfter(t, *step, monday);
  SetLineDateTime(l, t);
}

int PressAt(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project, const Clock& clock,
            int button, double x, double y) {
  spot.ClocksAtSpot = CheckCoord(doc, layout, project, clock, x, y, spot.TabClocks);
  if (spot.ClocksAtSpot > 0) {
    spot.KeySpot = PressedSpot(layout, LinesInUse(project), spot.TabClocks[0] - 1, x, y);
    SetSelected(doc, layout, spot, project, clock, spot.ClocksAtSpot, 1);
    // Only button 1 starts a drag, and it takes the first listed line, which is also the one
    // selected.
    if (button == 1) doc.DragClock = spot.TabClocks[0];
  }
  return spot.ClocksAtSpot;
}

bool DragTo(ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock, int button, double x,
            double y) {
  if (button != 1 || doc.DragClock == 0) return false;
  const auto target = DragSlotAt(x, y);
  if (!target) return false;
  MoveClockTo(doc, doc.DragClock - 1, target->slot, target->day, clock);
  // Each move marks the table changed, even when the line lands where it already was.
  doc.ClocksChanged = true;
  int mouseSet = kPaintDrag;
  PaintAClock(doc, layout, project, clock, doc.DragClock - 1, mouseSet);
  return true;
}

void ReleaseAt(ClockDoc& doc, WeekLayout& layout, SpotSelection& spot, const Project& project,
               const Clock& clock, double x, double y) {
  if (doc.DragClock > 0) {
    // The dragged line is drawn again at its final place before the lines under the release point
    // are listed.
    Repaint(doc, layout, project, clock, doc.DragClock - 1);
    spot.ClocksAtSpot = CheckCoord(doc, layout, project, clock, x, y, spot.TabClocks);
    if (spot.ClocksAtSpot > 0) {
      spot.KeySpot = PressedSpot(layout, LinesInUse(project), spot.TabClocks[0] - 1, x, y);
      SetSelected(doc, layout, spot, project, clock, spot.ClocksAtSpot, 1);
    }
  }
  doc.DragClock = 0;
}

int WeekOffsetForLine(const ClockDoc& doc, int line, const Clock& clock) {
  const LocalMinutes d = ClockDateMinutes(doc, line, clock);
  // This is the number of whole weeks from the current Monday to the Monday of the line's week.
  // For example, a date 15 days after the current Monday lies in the week starting 14 days later,
  // which gives 2. ClampWeekOffset then keeps it within range.
  return ClampWeekOffset(static_cast<long>(DayDifference(CurrentMonday(clock), MondayOfWeek(d)) / 7));
}

std::string RepeatText(const ClockLine& line, const CodeTables& codes) {
  // A name never filled holds only NUL characters: a label shows nothing of it.
  auto name = [&](int unit) {
    std::string s = codes.RepeatUnitNameAt(unit).value_or("");
    return s.substr(0, s.find('\0'));
  };
  // A one-off line shows only the name at index 0; all other lines show "Elke", the count and the
  // unit's name.
  if (line.RepeatUnit == kRepeatOnce) return " " + name(0);
  return " Elke " + std::to_string(line.RepeatCount) + " " + name(line.RepeatUnit);
}

std::string InfoText(const ClockDoc& doc, const Project& project, const CodeTables& codes, const Texts& texts,
                     const Clock& clock, int line) {
  // A line outside the table gives an empty text.
  if (line < 0 || line >= static_cast<int>(kClockLineCount)) return {};
  const ClockLine& l = doc.ClockLines[static_cast<std::size_t>(line)];
  const LocalMinutes d = ClockDateMinutes(doc, line, clock);
  // This is the minutes since midnight, so 545 shows as "09:05".
  const auto tod = (d - floor<days>(d)).count();
  // The level ("50 %") and the time keep their order in a right-to-left
  // block.
  return texts.Isolated(FormatValue(project, texts, kValueLevel, l.Level, l.FunctionType)) + " " + ": " +
         texts.Isolated(TwoDigits(tod / 60) + ":" + TwoDigits(tod % 60)) + RepeatText(l, codes);
}

}  // namespace vendolar
