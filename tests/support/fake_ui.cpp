/*
 * Plays a scripted user for tests: each dialog call records its request, adds an entry to
 * `journal` when one is set, and returns the front of its answer queue, removing it. With an empty
 * queue it falls back to a default. A gtest listener, registered at static initialisation, puts
 * the working directory back after every test.
 */
#include "support/fake_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace vendolar::testing {

namespace {

// A file chosen in a file dialog makes its folder the working directory, as
// in the program, and a test's folder is gone once it ends: every test
// starts in the folder the first one started in.
class WorkingDirectoryPerTest : public ::testing::EmptyTestEventListener {
  // The error code absorbs a failure, so a missing start folder never throws out of the listener.
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::current_path(start_, ec);
  }
  // Captured when the listener is built during static initialisation, so before any test runs.
  std::filesystem::path start_ = std::filesystem::current_path();
};

// gtest's listener list takes ownership of the listener.
[[maybe_unused]] const bool kWorkingDirectoryKept = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new WorkingDirectoryPerTest);
  return true;
}();

}  // namespace

MsgResult FakeUi::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                         int defaultButton, const std::string& title) {
  boxes.push_back({text, buttons, icon, defaultButton, title});
  if (journal) journal->push_back("box:" + text);
  if (!boxAnswers.empty()) {
    MsgResult r = boxAnswers.front();
    boxAnswers.pop_front();
    return r;
  }
  // Unscripted defaults: Ok and OkCancel answer Ok, YesNo answers No, YesNoCancel and RetryCancel
  // answer Cancel, and AbortRetryIgnore answers Abort.
  switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
      return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
      return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
    case MsgButtons::RetryCancel:
      return MsgResult::Cancel;
    case MsgButtons::AbortRetryIgnore:
      return MsgResult::Abort;
  }
  return MsgResult::Ok;
}

FileDialogResult FakeUi::OpenFileDialog(const FileDialogRequest& request) {
  openRequests.push_back(request);
  if (journal) journal->push_back("open-dialog");
  // An empty result stands for a cancelled dialog.
  if (openAnswers.empty()) return {};
  FileDialogResult r = openAnswers.front();
  openAnswers.pop_front();
  return r;
}

FileDialogResult FakeUi::SaveFileDialog(const FileDialogRequest& request) {
  saveRequests.push_back(request);
  if (journal) journal->push_back("save-dialog");
  if (saveAnswers.empty()) return {};
  FileDialogResult r = saveAnswers.front();
  saveAnswers.pop_front();
  return r;
}

int FakeUi::PopupMenu(const std::vector<std::string>& items) {
  popups.push_back(items);
  // -1 means no item was chosen.
  if (popupAnswers.empty()) return -1;
  int r = popupAnswers.front();
  popupAnswers.pop_front();
  return r;
}

}  // namespace vendolar::testing
