/*
 * Wraps the UiServices file dialogs so they start in the working directory when the request names
 * none, and afterwards move the working directory to the chosen file's folder.
 */
#include "platform/ui_services.h"

#include "platform/system.h"

namespace vendolar {

namespace {

enum class Dialog { Open, Save };

FileDialogResult Choose(UiServices& ui, FileDialogRequest request, Dialog kind) {
  if (request.initialDir.empty()) request.initialDir = CurrentDirectory();
  FileDialogResult chosen = kind == Dialog::Open ? ui.OpenFileDialog(request) : ui.SaveFileDialog(request);
  // A cancelled dialog or an empty path leaves the directory unchanged and is returned as is.
  if (chosen.path && !chosen.path->empty()) {
    const std::filesystem::path folder = chosen.path->parent_path();
    // A folder that cannot be entered leaves the working directory as it is.
    if (!folder.empty()) ChangeDirectory(folder);
  }
  return chosen;
}

}  // namespace

FileDialogResult ChooseFileToOpen(UiServices& ui, FileDialogRequest request) {
  return Choose(ui, std::move(request), Dialog::Open);
}

FileDialogResult ChooseFileToSave(UiServices& ui, FileDialogRequest request) {
  return Choose(ui, std::move(request), Dialog::Save);
}

}  // namespace vendolar
