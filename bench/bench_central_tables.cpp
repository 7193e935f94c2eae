// Building every central memory table (all but the clock table) of the
// largest project: system type 0, every field of the file filled, and every
// key of the 99 interfaces and every member of the 125 local moods on a
// relay, so both list pools fill up and run out.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "link/central_builders.h"
#include "link/central_tables.h"
#include "platform/string_table.h"
#include "platform/texts.h"
#include "project/levels.h"
#include "project/loader.h"
#include "shell/app_state.h"
#include "support/fake_ui.h"
#include "support/nbt_writer.h"
#include "largest_project.h"

namespace {

using namespace vendolar;
using bench::LargestProject;


// One send's worth of work: allocate the store, build, trim.
void BM_AllocBuildTrimAllCentralTables(benchmark::State& run) {
  const Project& project = LargestProject();
  if (project.MaxInterfaces != 99) {
    run.SkipWithError("the project did not load");
    return;
  }
  auto store = std::make_unique<CentralTableStore>();
  VariationPools pools;
  CentralBuildReport report;
  for (auto _ : run) {
    AllocCentralTables(*store, kLastTableNumber);
    report = BuildCentralTables(project, *store, pools, ".");
    TrimTables(*store, 0, kLastTableNumber);
    benchmark::DoNotOptimize(store->TotalSendBytes);
  }
  if (!report.tablesNotWritten.empty() || report.switchKeysLeftOut != 1 || report.moodMembersLeftOut != 251)
    run.SkipWithError("the pools did not fill as meant");
  run.counters["sendBytes"] = store->TotalSendBytes;
}
BENCHMARK(BM_AllocBuildTrimAllCentralTables)->Unit(benchmark::kMicrosecond);

// The builds alone, into a store allocated once.
void BM_BuildAllCentralTables(benchmark::State& run) {
  const Project& project = LargestProject();
  auto store = std::make_unique<CentralTableStore>();
  AllocCentralTables(*store, kLastTableNumber);
  VariationPools pools;
  for (auto _ : run) benchmark::DoNotOptimize(BuildCentralTables(project, *store, pools, "."));
}
BENCHMARK(BM_BuildAllCentralTables)->Unit(benchmark::kMicrosecond);

}  // namespace
