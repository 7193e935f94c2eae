// Developer tool: loads a project file and prints every central memory table
// built from it (all but the clock table): its number, nominal length,
// trimmed length and the trimmed bytes in hexadecimal, sixteen to a line.
//
//   print_central_tables PROJECT.nbt [--comma]
//
// --comma builds the lux texts with a comma as the decimal separator.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "link/central_builders.h"
#include "link/central_tables.h"
#include "platform/string_table.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/loader.h"
#include "project/project.h"
#include "support/fake_ui.h"

int main(int argc, char** argv) {
  using namespace vendolar;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROJECT.nbt [--comma]\n", argv[0]);
    return 2;
  }
  const std::string_view separator = argc > 2 && std::string_view(argv[2]) == "--comma" ? "," : ".";

  auto project = std::make_unique<Project>();
  project->EmptyName.Assign("");
  InitLevelTable(*project);
  CodeTables codes;
  ProjectSettings settings{"Vendolar", 0, 19200};
  testing::FakeUi ui;
  const Texts texts(BuiltInStringTable(), project->SystemSettings.LanguageOffset, ui);
  SetLanguageTables(codes, texts);
  project->NbtPath = argv[1];
  LoadNbt(*project, codes, settings, texts);
  for (const testing::AskedBox& box : ui.boxes) std::fprintf(stderr, "message: %s\n", box.text.c_str());
  if (project->NbtPath.empty()) {
    std::fprintf(stderr, "%s: not loaded\n", argv[1]);
    return 1;
  }

  auto store = std::make_unique<CentralTableStore>();
  AllocCentralTables(*store, kLastTableNumber);
  VariationPools pools;
  const CentralBuildReport report = BuildCentralTables(*project, *store, pools, separator);
  std::printf("system type %d, %d interfaces\n", project->SystemType, project->MaxInterfaces);
  for (int t = 0; t <= kLastTableNumber; ++t) {
    if (t == kClockTableNumber) continue;
    CentralTable& table = store->CentralTables[static_cast<std::size_t>(t)];
    const int nominal = table.RawCount;
    TrimTable(table);
    std::printf("\ntable %d  nominal %d  trimmed %d\n", t, nominal, table.SendCount);
    for (int i = 0; i < table.SendCount; ++i) {
      if (i % 16 == 0) std::printf("%5d:", i);
      std::printf(" %02X", table.SendBytes[static_cast<std::size_t>(i)]);
      if (i % 16 == 15 || i + 1 == table.SendCount) std::printf("\n");
    }
  }
  for (const std::string& warning : CentralBuildWarnings(report)) std::printf("\nwarning: %s\n", warning.c_str());
  for (int t : report.tablesNotWritten) std::printf("\ntable %d not written whole\n", t);
  return 0;
}
