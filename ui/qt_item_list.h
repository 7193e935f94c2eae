#pragma once
// Item lists over Qt widgets. Each adapter keeps Qt from selecting or
// signalling on its own: filling a widget never selects an entry and never
// raises the click; a selection made by the program raises it exactly once;
// a user's choice raises it too. Item data live in Qt::UserRole (for a
// grid, in the first cell of the row).
#include <QMetaObject>
#include <QObject>
#include <functional>

#include "platform/item_list.h"

class QComboBox;
class QListWidget;
class QTableWidget;

namespace vendolar {

class QtItemListBase : public ItemList {
 public:
  QtItemListBase() = default;
  QtItemListBase(const QtItemListBase&) = delete;
  QtItemListBase& operator=(const QtItemListBase&) = delete;
  ~QtItemListBase() override { QObject::disconnect(userChoice_); }

  // The owner's click handler.
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
  int NewIndex() const override { return newIndex_; }

 protected:
  void Click() {
    if (onClick_) onClick_();
  }

  std::function<void()> onClick_;
  QMetaObject::Connection userChoice_;
  int newIndex_ = -1;
};

// A combo box (drop-down list).
class QtComboItemList : public QtItemListBase {
 public:
  explicit QtComboItemList(QComboBox* combo, std::function<void()> onClick = {});
  QComboBox* Widget() const { return combo_; }

  void Clear() override;
  void AddItem(const std::string& text, std::int32_t itemData = 0) override;
  int ListCount() const override;
  std::int32_t ItemData(int i) const override;
  void SetItemData(int i, std::int32_t data) override;
  std::string ItemText(int i) const override;
  int ListIndex() const override;
  void SetListIndex(int i) override;

 private:
  QComboBox* combo_;
};

// A list box.
class QtListItemList : public QtItemListBase {
 public:
  explicit QtListItemList(QListWidget* list, std::function<void()> onClick = {});
  QListWidget* Widget() const { return list_; }

  void Clear() override;
  void AddItem(const std::string& text, std::int32_t itemData = 0) override;
  int ListCount() const override;
  std::int32_t ItemData(int i) const override;
  void SetItemData(int i, std::int32_t data) override;
  std::string ItemText(int i) const override;
  int ListIndex() const override;
  void SetListIndex(int i) override;

 private:
  QListWidget* list_;
};

// A grid: one row per entry, the entry's text split into cells at its Tabs;
// the row data travel in the row's first cell. Whole rows are selected.
class QtGridItemList : public QtItemListBase {
 public:
  explicit QtGridItemList(QTableWidget* table, std::function<void()> onClick = {});
  QTableWidget* Widget() const { return table_; }

  void Clear() override;
  void AddItem(const std::string& text, std::int32_t itemData = 0) override;
  int ListCount() const override;
  std::int32_t ItemData(int i) const override;
  void SetItemData(int i, std::int32_t data) override;
  // The row's cells joined by Tabs.
  std::string ItemText(int i) const override;
  int ListIndex() const override;
  void SetListIndex(int i) override;

 private:
  QTableWidget* table_;
};

}  // namespace vendolar
