// Feeds arbitrary bytes to the clock-file reader as if they were a file,
// then redraws the week the way the window does and hit-tests and drags at
// a point. Bytes past the 1,308 of a clock file (which the reader never
// looks at) choose the week shown and the point.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "clocks/clock_file.h"
#include "clocks/clock_select.h"
#include "clocks/week_layout.h"
#include "platform/string_table.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "platform/ui_services.h"
#include "fixed_clock.h"
#include "silent_ui.h"
#include "project/code_tables.h"
#include "project/levels.h"
#include "project/project.h"

namespace {

using vendolar::fuzzing::FixedClock;
using vendolar::fuzzing::SilentUi;

std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t i) { return i < bytes.size() ? bytes[i] : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vendolar;
  const std::span<const std::uint8_t> bytes(data, size);
  // A fresh state per input, copied from one prepared once: limits left by
  // one input never reach the next, and no input pays for building it.
  static const Project& pristine = *[] {
    auto* p = new Project;
    p->EmptyName.Assign("");
    InitLevelTable(*p);
    p->SystemSettings.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
    return p;
  }();
  static Project* const project = new Project;
  *project = pristine;
  static const CodeTables codes;
  ClockDoc doc;
  WeekLayout layout;
  SilentUi ui;
  const FixedClock clock;
  const Texts texts(BuiltInStringTable(), project->SystemSettings.LanguageOffset, ui);

  InitWeekLayout(doc, layout, clock);
  ReadClockBytes(doc, *project, codes, texts, bytes);

  const std::size_t extra = kClockFileBytes;
  layout.WeekOffset = (ByteAt(bytes, extra) << 8) | ByteAt(bytes, extra + 1);
  RedrawWeek(doc, layout, *project, clock);
  const double x = ByteAt(bytes, extra + 2) * 2.2;
  const double y = ByteAt(bytes, extra + 3) * 2.0;
  SpotSelection spot;
  PressAt(doc, layout, spot, *project, clock, 1, x, y);
  DragTo(doc, layout, *project, clock, 1, x + ByteAt(bytes, extra + 4), y + ByteAt(bytes, extra + 5));
  ReleaseAt(doc, layout, spot, *project, clock, x, y);
  for (int i = 0; i < static_cast<int>(kClockLineCount); ++i) {
    (void)RepeatText(doc.ClockLines[static_cast<std::size_t>(i)], codes);
    (void)LookOf(doc, layout.Klok[static_cast<std::size_t>(i)]);
  }
  return 0;
}
