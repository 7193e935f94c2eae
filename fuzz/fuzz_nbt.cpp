// Feeds arbitrary bytes to the project loader, as if they were a file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/string_table.h"
#include "platform/ui_services.h"
#include "project/levels.h"
#include "project/loader.h"
#include "shell/app_state.h"
#include "shell/texts.h"

namespace {

// Every box is answered at once; nothing is shown.
class SilentUi : public vendolar::UiServices {
 public:
  using vendolar::UiServices::MsgBox;
  vendolar::MsgResult MsgBox(const std::string&, vendolar::MsgButtons, vendolar::MsgIcon, int,
                             const std::string&) override {
    return vendolar::MsgResult::Ok;
  }
  vendolar::FileDialogResult OpenFileDialog(const vendolar::FileDialogRequest&) override { return {}; }
  vendolar::FileDialogResult SaveFileDialog(const vendolar::FileDialogRequest&) override { return {}; }
  void Beep() override {}
  void SetBusy(bool) override {}
  int PopupMenu(const std::vector<std::string>&) override { return -1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh state per input: limits left by one input never reach the next.
  auto state = std::make_unique<vendolar::AppState>();
  state->project.EmptyName.Assign("");
  vendolar::InitLevelTable(state->project);
  state->project.NbtPath = "fuzz.nbt";
  SilentUi ui;
  const vendolar::Texts texts(vendolar::BuiltInStringTable(), state->project.SystemSettings.LanguageOffset, ui);
  vendolar::LoadNbtBytes(*state, texts, std::span<const std::uint8_t>(data, size));
  return 0;
}
