// Loads a damaged project and then uses it the way the program does once it
// is loaded, whether the load succeeded or not (a failed load leaves what it
// read). Each input picks one use, so that an input costs the load and that
// use: every clock line's function text and the information text the week
// chart shows for it; a window's function-type lists and the function list
// of one type; the module and output texts; one memory table as a send
// builds it, with the warnings and the stop text (over the inputs, every
// table); the touch screens' display image; the clock table.
//
// The project is one of the files of project_bases.h with the input's edits
// written over it, so that most inputs stay loadable and an input is a few
// hundred bytes rather than a whole file.
//
// Layout of an input: an options byte (the lists' column scheme and
// extras, the time-set flag of the clock table), the use (and above it the
// list's context and type, or the table), the base file, the number of
// clock lines that follow (at most 100), those lines (13 bytes each, as in
// a clock file), then edits to the end: a 3-byte offset (little-endian,
// taken modulo the file's size) and a count; a count of 0 ends the file at
// the offset, any other count is followed by that many bytes written from
// the offset on (as far as the input and the file reach).
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "clocks/clock_doc.h"
#include "clocks/clock_select.h"
#include "clocks/week_layout.h"
#include "link/all_transfer.h"
#include "link/central_builders.h"
#include "link/central_tables.h"
#include "link/clock_image.h"
#include "link/display_image.h"
#include "link/variation_pools.h"
#include "platform/item_list.h"
#include "platform/string_table.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/levels.h"
#include "project/loader.h"
#include "project/project.h"
#include "fixed_clock.h"
#include "project_bases.h"
#include "silent_ui.h"
#include "texts/function_texts.h"
#include "texts/pick_lists.h"

namespace {

using vendolar::fuzzing::FixedClock;
using vendolar::fuzzing::SilentUi;

// A list that keeps its entries, as a window's list box does.
class MemoryList : public vendolar::ItemList {
 public:
  void Clear() override {
    entries_.clear();
    selected_ = -1;
  }
  void AddItem(const std::string& text, std::int32_t itemData) override { entries_.push_back({text, itemData}); }
  int NewIndex() const override { return static_cast<int>(entries_.size()) - 1; }
  int ListCount() const override { return static_cast<int>(entries_.size()); }
  std::int32_t ItemData(int i) const override { return Valid(i) ? entries_[static_cast<std::size_t>(i)].data : 0; }
  void SetItemData(int i, std::int32_t data) override {
    if (Valid(i)) entries_[static_cast<std::size_t>(i)].data = data;
  }
  std::string ItemText(int i) const override {
    return Valid(i) ? entries_[static_cast<std::size_t>(i)].text : std::string();
  }
  int ListIndex() const override { return selected_; }
  void SetListIndex(int i) override {
    if (i == -1 || Valid(i)) selected_ = i;
  }

 private:
  struct Entry {
    std::string text;
    std::int32_t data;
  };
  bool Valid(int i) const { return i >= 0 && i < static_cast<int>(entries_.size()); }
  std::vector<Entry> entries_;
  int selected_ = -1;
};

// The contexts of the editing windows' function-type lists.
constexpr int kContexts[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 53, 60, 100, vendolar::kClockEditorContext};

using Use = vendolar::fuzzing::ProjectUse;
using vendolar::fuzzing::kUses;

// Everything an input starts from, built once; the store and the lists are
// reused, the project and the clock lines copied afresh.
struct State {
  SilentUi ui;
  vendolar::Project pristineProject;
  vendolar::Project project;
  vendolar::CodeTables codes;
  vendolar::ProjectSettings settings{"Vendolar", 0, 19200};
  vendolar::ClockDoc pristineDoc;
  vendolar::ClockDoc doc;
  vendolar::CentralTableStore store;
  vendolar::DisplayRoomLists displayLists;
  vendolar::VariationPools pools;
  std::vector<int> listTypes;  // every type a function-type list offers
  std::vector<std::vector<std::uint8_t>> bases = vendolar::fuzzing::ProjectBases();
  std::vector<std::vector<std::uint8_t>> edited = bases;  // each base as an input edits it
  std::vector<std::uint8_t> cut;                           // a file cut short by its edits
  MemoryList list1, list2, list3, functions;
};

State& TheState() {
  static State* state = [] {
    using namespace vendolar;
    auto* s = new State;
    Project& p = s->pristineProject;
    p.EmptyName.Assign("");
    InitLevelTable(p);
    p.NbtPath = "fuzz.nbt";
    p.SystemSettings.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
    const Texts texts(BuiltInStringTable(), p.SystemSettings.LanguageOffset, s->ui);
    SetLanguageTables(s->codes, texts);
    WeekLayout layout;
    InitWeekLayout(s->pristineDoc, layout, FixedClock());
    AllocCentralTables(s->store, kLastTableNumber);

    std::set<int> types{kSensorFunctionsGroup, kAudioGroup};
    for (int context : kContexts) {
      FillFunctionTypeLists(s->codes, texts, context, &s->list1, &s->list2, &s->list3);
      for (const MemoryList* l : {&s->list1, &s->list2, &s->list3})
        for (int i = 0; i < l->ListCount(); ++i) types.insert(l->ItemData(i));
      s->list3.Clear();
    }
    s->listTypes.assign(types.begin(), types.end());
    return s;
  }();
  return *state;
}

// A table as a fresh allocation has it, at the cost of its bytes only.
void ClearTable(vendolar::CentralTable& t) {
  std::fill(t.RawBytes.begin(), t.RawBytes.end(), std::uint8_t{0});
  t.RawCount = 0;
  t.SendCount = 0;
}

// The base file with the edits of the input written over it, in a buffer
// of the file's exact size, so that a read past its end is caught as it
// would be on the input itself. A file the edits leave whole is edited in
// a buffer kept for its base; a cut one is copied to one of its own size.
std::span<const std::uint8_t> EditedFile(State& s, std::size_t base, std::span<const std::uint8_t> edits) {
  std::vector<std::uint8_t>& file = s.edited[base];
  file = s.bases[base];
  std::size_t end = file.size();
  while (edits.size() >= 4 && end > 0) {
    const std::size_t offset = (edits[0] | edits[1] << 8 | edits[2] << 16) % end;
    const std::size_t count = edits[3];
    edits = edits.subspan(4);
    if (count == 0) {
      end = offset;
      continue;
    }
    const std::size_t n = std::min({count, edits.size(), end - offset});
    std::copy_n(edits.begin(), n, file.begin() + static_cast<std::ptrdiff_t>(offset));
    edits = edits.subspan(std::min(count, edits.size()));
  }
  if (end == file.size()) return file;
  s.cut = std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
  return s.cut;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vendolar;
  if (size < 4) return 0;
  State& s = TheState();
  const std::uint8_t options = data[0];
  const std::uint8_t use = data[1];
  const std::size_t lines = std::min<std::size_t>(data[3] % (kClockLineCount + 1), (size - 4) / kClockLineBytes);
  const std::span<const std::uint8_t> lineBytes(data + 4, lines * kClockLineBytes);
  const std::span<const std::uint8_t> file =
      EditedFile(s, data[2] % s.bases.size(), std::span(data + 4 + lineBytes.size(), size - 4 - lineBytes.size()));

  Project& project = s.project;
  project = s.pristineProject;
  ClockDoc& doc = s.doc;
  doc = s.pristineDoc;
  for (std::size_t i = 0; i < lines; ++i)
    doc.ClockLines[i] = GetClockLine(lineBytes.subspan(i * kClockLineBytes).first<kClockLineBytes>());
  const Texts texts(BuiltInStringTable(), project.SystemSettings.LanguageOffset, s.ui);
  LoadNbtBytes(project, s.codes, s.settings, texts, file);
  const FixedClock clock;
  const int displayMode = options & 3;
  const bool tabSeparated = (options & 4) != 0;

  switch (static_cast<Use>(use % kUses)) {
    case Use::InfoTexts:
      // The week chart's information boxes.
      for (int i = 0; i < static_cast<int>(kClockLineCount); ++i) {
        const ClockLine& l = doc.ClockLines[static_cast<std::size_t>(i)];
        (void)GetFunctionText(project, s.codes, texts, l.FunctionType, l.FunctionNumber,
                              kDisplayWithCodeAndNumber, false);
        (void)InfoText(doc, project, s.codes, texts, clock, i);
      }
      break;
    case Use::Lists: {
      // A window's function-type lists, and the function list of one type
      // in the column scheme of the input.
      const int context = kContexts[(use / kUses) % std::size(kContexts)];
      FillFunctionTypeLists(s.codes, texts, context, &s.list1, &s.list2, &s.list3);
      s.list3.Clear();
      const int type = s.listTypes[(use / kUses + options) % s.listTypes.size()];
      const bool grid = (options & 8) != 0;
      const int detail = 1 + ((options >> 4) & 1);
      const auto extra = static_cast<ExtraEntry>(((options >> 5) & 3) % 3);
      FillFunctionList(project, s.codes, texts, s.functions, type, displayMode, tabSeparated, grid, detail, extra);
      break;
    }
    case Use::ModuleTexts:
      for (int i = 0; i <= project.MaxInterfaces; ++i)
        (void)GetModuleText(project, s.codes, 21 + (i + options) % 4, i, displayMode, tabSeparated);
      for (int i = 0; i < project.MaxOutputModules; ++i)
        (void)GetModuleText(project, s.codes, 2 + (i & 1), i, displayMode, tabSeparated);
      for (int i = 1; i <= std::max(project.MaxRelays, project.MaxDimmers); ++i)
        (void)GetOutputText(project, s.codes, 1 + (i & 1), i, displayMode, tabSeparated);
      break;
    case Use::OneTable: {
      // One memory table as a send builds it, and what the user would be
      // told of it: the pools that ran out, a table that did not fit.
      const int table = kCentralTableNumbers[(use / kUses) % std::size(kCentralTableNumbers)];
      ClearTable(s.store.CentralTables[static_cast<std::size_t>(table)]);
      AllTransferBuild build;
      build.tablesBuilt = true;
      if (!BuildCentralTable(project, s.store, s.pools, table, ".")) build.tables.tablesNotWritten.push_back(table);
      TrimTables(s.store, table, table);
      if (table == 13) build.tables.switchKeysLeftOut = s.pools.SWLeftOut;
      if (table == 14) build.tables.moodMembersLeftOut = s.pools.LMLeftOut;
      (void)CentralBuildWarnings(build.tables);
      (void)AllTransferBuildStopText(texts, build);
      break;
    }
    case Use::DisplayImage: {
      // The build before a send of the images.
      vendolar::ClearDisplayImage(s.store);
      const DisplaySource src{project, s.codes, texts};
      const AllTransferChoice images{false, true, {1}};
      const AllTransferBuild build = PrepareAllTransfer(src, s.store, s.pools, ".", s.displayLists, images);
      (void)AllTransferBuildStopText(texts, build);
      break;
    }
    case Use::ClockTable:
      ClearTable(s.store.CentralTables[static_cast<std::size_t>(kClockTableNumber)]);
      BuildClockImage(s.store, kClockTableNumber, doc, project, clock, (options & 0x80) != 0);
      TrimTables(s.store, kClockTableNumber, kClockTableNumber);
      break;
  }
  return 0;
}
