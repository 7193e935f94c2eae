#include "clocks/week_layout.h"

#include "platform/utf8.h"
#include "project/function_types.h"
#include "texts/pick_lists.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vendolar {

namespace {

using namespace std::chrono;

int LinesInUse(const Project& project) {
  return std::clamp<int>(project.MaxClockLines, 0, static_cast<int>(kClockLineCount));
}

// The visible markers by spot, kept while a whole week is repainted: a
// marker painted then looks only at those on its own spot instead of at
// every marker (a week of many lines and repeats has hundreds).
class SpotIndex {
 public:
  // `m` is visible at its spot (again): it is listed there, and only there.
  void Add(Marker& m) {
    const std::int64_t key = Key(m);
    const auto [at, added] = where_.try_emplace(&m, key);
    if (!added) {
      if (at->second == key) return;
      std::vector<Marker*>& old = bySpot_[at->second];
      old.erase(std::find(old.begin(), old.end(), &m));
      at->second = key;
    }
    bySpot_[key].push_back(&m);
  }
  // Every marker listed on m's spot (some may have moved or been hidden
  // since: the caller looks at each again).
  const std::vector<Marker*>& On(const Marker& m) {
    static const std::vector<Marker*> kNone;
    const auto it = bySpot_.find(Key(m));
    return it == bySpot_.end() ? kNone : it->second;
  }

 private:
  static std::int64_t Key(const Marker& m) {
    return (static_cast<std::int64_t>(m.Left3) << 32) | static_cast<std::uint32_t>(m.Top);
  }
  std::unordered_map<std::int64_t, std::vector<Marker*>> bySpot_;
  std::unordered_map<const Marker*, std::int64_t> where_;
};

// The markers on m's spot get count 0; m gets their number plus one. With
// an index (a whole repaint, which lists every visible marker in it) only
// the markers on that spot are looked at.
void StackOnSpot(WeekLayout& layout, int linesInUse, Marker& m, SpotIndex* index) {
  int others = 0;
  // Every marker painted looks at all the others: the test that fails for
  // nearly all of them goes first.
  auto look = [&](Marker& o) {
    if (o.Left3 != m.Left3 || o.Top != m.Top || !o.Visible || &o == &m) return;
    ++others;
    o.ClkCount = 0;
  };
  if (index) {
    for (Marker* o : index->On(m)) look(*o);
    index->Add(m);
  } else {
    for (int i = 0; i < linesInUse; ++i) look(layout.Klok[static_cast<std::size_t>(i)]);
    for (Marker& o : layout.KlokR) look(o);
  }
  m.ClkCount = others + 1;
}

int RepeatLeft3(LocalMinutes t) {
  const auto tod = (t - floor<days>(t)).count();
  return static_cast<int>(tod / 60) * 60 + 60 + static_cast<int>(tod % 60) - 3 * kMarkerHalfWidth;
}

int RowTop(int weekdayIndex) { return kRowHeight * weekdayIndex + kMarkerTopInRow; }

std::string TwoDigits(unsigned v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

// The first `n` characters of a UTF-8 text.
std::string FirstChars(const std::string& s, std::size_t n) { return s.substr(0, Utf8PrefixOf(s, n).bytes); }

}  // namespace

bool IsWorkday(const Project& project, int weekdayIndex) {
  return project.SystemSettings.WorkdayFlags[static_cast<std::size_t>(weekdayIndex)] == 1;
}

bool DayFits(const Project& project, const ClockLine& line, int weekdayIndex) {
  if (line.Table == kTableWorkday || line.RepeatUnit == kRepeatWorkdays) return IsWorkday(project, weekdayIndex);
  if (line.Table == kTableWeekend || line.RepeatUnit == kRepeatWeekendDays)
    return !IsWorkday(project, weekdayIndex);
  return true;
}

int ClampWeekOffset(long weeks) { return static_cast<int>(std::clamp<long>(weeks, 0, kMaxWeekOffset)); }

void InitWeekLayout(ClockDoc& doc, WeekLayout& layout, const Clock& clock) {
  layout = WeekLayout{};
  doc.WeekStart = CurrentMonday(clock);
  doc.DragClock = 0;
  doc.SelectedClock = 0;
}

void CheckDates(ClockDoc& doc, const Project& project, const Clock& clock) {
  const LocalMinutes monday = CurrentMonday(clock);
  for (int i = 0; i < LinesInUse(project); ++i) {
    ClockLine& line = doc.ClockLines[static_cast<std::size_t>(i)];
    if (line.IsFree()) continue;
    if (line.Table == kTableWorkday || line.Table == kTableWeekend) {
      SetLineDate(line, monday - days{1});
      continue;
    }
    LocalMinutes d = ClockDateMinutes(doc, i, clock);
    if (auto step = UnitStep(line.RepeatUnit, line.RepeatCount)) d = StepBackNotAfter(d, *step, monday);
    SetLineDate(line, d);
  }
}

namespace {

void PaintClock(const ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock, int i,
                int& mouseSet, SpotIndex* index) {
  if (i < 0 || i >= static_cast<int>(kClockLineCount)) return;
  const ClockLine& line = doc.ClockLines[static_cast<std::size_t>(i)];
  if (line.IsFree() || !HasUsableCodes(line)) return;
  const int linesInUse = LinesInUse(project);
  const LocalMinutes weekStart = floor<days>(doc.WeekStart);
  const LocalMinutes d = ClockDateMinutes(doc, i, clock);

  const auto n = DayDifference(weekStart, d);
  if (n >= 0 && n < 7) {
    Marker& m = layout.Klok[static_cast<std::size_t>(i)];
    m.Left3 = 3 * (GetClockX(line) - kMarkerHalfWidth);
    m.Top = RowTop(WeekdayIndex(d));
    m.Visible = true;
    StackOnSpot(layout, linesInUse, m, index);
  }
  if (mouseSet < kPaintRedraw || mouseSet > kPaintReselect) return;

  const int own = -2 - i;
  std::bitset<kRepeatMarkerSlots> placed;
  const auto step = WalkStep(line);
  // Once, and steps that make no progress, have no further occurrences.
  if (step && !step->IsZero()) {
    const bool dayTable = line.Table == kTableWorkday || line.Table == kTableWeekend;
    const bool minuteLimit = !dayTable && line.RepeatUnit == kRepeatMinutes;
    const bool firstDayOnly = line.RepeatUnit == kRepeatMinutes || line.RepeatUnit == kRepeatHours;
    // Occurrences before the shown week cost no counted step: jump past them.
    LocalMinutes t = FirstStepNotBefore(d, *step, weekStart);
    int k = kFirstRepeatMarker;
    for (int counted = 0; counted < kMaxWalkSteps; ++counted, t = StepForward(t, *step, 1)) {
      if (minuteLimit && counted >= kMaxMinuteSteps) break;
      const auto day = DayDifference(weekStart, t);
      if (day >= 7 || (firstDayOnly && day >= 1)) break;
      const int w = WeekdayIndex(t);
      if (!DayFits(project, line, w)) continue;

      int chosen = -1;
      if (mouseSet != kPaintRedraw) {
        for (int j = k; j <= kLastRepeatMarker; ++j)
          if (layout.KlokR[static_cast<std::size_t>(j)].ClkIndex == own) {
            chosen = j;
            break;
          }
        if (chosen < 0) mouseSet = kPaintRedraw;
      }
      if (chosen < 0) {
        for (int j = kFirstRepeatMarker; j <= kLastRepeatMarker; ++j)
          if (layout.KlokR[static_cast<std::size_t>(j)].ClkIndex == -1) {
            chosen = j;
            break;
          }
        if (chosen < 0) break;  // all 198 in use: the rest is not drawn
        ++layout.NextRepeatMarker;
      }
      Marker& r = layout.KlokR[static_cast<std::size_t>(chosen)];
      r.Left3 = RepeatLeft3(t);
      r.Top = RowTop(w);
      r.Visible = true;
      r.ClkIndex = own;
      StackOnSpot(layout, linesInUse, r, index);
      placed.set(static_cast<std::size_t>(chosen));
      k = chosen + 1;
    }
  }
  for (std::size_t j = 0; j < layout.KlokR.size(); ++j) {
    Marker& r = layout.KlokR[j];
    if (r.ClkIndex == own && !placed.test(j)) {
      r.ClkIndex = -1;
      r.Visible = false;
      --layout.NextRepeatMarker;
    }
  }
}

}  // namespace

void PaintAClock(const ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock, int i,
                 int& mouseSet) {
  PaintClock(doc, layout, project, clock, i, mouseSet, nullptr);
}

void RedrawWeek(ClockDoc& doc, WeekLayout& layout, const Project& project, const Clock& clock,
                const std::function<void()>& yield) {
  if (layout.Redrawing) return;  // asked for from within our own yield: the work below follows it
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(layout.Redrawing);
  if (yield) yield();

  CheckDates(doc, project, clock);
  layout.WeekOffset = ClampWeekOffset(layout.WeekOffset);
  doc.WeekStart = CurrentMonday(clock) + days{7 * layout.WeekOffset};

  // Every line marker is hidden, also those past a limit that has just
  // dropped (a clock file of a smaller system type): nothing else would.
  for (Marker& m : layout.Klok) m.Visible = false;
  const int linesInUse = LinesInUse(project);
  for (std::size_t j = 1; j < layout.KlokR.size(); ++j) {
    Marker& r = layout.KlokR[j];
    if (r.ClkIndex != -1) {
      r.Visible = false;
      r.ClkIndex = -1;
    }
  }
  layout.NextRepeatMarker = 0;
  // The markers still visible (no line marker is) are where the painted
  // ones stack from.
  SpotIndex index;
  for (Marker& r : layout.KlokR)
    if (r.Visible) index.Add(r);
  for (int i = 0; i < linesInUse; ++i) {
    const ClockLine& line = doc.ClockLines[static_cast<std::size_t>(i)];
    if (line.IsFree() || line.Table >= kClockTableCount || !layout.TableShown[line.Table]) continue;
    int mouseSet = kPaintRedraw;
    PaintClock(doc, layout, project, clock, i, mouseSet, &index);
  }
}

int MarkerLine(int clkIndex) {
  if (clkIndex >= 0 && clkIndex < static_cast<int>(kClockLineCount)) return clkIndex;
  if (clkIndex <= -2 && clkIndex >= -1 - static_cast<int>(kClockLineCount)) return -2 - clkIndex;
  return -1;
}

int ClockIcon(std::uint8_t functionType, std::uint8_t level) {
  switch (functionType) {
    case kTypeSensorDay: return 7;
    case kTypeSensorNight: return 8;
    case kTypeFrostProtection: return 9;
    default: break;
  }
  if (IsSensorFunction(functionType)) return 6;
  if (IsAudioCommand(functionType)) return 5;
  if (functionType == kTypeBuzzer) return 3;
  if (functionType == kTypeMessage) return 4;
  return level != 0 ? 1 : 2;
}

std::optional<Rgb> TableColour(std::uint8_t table) {
  switch (table) {
    case kTableContinue: return Rgb{0, 0, 0};
    case kTableWorkday: return Rgb{255, 0, 0};
    case kTableWeekend: return Rgb{0, 0, 255};
    case kTableSimulation: return Rgb{0, 255, 0};
    case kTableSpecial: return Rgb{255, 255, 0};
    default: return std::nullopt;
  }
}

MarkerLook LookOf(const ClockDoc& doc, const Marker& marker) {
  MarkerLook look;
  look.line = MarkerLine(marker.ClkIndex);
  if (look.line < 0) return look;
  const ClockLine& line = doc.ClockLines[static_cast<std::size_t>(look.line)];
  look.icon = ClockIcon(line.FunctionType, line.Level);
  look.colour = TableColour(line.Table);
  look.selected = doc.SelectedClock > 0 && look.line == doc.SelectedClock - 1;
  if (marker.ClkCount > 1) look.countText = " " + std::to_string(marker.ClkCount);
  return look;
}

std::string RowDateText(const ClockDoc& doc, int row) {
  const year_month_day ymd{floor<days>(doc.WeekStart) + days{row}};
  return TwoDigits(static_cast<unsigned>(ymd.day())) + "-" + TwoDigits(static_cast<unsigned>(ymd.month())) + "-" +
         std::to_string(static_cast<int>(ymd.year()));
}

weekday RowWeekday(int row) { return Monday + days{row}; }

std::string HourLabelText(int k) {
  if (k >= 4) return "23:59";
  return TwoDigits(static_cast<unsigned>(6 * std::max(k, 0))) + ":00";
}

std::array<std::string, 9> LegendTexts(const CodeTables& codes) {
  auto name = [&](int type) { return codes.FunctionTypeNameAt(type).value_or(""); };
  return {"Aan",
          "Uit",
          name(kTypeBuzzer),
          FirstChars(name(kTypeMessage), 9),
          name(kAudioGroup),
          FirstChars(name(kSensorFunctionsGroup), 7),
          name(kTypeSensorDay),
          name(kTypeSensorNight),
          name(kTypeFrostProtection)};
}

}  // namespace vendolar
