#pragma once
// Opening a project: the loader over the program's state, and the main
// window's open-project command.
#include "platform/texts.h"
#include "shell/app_state.h"

namespace vendolar {

// LoadNbt on state.project.NbtPath with the program's code tables and
// settings.
void LoadProject(AppState& state, const Texts& texts);

// The main window's open-project command, without the window's own work:
// shows the project-file dialog; on a choice sets NbtPath, loads it and
// sets ClkPath to the loaded project file's bare name (no folder) with
// ".clk". Returns false when the dialog was cancelled (nothing changed). The
// window then refreshes its day pictures and pointer.
bool OpenProjectCommand(AppState& state, const Texts& texts);

}  // namespace vendolar
