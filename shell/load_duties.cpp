/*
 * Runs the main clock window's load steps that change program state: the level table, the empty
 * name, the week start, the window captions and the code-table texts.
 */
#include "shell/load_duties.h"

#include "clocks/clock_dates.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

void FrmKlokkenLoadDuties(AppState& state, const Texts& texts, CaptionTarget& window,
                          std::chrono::local_seconds now) {
  InitLevelTable(state.project);
  state.project.EmptyName.Assign(" ");
  state.clocks.WeekStart = MondayOfWeek(std::chrono::floor<std::chrono::minutes>(now));
  SetLanguage(window, texts);
  SetLanguageTables(state.codes, texts);
}

}  // namespace vendolar
