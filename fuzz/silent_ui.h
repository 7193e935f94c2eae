#pragma once
// The user of a fuzz run: every box is answered at once, nothing is shown.
#include <string>
#include <vector>

#include "platform/ui_services.h"

namespace vendolar::fuzzing {

class SilentUi : public UiServices {
 public:
  using UiServices::MsgBox;
  MsgResult MsgBox(const std::string&, MsgButtons, MsgIcon, int, const std::string&) override { return MsgResult::Ok; }
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  void Beep() override {}
  void SetBusy(bool) override {}
  int PopupMenu(const std::vector<std::string>&) override { return -1; }
};

}  // namespace vendolar::fuzzing
