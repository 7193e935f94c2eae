#pragma once
// Item lists: the combo boxes, list boxes and grids that the logic fills and
// selects. Entries are appended with a text and an integer item data; the
// selection is by index. Setting the selected index raises the owner's click
// once, as a user's choice does. A freshly filled list has no selection.
//
// The Qt adapters live in ui/qt_item_list.h; MemoryItemList below is the
// in-memory list that logic and tests use.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// An item list in memory, with a click handler like a window's.
class MemoryItemList : public ItemList {
 public:
  struct Entry {
    std::string text;
    std::int32_t data = 0;
  };

  std::function<void()> onClick;

  void Clear() override {
    entries_.clear();
    newIndex_ = -1;
    listIndex_ = -1;
  }
  void AddItem(const std::string& text, std::int32_t itemData = 0) override {
    entries_.push_back({text, itemData});
    newIndex_ = static_cast<int>(entries_.size()) - 1;
  }
  int NewIndex() const override { return newIndex_; }
  int ListCount() const override { return static_cast<int>(entries_.size()); }
  std::int32_t ItemData(int i) const override { return Valid(i) ? entries_[Index(i)].data : 0; }
  void SetItemData(int i, std::int32_t data) override {
    if (Valid(i)) entries_[Index(i)].data = data;
  }
  std::string ItemText(int i) const override { return Valid(i) ? entries_[Index(i)].text : std::string(); }
  int ListIndex() const override { return listIndex_; }
  void SetListIndex(int i) override {
    if (i == -1) {
      listIndex_ = -1;
      return;
    }
    if (!Valid(i)) return;
    listIndex_ = i;
    ++clicks_;
    if (onClick) onClick();
  }

  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.text);
    return out;
  }
  std::vector<std::int32_t> Data() const {
    std::vector<std::int32_t> out;
    for (const auto& e : entries_) out.push_back(e.data);
    return out;
  }
  // Number of click events raised so far.
  int Clicks() const { return clicks_; }

 private:
  bool Valid(int i) const { return i >= 0 && i < static_cast<int>(entries_.size()); }
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

  std::vector<Entry> entries_;
  int newIndex_ = -1;
  int listIndex_ = -1;
  int clicks_ = 0;
};

}  // namespace vendolar
