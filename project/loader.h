#pragma once
// The project-file loader and the commands that open a project.
#include "shell/app_state.h"
#include "shell/texts.h"

namespace vendolar {

// Loads the project file named by state.project.NbtPath. Shows its own
// messages; empties NbtPath when the file is missing or cannot be loaded.
void LoadNbt(AppState& state, const Texts& texts);

// The main window's open-project command, without the window's own work:
// shows the project-file dialog; on a choice sets NbtPath, calls LoadNbt and
// sets ClkPath from the project file's name with ".clk". Returns false when
// the dialog was cancelled (nothing changed). The window then refreshes its
// day pictures and pointer.
bool OpenProjectCommand(AppState& state, const Texts& texts);

}  // namespace vendolar
