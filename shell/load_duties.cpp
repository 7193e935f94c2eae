#include "shell/load_duties.h"

#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

std::chrono::local_seconds MondayOfWeek(std::chrono::local_seconds now) {
  using namespace std::chrono;
  const local_days day = floor<days>(now);
  // weekday::iso_encoding: Monday 1 .. Sunday 7.
  const unsigned sinceMonday = weekday{day}.iso_encoding() - 1;
  return local_seconds{day - days{sinceMonday}};
}

void FrmKlokkenLoadDuties(AppState& state, const Texts& texts, CaptionTarget& window,
                          std::chrono::local_seconds now) {
  InitLevelTable(state.project);
  state.project.EmptyName.Assign(" ");
  state.clocks.WeekStart = MondayOfWeek(now);
  SetLanguage(window, texts);
  SetLanguageTables(state.codes, texts);
}

}  // namespace vendolar
