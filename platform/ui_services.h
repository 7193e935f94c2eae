#pragma once
// Everything modal that the logic asks of the user goes through UiServices:
// message boxes, file dialogs, the beep, the hourglass pointer and pop-up
// menus. The program plugs in the Qt implementation (ui/qt_ui_services.h),
// tests plug in the scripted fake (tests/support/fake_ui.h).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/version.h"

namespace vendolar {

// Title of the program's error boxes.
inline constexpr const char* kDuvantorTitle = "DUVANTOR Domotic systems";

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct FileDialogRequest {
  std::string title;
  // Filter in the "Label (*.ext) |*.ext|Label |*.*" form; matched case-blind.
  std::string filter;
  std::filesystem::path initialDir;
  std::string defaultName;
};

// Result of a file dialog: a chosen path, or none when cancelled.
struct FileDialogResult {
  std::optional<std::filesystem::path> path;
  bool Cancelled() const { return !path; }
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  // defaultButton: 0-based index of the default button among `buttons`.
  virtual MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                           int defaultButton, const std::string& title) = 0;
  MsgResult MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                   MsgIcon icon = MsgIcon::None) {
    return MsgBox(text, buttons, icon, 0, kAppTitle);
  }
  virtual FileDialogResult OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual FileDialogResult SaveFileDialog(const FileDialogRequest& request) = 0;
  virtual void Beep() = 0;
  // The application-wide hourglass pointer.
  virtual void SetBusy(bool busy) = 0;
  // Shows a pop-up menu at the pointer; returns the chosen index or -1.
  virtual int PopupMenu(const std::vector<std::string>& items) = 0;
};

// The file dialogs of the commands: they open in the working directory, and
// the folder of a chosen file becomes the working directory, so the next
// dialog opens there, a clock file named without a folder goes there, and
// the settings keep it at exit. A request's own initialDir is kept.
FileDialogResult ChooseFileToOpen(UiServices& ui, FileDialogRequest request);
FileDialogResult ChooseFileToSave(UiServices& ui, FileDialogRequest request);

// The hourglass pointer for as long as the guard lives, also when the work
// under it ends early or throws.
class BusyPointer {
 public:
  explicit BusyPointer(UiServices& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyPointer() { ui_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  UiServices& ui_;
};

}  // namespace vendolar
