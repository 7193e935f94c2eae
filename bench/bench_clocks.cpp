// The week redraw (dates normalised and every marker placed, no painting)
// of 100 clock lines in the worst case: minute, hour, day, week and month
// repeats mixed, dated decades back, shown in the current week and 520
// weeks ahead. The two figures should stay close: occurrences before the
// shown week are jumped over, not walked.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "clocks/clock_doc.h"
#include "clocks/clock_select.h"
#include "clocks/week_layout.h"
#include "platform/system.h"
#include "project/project.h"

namespace {

using namespace vendolar;

class FixedClock : public Clock {
 public:
  std::chrono::local_seconds Now() const override {
    using namespace std::chrono;
    return local_days{year{2026} / December / 17} + hours{12};
  }
  std::chrono::steady_clock::time_point Monotonic() const override { return {}; }
};

// Line i: units 1 (minutes), 2 (hours), 3 (days), 4 (weeks), 5 (months) in
// turn, every one step apart, dated 1930 to 1949 on days up to the 31st.
void FillWorstCase(ClockDoc& doc) {
  for (std::size_t i = 0; i < kClockLineCount; ++i) {
    ClockLine& l = doc.ClockLines[i];
    l.Minute = static_cast<std::uint8_t>(i % 60);
    l.Hour = static_cast<std::uint8_t>(i % 24);
    l.Day = static_cast<std::uint8_t>(i % 5 == 4 ? 29 + i % 3 : 1 + i % 28);
    l.Month = static_cast<std::uint8_t>(i % 5 == 4 ? 1 : 1 + i % 12);
    l.Year = static_cast<std::uint8_t>(30 + i % 20);
    l.Table = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : (i % 2) * 3);
    l.RepeatUnit = static_cast<std::uint8_t>(1 + i % 5);
    l.RepeatCount = 1;
    l.FunctionType = 1;
    l.Level = 255;
  }
}

void BM_WeekRedraw(benchmark::State& run) {
  auto project = std::make_unique<Project>();
  project->MaxClockLines = 100;
  project->SystemSettings.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
  const FixedClock clock;
  auto doc = std::make_unique<ClockDoc>();
  auto layout = std::make_unique<WeekLayout>();
  InitWeekLayout(*doc, *layout, clock);
  FillWorstCase(*doc);
  layout->WeekOffset = static_cast<int>(run.range(0));
  for (auto _ : run) {
    RedrawWeek(*doc, *layout, *project, clock);
    benchmark::DoNotOptimize(layout->KlokR[198]);
  }
  run.counters["repeat_markers"] = layout->NextRepeatMarker;
}
BENCHMARK(BM_WeekRedraw)->Arg(0)->Arg(520)->Unit(benchmark::kMicrosecond);

// The hit test of a mouse press on the same week: every line's occurrences
// walked without the chart's limits.
void BM_HitTest(benchmark::State& run) {
  auto project = std::make_unique<Project>();
  project->MaxClockLines = 100;
  project->SystemSettings.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
  const FixedClock clock;
  auto doc = std::make_unique<ClockDoc>();
  auto layout = std::make_unique<WeekLayout>();
  InitWeekLayout(*doc, *layout, clock);
  FillWorstCase(*doc);
  layout->WeekOffset = static_cast<int>(run.range(0));
  RedrawWeek(*doc, *layout, *project, clock);
  std::array<int, kMaxClocksAtSpot> tabs{};
  for (auto _ : run) benchmark::DoNotOptimize(CheckCoord(*doc, *layout, *project, clock, 300, 250, tabs));
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(520)->Unit(benchmark::kMicrosecond);

}  // namespace
