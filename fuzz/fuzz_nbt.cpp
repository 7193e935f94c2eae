// Feeds arbitrary bytes to the project loader, as if they were a file.
//
// Every input starts from the state the program has when it loads a file:
// level table, empty name and code tables filled, prepared once and copied
// for each input, so limits or names left by one input never reach the next.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/string_table.h"
#include "platform/texts.h"
#include "platform/ui_services.h"
#include "silent_ui.h"
#include "project/code_tables.h"
#include "project/levels.h"
#include "project/loader.h"

namespace {

using vendolar::fuzzing::SilentUi;

struct Pristine {
  vendolar::Project project;
  vendolar::CodeTables codes;
  vendolar::ProjectSettings settings;
};

const Pristine& PristineState() {
  static const Pristine* pristine = [] {
    auto* p = new Pristine;
    p->project.EmptyName.Assign("");
    vendolar::InitLevelTable(p->project);
    p->project.NbtPath = "fuzz.nbt";
    static SilentUi ui;
    const vendolar::Texts texts(vendolar::BuiltInStringTable(), p->project.SystemSettings.LanguageOffset, ui);
    vendolar::SetLanguageTables(p->codes, texts);
    return p;
  }();
  return *pristine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Pristine& pristine = PristineState();
  static auto project = std::make_unique<vendolar::Project>();
  *project = pristine.project;
  SilentUi ui;
  const vendolar::Texts texts(vendolar::BuiltInStringTable(), project->SystemSettings.LanguageOffset, ui);
  vendolar::LoadNbtBytes(*project, pristine.codes, pristine.settings, texts,
                         std::span<const std::uint8_t>(data, size));
  return 0;
}
