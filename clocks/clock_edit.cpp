/*
 * Carries out the clock-line dialog on the clock document: which level and repeat controls show,
 * the reference date a line is stored with, writing a confirmed choice into a line, and creating,
 * cancelling and deleting lines. A line is free when its FunctionType is 0, so creating,
 * cancelling and deleting all work through that field. ApplyClockLineChoice and DeleteClockLine
 * set ClocksChanged; NewClockLine only fills a free line with defaults, and CancelClockLineEdit
 * frees it again for a new-line action.
 */
#include "clocks/clock_edit.h"

#include <algorithm>

#include "clocks/clock_file.h"
#include "texts/function_texts.h"
#include "texts/value_format.h"

namespace vendolar {

namespace {

using namespace std::chrono;

constexpr int kFullLevel = 255;

}  // namespace

// Without an item type the box value comes back unchanged. Fixed-level types force the type into
// the high byte and 255 into the low byte: type 24 gives icon 9 and value 24 * 256 + 255 = 6399.
// Types 51 and unlisted ones keep the box value and show the level.
LevelVisibility LevelSetting(std::optional<int> itemType, int levelBoxValue) {
  LevelVisibility v;
  v.levelBoxValue = levelBoxValue;
  if (!itemType) return v;
  const int t = *itemType;
  const int forced = t * 256 + kFullLevel;
  if (t == 24 || t == 25 || t == 26) {
    v.icon = 9 - (t - 24);
    v.levelBoxValue = forced;
  } else if (t == 21 || t == 22 || t == 23 || t == 27) {
    v.icon = 6;
    v.levelBoxValue = forced;
  } else if (t >= 32 && t <= 49) {
    v.icon = 5;
    v.levelBoxValue = forced;
  } else if (t == 51) {
    v.icon = 3;
    v.levelShown = true;
  } else if (t == 54) {
    v.icon = 4;
    v.levelBoxValue = forced;
  } else if (t == 10) {
    v.icon = 1;
    v.levelBoxValue = forced;
  } else {
    // For an unlisted type, icon 2 marks a level of 0 in the low byte, and icon 1 any other level.
    v.icon = (levelBoxValue & 255) == 0 ? 2 : 1;
    v.levelShown = true;
  }
  return v;
}

std::optional<RepeatVisibility> RepeatSetting(std::optional<int> table, std::optional<int> repeatUnit,
                                              std::string_view repeatText) {
  if (!table) return std::nullopt;
  RepeatVisibility v;
  // The workday and weekend tables hide every repeat control and the date.
  if (*table == kTableWorkday || *table == kTableWeekend) return v;
  v.repeatUnitShown = true;
  v.repeatCountShown = !(repeatUnit && *repeatUnit == kRepeatOnce);
  if (!repeatUnit) {
    v.dateShown = true;
    return v;
  }
  switch (*repeatUnit) {
    case kRepeatMinutes:
    case kRepeatHours: v.dateShown = false; break;
    case kRepeatDays:
    case kRepeatWorkdays:
    // A step of exactly "1" day needs no date, since it recurs every day; any other count shows
    // the date.
    case kRepeatWeekendDays: v.dateShown = repeatText != "1"; break;
    default: v.dateShown = true; break;
  }
  return v;
}

// For the workday and weekend tables the date is now minus (weekday + 1) days: on a Wednesday
// (index 2) that is 3 days back, the Sunday before this week's Monday. Other tables step the
// entered date back to no later than the current Monday, 00:00.
LocalMinutes DialogReferenceDate(std::optional<int> table, std::optional<int> repeatUnit, int repeatCount,
                                 LocalMinutes entered, const Clock& clock) {
  const LocalMinutes now = NowMinutes(clock);
  if (table && (*table == kTableWorkday || *table == kTableWeekend))
    return now - days{WeekdayIndex(now) + 1};
  if (!repeatUnit || repeatCount < 0 || repeatCount > 255) return entered;
  const auto step = UnitStep(static_cast<std::uint8_t>(*repeatUnit), static_cast<std::uint8_t>(repeatCount));
  if (!step || *repeatUnit < 0) return entered;
  return StepBackNotAfter(entered, *step, CurrentMonday(clock));
}

int ApplyClockLineChoice(ClockDoc& doc, int line, const ClockLineChoice& choice, const Clock& clock) {
  if (line < 0 || line >= static_cast<int>(kClockLineCount)) return -1;
  ClockLine& l = doc.ClockLines[static_cast<std::size_t>(line)];
  if (choice.table) l.Table = static_cast<std::uint8_t>(*choice.table);
  // The table is written first, so the reference date uses either the newly chosen table or the
  // one the line kept.
  const std::optional<int> table = l.Table;
  const LocalMinutes date = DialogReferenceDate(table, choice.repeatUnit, choice.repeatCount, choice.date, clock);
  l.FunctionType = static_cast<std::uint8_t>((choice.itemCode >> 8) & 255);
  l.FunctionNumber = static_cast<std::uint8_t>(choice.itemCode & 255);
  int levelBox = choice.levelBoxValue;
  if (choice.keptLevel)
    levelBox = LevelSetting((choice.itemCode >> 8) & 255, (choice.itemCode & 0xFF00) | *choice.keptLevel).levelBoxValue;
  l.Level = static_cast<std::uint8_t>(levelBox & 255);
  l.RepeatCount = static_cast<std::uint8_t>(choice.repeatCount);
  if (choice.repeatUnit) l.RepeatUnit = static_cast<std::uint8_t>(*choice.repeatUnit);
  // SetLineDate leaves the hour and minute alone, so the dialog's own time below replaces them and
  // the reference date's time of day is dropped.
  SetLineDate(l, date);
  l.Minute = static_cast<std::uint8_t>(choice.minute);
  l.Hour = static_cast<std::uint8_t>(choice.hour);
  doc.ClocksChanged = true;
  return l.Table;
}

void CancelClockLineEdit(ClockDoc& doc, int line, int action) {
  if (action == kEditNew && line >= 0 && line < static_cast<int>(kClockLineCount))
    doc.ClockLines[static_cast<std::size_t>(line)].FunctionType = 0;
}

NewLineResult NewClockLine(ClockDoc& doc, const Project& project, int table, const Clock& clock) {
  NewLineResult r;
  // Only the first MaxClockLines lines are searched, clamped to 0..100; a count of 0 gives the
  // message about no project file being loaded instead of the out-of-memory one.
  const int inUse = std::clamp<int>(project.MaxClockLines, 0, static_cast<int>(kClockLineCount));
  for (int i = 0; i < inUse; ++i) {
    if (doc.ClockLines[static_cast<std::size_t>(i)].IsFree()) {
      r.line = i;
      break;
    }
  }
  if (r.line < 0) {
    r.refusal = inUse == 0 ? "Geen GALDRIN '.NBT' bestand ingeladen, u dient dit eerst te doen!" : "No more memory!";
    return r;
  }
  ClockLine& l = doc.ClockLines[static_cast<std::size_t>(r.line)];
  // Defaults: function 1/1 at full level, the current hour at minute 0, dated on the current
  // Monday, repeating every day.
  l.FunctionType = 1;
  l.FunctionNumber = 1;
  l.Level = kFullLevel;
  const LocalMinutes now = NowMinutes(clock);
  l.Hour = static_cast<std::uint8_t>((now - floor<days>(now)).count() / 60);
  l.Minute = 0;
  SetLineDate(l, CurrentMonday(clock));
  l.Table = static_cast<std::uint8_t>(table);
  l.RepeatUnit = kRepeatDays;
  l.RepeatCount = 1;
  return r;
}

std::string DeleteQuestion(const ClockDoc& doc, const Project& project, const CodeTables& codes, const Texts& texts,
                           int line, std::string_view decimalSeparator) {
  // An index outside 0..99 gives an empty question.
  if (line < 0 || line >= static_cast<int>(kClockLineCount)) return {};
  const ClockLine& l = doc.ClockLines[static_cast<std::size_t>(line)];
  return "Mag " + FormatValue(project, texts, kValueLevel, l.Level, l.FunctionType, decimalSeparator) + " " +
         GetFunctionText(project, codes, texts, l.FunctionType, l.FunctionNumber, kDisplayWithCodeAndNumber, false) +
         " verwijderd worden?";
}

void DeleteClockLine(ClockDoc& doc, int line) {
  if (line < 0 || line >= static_cast<int>(kClockLineCount)) return;
  // Only FunctionType is cleared; the line's other fields keep their values until it is reused.
  doc.ClockLines[static_cast<std::size_t>(line)].FunctionType = 0;
  doc.ClocksChanged = true;
}

void StartNewClockTable(ClockDoc& doc, const Project& project) {
  // The new clock file is named after the project's NBT path and takes the version written by this
  // program.
  doc.ClkVersion = kClockFileVersion;
  doc.ClkPath = ClockFileNameFor(project.NbtPath);
  ClearClockTable(doc);
}

}  // namespace vendolar
