#pragma once
// Item lists: the combo boxes, list boxes and grids that the logic fills and
// selects. Entries are appended with a text and an integer item data; the
// selection is by index. Setting the selected index raises the owner's click
// once, as a user's choice does. A freshly filled list has no selection.
//
// The Qt adapters live in ui/qt_item_list.h; tests use an in-memory list
// (tests/support/memory_item_list.h).
#include <cstdint>
#include <string>

namespace vendolar {

class ItemList {
 public:
  virtual ~ItemList() = default;

  // Removes every entry; no entry is selected afterwards.
  virtual void Clear() = 0;
  // Appends an entry at the end (a grid appends a row; Tabs separate its
  // cells). Appending never selects anything.
  virtual void AddItem(const std::string& text, std::int32_t itemData = 0) = 0;
  // Index of the entry appended last, or -1.
  virtual int NewIndex() const = 0;
  virtual int ListCount() const = 0;
  // Item data of entry i; 0 for an index outside the list.
  virtual std::int32_t ItemData(int i) const = 0;
  // Sets the item data of entry i; an index outside the list changes nothing.
  virtual void SetItemData(int i, std::int32_t data) = 0;
  // Text of entry i; empty for an index outside the list.
  virtual std::string ItemText(int i) const = 0;
  // Selected index, or -1.
  virtual int ListIndex() const = 0;
  // Selects entry i and raises the click handler once. -1 removes the
  // selection without a click; any other index outside the list is ignored.
  virtual void SetListIndex(int i) = 0;
};

}  // namespace vendolar
