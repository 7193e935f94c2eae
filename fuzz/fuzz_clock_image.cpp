// Feeds arbitrary bytes as the received clock table: they are read into
// the clock lines, and the lines are built into the table again, with
// "now" taken from the input. Whatever arrived, the build must end, link
// every used line of clock tables 0..4 into its own list once, latest
// first, and leave the lines beyond those in use alone.
// Layout of an input: flags (bits 0-1 the lines in use: 100, 50, 0 or
// 5; bit 2 the time bytes), four bytes of minutes that place "now" within
// the two-digit years, then the received bytes. "Now" lies in 1991 or
// later: the longest step (255 months) back from it stays within the
// years a two-digit year names (1969 to 2068).
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "clocks/clock_dates.h"
#include "clocks/clock_doc.h"
#include "link/central_tables.h"
#include "link/clock_image.h"
#include "platform/system.h"
#include "project/levels.h"
#include "project/project.h"

namespace {

using namespace std::chrono;

class FixedClock : public vendolar::Clock {
 public:
  explicit FixedClock(local_seconds now) : now_(now) {}
  local_seconds Now() const override { return now_; }
  steady_clock::time_point Monotonic() const override { return {}; }

 private:
  local_seconds now_;
};

void Check(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "fuzz_clock_image.cpp:%d: check failed\n", line);
  std::abort();
}

// The date the list order is taken from.
local_seconds DateOf(const vendolar::ClockLine& line, local_seconds now) {
  const auto d = vendolar::LineDateTime(line);
  return d ? local_seconds{*d} : now;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  constexpr int kLines[4] = {100, 50, 0, 5};
  const int n = kLines[data[0] & 0x03];
  const bool setTime = (data[0] & 0x04) != 0;
  const std::uint32_t offset = data[1] | data[2] << 8 | data[3] << 16 | static_cast<std::uint32_t>(data[4]) << 24;
  const local_seconds first = local_days{year{1991} / 1 / 1};
  const auto span = local_days{year{2069} / 1 / 1} - local_days{year{1991} / 1 / 1};
  const auto spanMinutes = static_cast<std::uint32_t>(duration_cast<minutes>(span).count());
  const local_seconds now = first + minutes{offset % spanMinutes} + seconds{data[4] % 60};
  const FixedClock clock(now);

  // The project and the store are made once: the image is read and built
  // with the project's limit only, and an input clears what the one before
  // it left in the table.
  static vendolar::Project* const project = [] {
    auto* p = new vendolar::Project;
    vendolar::InitLevelTable(*p);
    return p;
  }();
  project->MaxClockLines = static_cast<std::int16_t>(n);
  static vendolar::CentralTableStore* const store = [] {
    auto* s = new vendolar::CentralTableStore;
    vendolar::AllocCentralTables(*s, vendolar::kLastTableNumber);
    return s;
  }();
  static std::size_t lastGot = 0;
  vendolar::CentralTable& table = store->CentralTables[vendolar::kClockTableNumber];
  const std::size_t got = std::min(size - 5, table.RecvBytes.size());
  std::copy(data + 5, data + 5 + got, table.RecvBytes.begin());
  if (lastGot > got) std::fill(table.RecvBytes.begin() + static_cast<std::ptrdiff_t>(got),
                               table.RecvBytes.begin() + static_cast<std::ptrdiff_t>(lastGot), std::uint8_t{0});
  lastGot = got;
  std::fill_n(table.RawBytes.begin(), vendolar::ClockImageLength(vendolar::kClockLineCount) + 64, std::uint8_t{0});
  table.RawCount = 0;
  table.SendCount = 0;

  auto doc = std::make_unique<vendolar::ClockDoc>();
  for (std::size_t i = 0; i < vendolar::kClockLineCount; ++i) doc->ClockLines[i].Minute = static_cast<std::uint8_t>(i);
  const auto before = doc->ClockLines;
  Check(vendolar::ParseClockImage(*store, vendolar::kClockTableNumber, *doc, *project));
  Check(vendolar::BuildClockImage(*store, vendolar::kClockTableNumber, *doc, *project, clock, setTime));
  Check(table.RawCount == static_cast<std::int16_t>(vendolar::ClockImageLength(n)));
  for (std::size_t i = static_cast<std::size_t>(n); i < vendolar::kClockLineCount; ++i)
    Check(doc->ClockLines[i] == before[i]);

  // Every list: used lines of its own table, latest first, each line once.
  const auto& lines = doc->ClockLines;
  const std::uint8_t* image = table.RawBytes.data();
  std::array<int, vendolar::kClockLineCount> seen{};
  for (int t = 0; t < vendolar::kClockTableCount; ++t) {
    std::uint8_t k = image[13 * n + t];
    if (t < n) Check(lines[static_cast<std::size_t>(t)].TableHead == k);
    const vendolar::ClockLine* previous = nullptr;
    while (k != vendolar::kEndOfList) {
      Check(k < n && seen[k]++ == 0);
      const vendolar::ClockLine& line = lines[k];
      Check(!line.IsFree() && line.Table == t);
      if (previous) Check(DateOf(*previous, now) >= DateOf(line, now));
      previous = &line;
      k = image[12 * n + k];
      Check(k == line.NextInTable);
    }
  }
  for (int i = 0; i < n; ++i) {
    const vendolar::ClockLine& line = lines[static_cast<std::size_t>(i)];
    const bool listed = !line.IsFree() && line.Table < vendolar::kClockTableCount;
    Check(seen[static_cast<std::size_t>(i)] == (listed ? 1 : 0));
    if (!listed) Check(line.NextInTable == vendolar::kNotInList);
    // A line that repeats by days, weeks or months ends at an occurrence
    // not after now (one repeating by minutes or hours keeps its own time
    // of day, which may lie after now on the date it ends with).
    const auto step = vendolar::UnitStep(line.RepeatUnit, line.RepeatCount);
    const bool byDays = line.RepeatUnit >= vendolar::kRepeatDays;
    if (listed && byDays && line.Table != 1 && line.Table != 2 && step && !step->IsZero()) {
      if (const auto d = vendolar::LineDateTime(line)) Check(local_seconds{*d} <= now);
    }
  }
  return 0;
}
