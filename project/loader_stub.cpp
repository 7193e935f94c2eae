// Placeholder until the project-file reader lands.
#include "project/loader.h"

namespace vendolar {
void LoadNbt(AppState& state, const Texts&) { state.project.NbtPath.clear(); }
bool OpenProjectCommand(AppState&, const Texts&) { return false; }
}  // namespace vendolar
