#pragma once
// The clock-line dialog's rules that need no window: which controls show
// for the current choices, the level a function type forces, the reference
// date OK stores, and writing the line back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "clocks/clock_dates.h"
#include "clocks/clock_doc.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

// Dialog actions.
inline constexpr int kEditNew = 1;
inline constexpr int kEditExisting = 3;

// What ShowSetting shows for the level and icon.
struct LevelVisibility {
  bool levelShown = false;  // LblLvl, TxtLvl, UpdLvl
  int icon = 0;             // 0: icon hidden
  int levelBoxValue = 0;    // the level box's stored value afterwards
};
// itemType: function type of the chosen item, nothing when the group or
// the item list has no selection. levelBoxValue: type * 256 + raw level.
LevelVisibility LevelSetting(std::optional<int> itemType, int levelBoxValue);

// What ShowSetting shows for the table's repeat and date controls.
struct RepeatVisibility {
  bool repeatUnitShown = false;   // CboRepeat, LblRepeat
  bool repeatCountShown = false;  // TxtRepeat, UpdRepeat
  bool dateShown = false;         // DatePic, LblDate
};
// table: the lowest chosen table option (nothing: no option set, nothing
// changes). repeatUnit: CboRepeat's selection. repeatText: TxtRepeat's text.
std::optional<RepeatVisibility> RepeatSetting(std::optional<int> table, std::optional<int> repeatUnit,
                                              std::string_view repeatText);

// The reference date OK stores. Workday and weekend tables: the Sunday
// before the current week at the present time of day. Other tables: the
// entered date-time stepped back by whole repeats to the latest occurrence
// not later than Monday 00:00 of the current week; unchanged for once, no
// unit chosen, a count of 0, or a date already there.
LocalMinutes DialogReferenceDate(std::optional<int> table, std::optional<int> repeatUnit, int repeatCount,
                                 LocalMinutes entered, const Clock& clock);

// The dialog's choices at OK. A table or unit the dialog could not show
// (nothing chosen) keeps the line's stored value.
struct ClockLineChoice {
  std::optional<int> table;
  std::optional<int> repeatUnit;
  int repeatCount = 0;
  int itemCode = 0;        // FunctionType * 256 + function number
  int levelBoxValue = 0;   // FunctionType * 256 + raw level
  // The line's raw level as loaded, when the user neither typed in nor
  // stepped the level box: stored again (forced levels still apply).
  std::optional<std::uint8_t> keptLevel;
  LocalMinutes date{};     // the date box's value, with the loaded time of day
  int hour = 0;
  int minute = 0;
};
// Writes the choice into line `line` and marks the table changed. Returns
// the table whose lines must be shown (its toolbar button is pressed).
int ApplyClockLineChoice(ClockDoc& doc, int line, const ClockLineChoice& choice, const Clock& clock);

// Cancel: a line made for the dialog is freed again.
void CancelClockLineEdit(ClockDoc& doc, int line, int action);

// A new line for the dialog: the first free line of those in use gets a
// switched-on relay 1 at the present hour, dated Monday of the current
// week, repeating every day, in `table`. Without a free line `line` is -1
// and `refusal` says why (no project loaded, or every line in use).
struct NewLineResult {
  int line = -1;
  std::string refusal;
};
NewLineResult NewClockLine(ClockDoc& doc, const Project& project, int table, const Clock& clock);

// "Mag <level> <function> verwijderd worden?" for line `line`.
std::string DeleteQuestion(const ClockDoc& doc, const Project& project, const CodeTables& codes, const Texts& texts,
                           int line, std::string_view decimalSeparator = ".");
// Frees line `line` (its other bytes stay) and marks the table changed.
void DeleteClockLine(ClockDoc& doc, int line);

// The New command after its save question: version 1, the clock file named
// after the project file, every line freed and the selection cleared.
// ClocksChanged stays as it was.
void StartNewClockTable(ClockDoc& doc, const Project& project);

}  // namespace vendolar
