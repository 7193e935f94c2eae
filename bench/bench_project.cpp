// Loading the largest project file: system type 0, 163,248 bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/string_table.h"
#include "project/levels.h"
#include "project/loader.h"
#include "shell/app_state.h"
#include "platform/texts.h"
#include "support/fake_ui.h"
#include "support/nbt_writer.h"

namespace {

// Writes one project file to a temp path, then times repeated LoadNbt calls on a single AppState,
// with the fake UI standing in for message boxes.
void BM_LoadFullTypeZeroProject(benchmark::State& run) {
  using namespace vendolar;
  // The process id in the name keeps benchmark programs running at the same time from sharing one
  // temp file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("vendolar_bench_" + std::to_string(::getpid()) + ".nbt");
  testing::NbtFile file(testing::NbtVersion67(), 0);
  file.SetI32("SystemSettings", 0, "LanguageOffset", 0);
  file.Save(path);

  auto state = std::make_unique<AppState>();
  state->project.EmptyName.Assign("");
  InitLevelTable(state->project);
  testing::FakeUi ui;
  const Texts texts(BuiltInStringTable(), state->project.SystemSettings.LanguageOffset, ui);
  for (auto _ : run) {
    // NbtPath is set again before every load because the check after the loop treats a changed
    // path as a failed load.
    state->project.NbtPath = path;
    LoadNbt(state->project, state->codes, state->shell, texts);
    // Reading one output through DoNotOptimize keeps the load from being dropped as unused work.
    benchmark::DoNotOptimize(state->project.Outputs[250]);
  }
  // A failed load marks the run as errored, which makes bench_main exit with status 1.
  if (state->project.NbtPath != path || !ui.boxes.empty()) run.SkipWithError("the file did not load cleanly");
  // Throughput counts the whole file once per iteration.
  run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) *
                        static_cast<std::int64_t>(file.bytes().size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFullTypeZeroProject)->Unit(benchmark::kMicrosecond);

}  // namespace
