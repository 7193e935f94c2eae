#pragma once
// The largest project a benchmark works on: system type 0, every key of the
// 99 interfaces and every member of the 125 local moods on a relay, and two
// touch screens (interfaces 1 and 2). Written from the documented layout,
// loaded once per program.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/string_table.h"
#include "platform/texts.h"
#include "project/levels.h"
#include "project/loader.h"
#include "shell/app_state.h"
#include "support/fake_ui.h"
#include "support/nbt_writer.h"

namespace vendolar::bench {

// The project with what its display image needs: its code tables and texts.
struct LargestInstallation {
  AppState state;
  vendolar::testing::FakeUi ui;
  std::unique_ptr<Texts> texts;
};

inline const LargestInstallation& Largest() {
  static const std::unique_ptr<LargestInstallation> installation = [] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vendolar_bench_" + std::to_string(::getpid()) + ".nbt");
    vendolar::testing::NbtFile file(vendolar::testing::NbtVersion67(), 0);
    file.SetI32("SystemSettings", 0, "LanguageOffset", 0);
    for (int i = 1; i <= 99; ++i)
      for (int k = 0; k < 8; ++k) {
        const std::string key = "Inputs[" + std::to_string(k) + "].";
        file.SetU8("Interfaces", i, key + "ShortType", 0x41);
        file.SetU8("Interfaces", i, key + "ShortNumber", static_cast<std::uint8_t>(1 + (i * 8 + k) % 240));
      }
    for (int i = 1; i <= 2; ++i) {
      file.SetText("Interfaces", i, "Name", "Touch screen " + std::to_string(i));
      file.SetU8("Interfaces", i, "Type", 29);
    }
    for (int m = 0; m < 125; ++m)
      for (int k = 0; k < 10; ++k) {
        const std::string member = "Members[" + std::to_string(k) + "].";
        file.SetU8("LocalMoods", m, member + "FunctionType", 1);
        file.SetU8("LocalMoods", m, member + "FunctionNumber", static_cast<std::uint8_t>(1 + (m * 10 + k) % 240));
      }
    file.Save(path);
    auto s = std::make_unique<LargestInstallation>();
    Project& project = s->state.project;
    project.EmptyName.Assign("");
    InitLevelTable(project);
    s->texts = std::make_unique<Texts>(BuiltInStringTable(), project.SystemSettings.LanguageOffset, s->ui);
    project.NbtPath = path;
    LoadNbt(project, s->state.codes, s->state.shell, *s->texts);
    std::filesystem::remove(path);
    return s;
  }();
  return *installation;
}

inline const Project& LargestProject() { return Largest().state.project; }

}  // namespace vendolar::bench
