/*
 * Adapts a combo box, a list box and a table to one item-list interface, keeping each entry's
 * integer data in Qt::UserRole. Every change the program makes to a widget runs under a
 * QSignalBlocker, so Qt's own selection signals never reach the owner's handler. Click is called
 * only from SetListIndex, once per valid index, and from the connection each constructor makes for
 * the user's choices. NewIndex holds the last added entry and is reset to -1 by Clear.
 */
#include "ui/qt_item_list.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>

#include "ui/window_support.h"

namespace vendolar {

namespace {

// Bounds test shared by all three adapters: with an index out of range, the readers return 0 or an
// empty string and the writers do nothing.
bool InRange(int i, int count) { return i >= 0 && i < count; }

}  // namespace

// ---- Combo box ----------------------------------------------------------------

QtComboItemList::QtComboItemList(QComboBox* combo, std::function<void()> onClick) : combo_(combo) {
  onClick_ = std::move(onClick);
  // Only the user's choices: the program's own changes are signalled by
  // SetListIndex.
  userChoice_ = QObject::connect(combo_, &QComboBox::activated, combo_, [this](int) { Click(); });
}

void QtComboItemList::Clear() {
  const QSignalBlocker block(combo_);
  combo_->clear();
  newIndex_ = -1;
}

void QtComboItemList::AddItem(const std::string& text, std::int32_t itemData) {
  const QSignalBlocker block(combo_);
  const int selected = combo_->currentIndex();
  combo_->addItem(ToQ(text), QVariant(static_cast<int>(itemData)));
  // A combo box selects its first entry by itself; undo that.
  if (selected == -1 && combo_->currentIndex() != -1) combo_->setCurrentIndex(-1);
  newIndex_ = combo_->count() - 1;
}

int QtComboItemList::ListCount() const { return combo_->count(); }

std::int32_t QtComboItemList::ItemData(int i) const {
  if (!InRange(i, combo_->count())) return 0;
  return combo_->itemData(i, Qt::UserRole).toInt();
}

void QtComboItemList::SetItemData(int i, std::int32_t data) {
  if (InRange(i, combo_->count())) combo_->setItemData(i, QVariant(static_cast<int>(data)), Qt::UserRole);
}

std::string QtComboItemList::ItemText(int i) const {
  if (!InRange(i, combo_->count())) return std::string();
  return FromQ(combo_->itemText(i));
}

int QtComboItemList::ListIndex() const { return combo_->currentIndex(); }

// An index of -1 clears the selection silently, and an index past the end is ignored. A valid
// index is selected under the blocker and then raises Click exactly once. Example: with 3 entries,
// SetListIndex(1) clicks once and SetListIndex(3) does nothing.
void QtComboItemList::SetListIndex(int i) {
  if (i == -1) {
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(-1);
    return;
  }
  if (!InRange(i, combo_->count())) return;
  {
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(i);
  }
  Click();
}

// ---- List box -----------------------------------------------------------------

QtListItemList::QtListItemList(QListWidget* list, std::function<void()> onClick) : list_(list) {
  onClick_ = std::move(onClick);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  userChoice_ = QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] {
    // A deselection by the user also emits this signal; the check keeps it from counting as a
    // click.
    if (ListIndex() != -1) Click();
  });
}

void QtListItemList::Clear() {
  const QSignalBlocker block(list_);
  list_->clear();
  newIndex_ = -1;
}

void QtListItemList::AddItem(const std::string& text, std::int32_t itemData) {
  const QSignalBlocker block(list_);
  auto* item = new QListWidgetItem(ToQ(text));
  item->setData(Qt::UserRole, QVariant(static_cast<int>(itemData)));
  list_->addItem(item);
  newIndex_ = list_->count() - 1;
}

int QtListItemList::ListCount() const { return list_->count(); }

std::int32_t QtListItemList::ItemData(int i) const {
  if (!InRange(i, list_->count())) return 0;
  return list_->item(i)->data(Qt::UserRole).toInt();
}

void QtListItemList::SetItemData(int i, std::int32_t data) {
  if (InRange(i, list_->count())) list_->item(i)->setData(Qt::UserRole, QVariant(static_cast<int>(data)));
}

std::string QtListItemList::ItemText(int i) const {
  if (!InRange(i, list_->count())) return std::string();
  return FromQ(list_->item(i)->text());
}

int QtListItemList::ListIndex() const {
  const auto selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void QtListItemList::SetListIndex(int i) {
  if (i == -1) {
    const QSignalBlocker block(list_);
    list_->clearSelection();
    list_->setCurrentRow(-1);
    return;
  }
  if (!InRange(i, list_->count())) return;
  {
    const QSignalBlocker block(list_);
    // ClearAndSelect makes row i the only selected row, which is the row ListIndex then reports.
    list_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
  }
  Click();
}

// ---- Grid -----------------------------------------------------------------------

QtGridItemList::QtGridItemList(QTableWidget* table, std::function<void()> onClick) : table_(table) {
  onClick_ = std::move(onClick);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The user cannot edit cells in place, so the texts and the column 0 data stay as the adapter
  // set them.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  userChoice_ = QObject::connect(table_, &QTableWidget::itemSelectionChanged, table_, [this] {
    if (ListIndex() != -1) Click();
  });
}

void QtGridItemList::Clear() {
  const QSignalBlocker block(table_);
  table_->clearSelection();
  table_->setRowCount(0);
  newIndex_ = -1;
}

void QtGridItemList::AddItem(const std::string& text, std::int32_t itemData) {
  const QSignalBlocker block(table_);
  // A text with no Tab still yields one cell, so column 0 always gets an item for the data stored
  // below. The column count only grows: adding "a\tb\tc" and then "x" leaves three columns, with
  // the second row's last two cells empty.
  const QStringList cells = ToQ(text).split(QLatin1Char('\t'));
  const int row = table_->rowCount();
  table_->insertRow(row);
  if (table_->columnCount() < cells.size()) table_->setColumnCount(static_cast<int>(cells.size()));
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(row, c, item);
  }
  table_->item(row, 0)->setData(Qt::UserRole, QVariant(static_cast<int>(itemData)));
  newIndex_ = row;
}

int QtGridItemList::ListCount() const { return table_->rowCount(); }

std::int32_t QtGridItemList::ItemData(int i) const {
  if (!InRange(i, table_->rowCount()) || !table_->item(i, 0)) return 0;
  return table_->item(i, 0)->data(Qt::UserRole).toInt();
}

void QtGridItemList::SetItemData(int i, std::int32_t data) {
  if (!InRange(i, table_->rowCount())) return;
  // A missing first cell is created blank, without signals, so the data always has a cell to live
  // in.
  if (!table_->item(i, 0)) {
    const QSignalBlocker block(table_);
    table_->setItem(i, 0, new QTableWidgetItem());
  }
  table_->item(i, 0)->setData(Qt::UserRole, QVariant(static_cast<int>(data)));
}

std::string QtGridItemList::ItemText(int i) const {
  if (!InRange(i, table_->rowCount())) return std::string();
  QStringList cells;
  // Only the columns up to the row's last existing item are joined, and missing cells in between
  // become empty strings. Items in columns 0 and 2 give "a\t\tc", while an unused third column
  // adds no trailing Tab.
  int last = -1;
  for (int c = 0; c < table_->columnCount(); ++c)
    if (table_->item(i, c)) last = c;
  for (int c = 0; c <= last; ++c) {
    const QTableWidgetItem* item = table_->item(i, c);
    cells << (item ? item->text() : QString());
  }
  return FromQ(cells.join(QLatin1Char('\t')));
}

int QtGridItemList::ListIndex() const {
  // selectedRows lists only fully selected rows, and the SelectRows behaviour set in the
  // constructor makes every selection a full row.
  const auto rows = table_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void QtGridItemList::SetListIndex(int i) {
  if (i == -1) {
    const QSignalBlocker block(table_);
    table_->clearSelection();
    return;
  }
  if (!InRange(i, table_->rowCount())) return;
  {
    const QSignalBlocker block(table_);
    table_->selectRow(i);
  }
  Click();
}

}  // namespace vendolar
