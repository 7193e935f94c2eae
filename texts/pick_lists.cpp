/*
 * Fills the pick lists of function types and of functions. FillFunctionTypeLists adds the entries
 * of the first row of a fixed context table that names the given context; each entry's text comes
 * from the texts or the code tables and its item data is the entry's value. FillFunctionList lists
 * the functions of one type with item data type*256+number, plus an optional leading entry and a
 * trailing "new" entry. SelectByItemData then selects an entry through that same item data.
 */
#include "texts/pick_lists.h"

#include <string>
#include <vector>

#include "platform/text_ids.h"
#include "project/function_types.h"
#include "project/list_entries.h"
#include "texts/function_texts.h"

namespace vendolar {

namespace {

// Entries of the function-type lists.
enum class EntryKind { Relays, Dimmers, Type, OutputKind };
// value becomes the item data of the entry; R and D give 1 and 2, with the relay and dimmer
// captions as their texts.
struct TypeEntry {
  EntryKind kind;
  int value;
};
constexpr TypeEntry R{EntryKind::Relays, 1};
constexpr TypeEntry D{EntryKind::Dimmers, 2};
constexpr TypeEntry T(int k) { return {EntryKind::Type, k}; }
constexpr TypeEntry K(int k) { return {EntryKind::OutputKind, k}; }

using Entries = std::vector<TypeEntry>;

// One row may serve several contexts; for example 11, 5 and 12 share the same three lists.
struct ContextRow {
  std::vector<int> contexts;
  Entries list1, list2, list3;
};

// The table is built on the first call and reused afterwards. An empty list in a row adds nothing
// to that list.
const std::vector<ContextRow>& ContextTable() {
  static const Entries standardKinds{K(0), K(1), K(2), K(6), K(7)};
  static const Entries ifThenElse{T(0), R,     D,     T(5),  T(6),  T(55), T(7), T(8),
                                  T(9), T(10), T(15), T(66), T(65), T(4),  T(3)};
  static const std::vector<ContextRow> table{
      {{15}, {}, {}, {K(0), K(8), K(2), K(1), K(7)}},
      {{11, 5, 12}, {R, D, T(8), T(15), T(4), T(3)}, {}, standardKinds},
      {{7}, {R, D, T(8), T(15), T(66), T(65)}, {R}, {}},
      {{6}, {R, T(103)}, {R, T(103)}, standardKinds},
      {{4}, ifThenElse, ifThenElse, {}},
      {{3}, {R, D, T(5), T(8), T(9), T(10), T(15), T(60)}, {R, D, T(5), T(55), T(8), T(9), T(15)}, {}},
      {{8, 9},
       {R, D, T(5), T(6), T(55), T(7), T(8), T(9), T(10), T(54), T(51), T(66), T(65), T(15), T(14), T(4),
        T(3), T(53)},
       {},
       standardKinds},
      {{10},
       {T(5), T(55), T(8), T(9), T(54), T(51), T(66), T(65), T(15), T(14), T(4), T(3), T(53)},
       {},
       standardKinds},
      {{60}, {R, D, T(8), T(10), T(15), T(14), T(65), T(28)}, {}, {}},
      {{100},
       {T(0), T(1), T(2), T(5), T(6), T(7), T(8), T(9), T(10), T(11), T(12), T(66), T(65), T(14), T(54), T(4),
        T(3), T(53)},
       {T(0), T(1), T(2), T(5), T(6), T(7), T(8), T(9), T(10), T(66), T(65), T(14), T(54), T(4), T(3), T(53),
        T(16)},
       {}},
      {{53}, {T(0), T(1), T(8), T(9), T(10), T(3)}, {}, {}},
      {{kClockEditorContext},
       {R, D, T(5), T(8), T(9), T(10), T(54), T(51), T(52), T(66), T(65), T(15), T(14), T(4), T(3), T(53)},
       {},
       {}},
  };
  return table;
}

// Entries whose text is missing are skipped, so a list position need not match the entry's
// position in the table; the item data still carries the value.
void AddEntries(const CodeTables& codes, const Texts& texts, ItemList* list, const Entries& entries) {
  if (!list) return;
  for (const TypeEntry& e : entries) {
    std::optional<std::string> text;
    switch (e.kind) {
      case EntryKind::Relays:
        text = texts.LoadText(kTextRelays);
        break;
      case EntryKind::Dimmers:
        text = texts.LoadText(kTextDimmers);
        break;
      case EntryKind::Type:
        text = codes.FunctionTypeNameAt(e.value);
        break;
      case EntryKind::OutputKind:
        text = codes.OutputKindNameAt(e.value);
        break;
    }
    if (!text) continue;
    list->AddItem(*text);
    list->SetItemData(list->NewIndex(), e.value);
  }
}

// Audio commands per zone and sensor functions per sensor, in list order,
// with the largest detail value that still admits them.
struct SubFunction {
  int type;
  int maxDetail;
};
constexpr SubFunction kAudioCommands[] = {{34, 1}, {36, 2}, {37, 2}, {38, 2}, {39, 2}, {40, 2},
                                          {41, 2}, {42, 2}, {32, 1}, {33, 1}, {44, 1}, {45, 1},
                                          {46, 1}, {47, 1}, {48, 1}, {49, 1}, {43, 1}, {35, 1}};
constexpr SubFunction kSensorFunctions[] = {{21, 1}, {22, 1}, {23, 1}, {26, 2}, {25, 2}, {24, 2}};
// Compared with the low three bits of a sensor's Kind.
constexpr int kTemperatureSensor = 1;
// Not a function type: the list of the interfaces with a display (types 5
// and 26).
constexpr int kLcdInterfaceList = 68;

}  // namespace

void FillFunctionTypeLists(const CodeTables& codes, const Texts& texts, int context, ItemList* list1,
                           ItemList* list2, ItemList* list3) {
  // Only the first two lists are cleared here; entries for list3 are appended to whatever it
  // already holds. A context with no row leaves the first two lists empty.
  if (list1) list1->Clear();
  if (list2) list2->Clear();
  for (const ContextRow& row : ContextTable()) {
    bool match = false;
    for (int c : row.contexts) match = match || c == context;
    if (!match) continue;
    AddEntries(codes, texts, list1, row.list1);
    AddEntries(codes, texts, list2, row.list2);
    AddEntries(codes, texts, list3, row.list3);
    // Only the first row that names the context is used.
    return;
  }
}

bool FillFunctionList(const Project& p, const CodeTables& codes, const Texts& texts, ItemList& list, int type,
                      int mode, bool tabs, bool grid, int detail, ExtraEntry extra) {
  list.Clear();

  // Item data of the entry just added.
  auto addWithData = [&](const std::string& text, std::int32_t code) {
    list.AddItem(text);
    list.SetItemData(list.NewIndex(), code);
  };
  // A function entry: a grid keeps the code as the data of its last row.
  auto addFunction = [&](const std::string& text, std::int32_t code) {
    list.AddItem(text);
    list.SetItemData(grid ? list.ListCount() - 1 : list.NewIndex(), code);
  };
  auto functionText = [&](int t, long n) { return GetFunctionText(p, codes, texts, t, n, mode, tabs); };

  // This entry, when added, comes first, ahead of every function.
  if (extra == ExtraEntry::None) addWithData(texts.LoadText(kTextNone), kNoneItemCode);

  bool generalScan = false;
  const long interfaceEnd = LastInterface(p);
  // Lists interfaces 1 through LastInterface that have a name and whose type the predicate admits,
  // shown with the interface text of group 22 and coded type*256+interface number.
  auto scanInterfaces = [&](auto admitted) {
    for (long k = 1; k <= interfaceEnd; ++k) {
      const InterfaceRec& in = p.Interfaces[static_cast<std::size_t>(k)];
      if (in.Name != p.EmptyName && admitted(in.Type))
        addFunction(GetModuleText(p, codes, 22, k, mode, tabs), type * 256 + static_cast<std::int32_t>(k));
    }
  };

  switch (type) {
    case kTypeRelay:
      for (long n = 1; n <= p.MaxRelays; ++n)
        if (GetRelayName(p, n) != p.EmptyName)
          addFunction(functionText(kTypeRelay, n), kTypeRelay * 256 + static_cast<std::int32_t>(n));
      break;
    case kTypeDimmer:
      for (long n = 1; n <= p.MaxDimmers; ++n)
        if (GetDimmerName(p, n) != p.EmptyName)
          addFunction(functionText(kTypeDimmer, n), kTypeDimmer * 256 + static_cast<std::int32_t>(n));
      break;
    case kAudioGroup: {
      // The zone count is capped at the size of the zone array so that the index stays in range.
      // Zones are numbered from 1: zone index 0 with command 34 gets the code 34*256+1 = 8705.
      const long zones = std::min<long>(p.MaxAudioZones, static_cast<long>(kAudioZoneCount));
      for (long z = 0; z < zones; ++z) {
        if (p.AudioZones[static_cast<std::size_t>(z)].Name == p.EmptyName) continue;
        for (const SubFunction& f : kAudioCommands)
          if (detail <= f.maxDetail) addWithData(functionText(f.type, z + 1), f.type * 256 + static_cast<std::int32_t>(z + 1));
      }
      break;
    }
    case kSensorFunctionsGroup: {
      const long sensors = std::min<long>(p.MaxSensors, static_cast<long>(kSensorCount));
      for (long s = 0; s < sensors; ++s) {
        const SensorRec& sensor = p.Sensors[static_cast<std::size_t>(s)];
        // A sensor without a name, or with both Data[2] and Data[3] zero, offers no functions.
        if (sensor.Name == p.EmptyName || (sensor.Data[2] == 0 && sensor.Data[3] == 0)) continue;
        for (const SubFunction& f : kSensorFunctions) {
          if (detail > f.maxDetail) continue;
          // Frost protection is offered only for temperature sensors.
          if (f.type == kTypeFrostProtection && (sensor.Kind & 7) != kTemperatureSensor) continue;
          addWithData(functionText(f.type, s + 1), f.type * 256 + static_cast<std::int32_t>(s + 1));
        }
      }
      break;
    }
    case kTypeLcd:
      // The codes follow the fixed numbers 3, 1 and 2, not the display order of menu, up and down.
      addWithData(texts.LoadText(kTextLcdMenu), kTypeLcd * 256 + 3);
      addWithData(texts.LoadText(kTextLcdUp), kTypeLcd * 256 + 1);
      addWithData(texts.LoadText(kTextLcdDown), kTypeLcd * 256 + 2);
      break;
    case kLcdInterfaceList:
      scanInterfaces([](int t) { return t == 5 || t == 26; });
      break;
    case kTypeBuzzer:
      scanInterfaces([](int t) { return (t >= 2 && t <= 8) || t == 16 || t == 26; });
      break;
    case kTypeButtonSimulation:
      scanInterfaces([](int t) { return (t >= 2 && t <= 10) || (t >= 16 && t <= 20); });
      break;
    case kTypeNone:
      break;
    default:
      generalScan = true;
      // Every type without its own case scans numbers 0-254 and lists each number whose function
      // has a name.
      for (long n = 0; n <= 254; ++n)
        if (IsFunctionDefined(p, codes, texts, type, n)) addFunction(functionText(type, n), type * 256 + static_cast<std::int32_t>(n));
  }

  // The "new" entry appears only when FindFreeItem finds a free number; WhenFull::Quiet is passed
  // to that search.
  if (extra == ExtraEntry::New && FindFreeItem(p, codes, texts, type, WhenFull::Quiet) != -1)
    addWithData(texts.LoadText(kTextNew), kNewItemCode);

  // True only when the general scan ran for a type other than the clock function.
  return generalScan && type != kTypeClockFunction;
}

int SelectByItemData(ItemList& list, std::int32_t value, std::optional<std::int32_t> mask,
                     SubFunctions subFunctions) {
  // Without a mask every bit is compared, so the item data must equal the value exactly.
  const std::int32_t m = mask.value_or(-1);
  std::int32_t sought = value;
  // As a group, any sensor-function or audio-command code is looked for as its group code instead.
  if (subFunctions == SubFunctions::AsGroup) {
    if (IsSensorFunction(sought))
      sought = kSensorFunctionsGroup;
    else if (IsAudioCommand(sought))
      sought = kAudioGroup;
  }
  // A value of -1 looks for items whose data has all the mask's bits set.
  if (sought == -1) sought = m;
  int result = -1;
  // The count is read on every turn: a click handler may change the list.
  for (int i = 0; i < list.ListCount(); ++i) {
    // Every matching item is selected in turn, so the last match ends up selected and is returned;
    // -1 means no match.
    if ((list.ItemData(i) & m) == sought) {
      list.SetListIndex(i);
      result = i;
    }
  }
  return result;
}

}  // namespace vendolar
