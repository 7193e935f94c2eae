#pragma once
// Scripted user: answers message boxes and file dialogs from queues and
// records everything it was asked.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui_services.h"

namespace vendolar::testing {

struct AskedBox {
  std::string text;
  MsgButtons buttons;
  MsgIcon icon;
  int defaultButton;
  std::string title;
};

class FakeUi : public UiServices {
 public:
  // Answers, in order. An unscripted box answers Ok (or Cancel when it has
  // no Ok button); an unscripted file dialog is cancelled.
  std::deque<MsgResult> boxAnswers;
  std::deque<FileDialogResult> openAnswers;
  std::deque<FileDialogResult> saveAnswers;
  std::deque<int> popupAnswers;

  std::vector<AskedBox> boxes;
  std::vector<FileDialogRequest> openRequests;
  std::vector<FileDialogRequest> saveRequests;
  std::vector<std::vector<std::string>> popups;
  int beeps = 0;
  std::vector<bool> busyCalls;
  // Optional hook run when a box is shown (e.g. to record ordering).
  std::vector<std::string>* journal = nullptr;

  void AnswerOpen(const std::filesystem::path& p) { openAnswers.push_back({p}); }
  void CancelOpen() { openAnswers.push_back({}); }
  void AnswerSave(const std::filesystem::path& p) { saveAnswers.push_back({p}); }
  void CancelSave() { saveAnswers.push_back({}); }

  using UiServices::MsgBox;
  MsgResult MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, int defaultButton,
                   const std::string& title) override;
  FileDialogResult OpenFileDialog(const FileDialogRequest& request) override;
  FileDialogResult SaveFileDialog(const FileDialogRequest& request) override;
  void Beep() override { ++beeps; }
  void SetBusy(bool busy) override { busyCalls.push_back(busy); }
  int PopupMenu(const std::vector<std::string>& items) override;

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes) out.push_back(b.text);
    return out;
  }
};

}  // namespace vendolar::testing
