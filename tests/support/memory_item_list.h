/*
 * Keeps list entries in a vector in place of a window list control, for the list-filling tests.
 * AddItem appends a row and records its index. SetListIndex selects a row and raises the click
 * handler. The extra accessors let tests read back the texts, the data and the click count.
 */
#pragma once
// An item list in memory for the tests of the list filling.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/item_list.h"

namespace vendolar {

// An item list in memory, with a click handler like a window's.
class MemoryItemList : public ItemList {
 public:
  // One row: the text shown and the integer stored with it.
  struct Entry {
    std::string text;
    std::int32_t data = 0;
  };

  // Runs on each selection of a valid index, even when that index is already selected. If it is
  // left empty, no call is made.
  std::function<void()> onClick;

  // Clears the rows and both indexes but keeps the click count.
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
  // Out-of-range indexes read as 0 or empty text, and writes to them are ignored instead of
  // throwing.
  std::int32_t ItemData(int i) const override { return Valid(i) ? entries_[Index(i)].data : 0; }
  void SetItemData(int i, std::int32_t data) override {
    if (Valid(i)) entries_[Index(i)].data = data;
  }
  std::string ItemText(int i) const override { return Valid(i) ? entries_[Index(i)].text : std::string(); }
  int ListIndex() const override { return listIndex_; }
  // Passing -1 deselects without counting a click. Any other invalid index is ignored and leaves
  // the selection unchanged.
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
