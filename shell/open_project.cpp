#include "shell/open_project.h"

#include "clocks/clock_file.h"
#include "project/loader.h"

namespace vendolar {

void LoadProject(AppState& state, const Texts& texts) {
  LoadNbt(state.project, state.codes, state.shell, texts);
}

bool OpenProjectCommand(AppState& state, const Texts& texts) {
  UiServices& ui = texts.Ui();
  FileDialogRequest request;
  request.filter = kNbtFileFilter;
  const FileDialogResult chosen = ChooseFileToOpen(ui, request);
  if (!chosen.path) return false;
  const BusyPointer busy(ui);
  state.project.NbtPath = *chosen.path;
  LoadProject(state, texts);
  // The clock file takes the project's bare name: no folder, so it lies in
  // the working directory. A project that did not load names none, so a
  // later Save asks for a name.
  state.clocks.ClkPath = ClockFileNameFor(state.project.NbtPath);
  return true;
}

}  // namespace vendolar
