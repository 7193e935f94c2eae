#pragma once
// The main window's load duties that belong to the logic.
#include <chrono>

#include "platform/texts.h"
#include "shell/app_state.h"
#include "shell/captions.h"

namespace vendolar {

// In order: InitLevelTable, EmptyName = 50 spaces, WeekStart = Monday of the
// week of `now`, SetLanguage(window), then the code tables
// (SetLanguageTables). The window does the rest (centring, pointer, menu,
// day pictures).
void FrmKlokkenLoadDuties(AppState& state, const Texts& texts, CaptionTarget& window,
                          std::chrono::local_seconds now);

}  // namespace vendolar
