#pragma once
// The function-type lists and function lists of the editing windows, and
// selection by item data. Entries carry their code as item data: a function
// type (or group code) in the type lists, FunctionType * 256 +
// FunctionNumber in the function lists, -1 for "None" and 255 for "New".
#include <cstdint>
#include <optional>

#include "platform/item_list.h"
#include "project/code_tables.h"
#include "project/project.h"
#include "platform/texts.h"

namespace vendolar {

// Context of the clock-line editor's function-type list.
inline constexpr int kClockEditorContext = 69;
// Group codes: every sensor sub-function (21..27) / audio command (32..49).
inline constexpr int kSensorFunctionsGroup = 65;
inline constexpr int kAudioGroup = 66;
// Item data of the "None" and "New" entries.
inline constexpr std::int32_t kNoneItemCode = -1;
inline constexpr std::int32_t kNewItemCode = 255;

// Clears list1 and list2 and fills them (and appends to list3, which is
// not cleared) with the entries of the context. Absent lists are skipped;
// an unknown context adds nothing.
void FillFunctionTypeLists(const CodeTables& codes, const Texts& texts, int context,
                           ItemList* list1, ItemList* list2 = nullptr, ItemList* list3 = nullptr);

// The entry a function list gets besides the functions.
enum class ExtraEntry {
  Nothing,
  None,  // a leading "None" (item data -1)
  New,   // a trailing "New" (item data 255) when the type's list has a free entry
};

// Fills `list` with the functions of `type` (or of the groups 65 and 66)
// that the project defines. detail selects the sub-functions of the groups.
// grid: the list is a grid whose row data carry the codes. Returns true
// after the general scan for a type other than 14.
bool FillFunctionList(const Project& project, const CodeTables& codes, const Texts& texts, ItemList& list,
                      int type, int displayMode, bool tabSeparated, bool grid = false, int detail = 1,
                      ExtraEntry extra = ExtraEntry::Nothing);

// How SelectByItemData matches sensor and audio sub-function types.
enum class SubFunctions {
  Exact,    // as they are
  AsGroup,  // 21..27 as the sensor group 65, 32..49 as the audio group 66
};

// Selects, in index order, every entry whose item data And mask equals
// value (sub-function types mapped to their group first when asked), so the
// last match stays selected; returns its index, or -1 with the selection
// left alone. A value of -1 looks for the mask itself.
int SelectByItemData(ItemList& list, std::int32_t value, std::optional<std::int32_t> mask = std::nullopt,
                     SubFunctions subFunctions = SubFunctions::Exact);

}  // namespace vendolar
