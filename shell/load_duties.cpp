#include "project/project.h"
#include "shell/captions.h"
#include "shell/code_tables.h"
#include "shell/startup.h"

namespace vendolar {

void FrmKlokkenLoadDuties(AppState& state, const Texts& texts, CaptionTarget& window) {
  InitLevelTable(state.project);
  state.project.EmptyName.Assign(" ");
  SetLanguage(window, texts);
  SetLanguageTables(state.codes, texts);
}

}  // namespace vendolar
