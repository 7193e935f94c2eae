/*
 * Writes a table image within bounds. Every write asks Reserve whether its bytes fit the table
 * area, writes only if they do, and advances the position either way, recording a refusal in
 * whole_. BeginEntry and EndEntry bracket fixed-size entries and put the position back in step
 * after an entry that wrote the wrong count.
 */
#include "link/table_writer.h"

#include <algorithm>

#include "link/bytes.h"

namespace vendolar {

TableWriter::TableWriter(CentralTable& table, std::size_t nominalLength) : table_(table) {
  // RawCount becomes 0 and the image is marked not whole, but later writes that fit the area still
  // land.
  if (nominalLength > kTableAreaSize) {
    whole_ = false;
    table_.RawCount = 0;
    return;
  }
  table_.RawCount = static_cast<std::int16_t>(nominalLength);
}

// True when `count` bytes from the position lie inside the area; a refused
// write still advances the position, so later writes cannot land early.
bool TableWriter::Reserve(std::size_t count) {
  // The position is compared first, so the subtraction cannot wrap once refused writes have pushed
  // the position past the end. For example, 10 bytes left and a count of 12 is refused.
  const bool fits = position_ <= kTableAreaSize && kTableAreaSize - position_ >= count;
  if (!fits) whole_ = false;
  return fits;
}

void TableWriter::Byte(std::uint8_t v) {
  if (Reserve(1)) table_.RawBytes[position_] = v;
  ++position_;
}

void TableWriter::U16(std::uint16_t v) {
  if (Reserve(2)) PutU16High(table_.RawBytes, position_, v);
  position_ += 2;
}

void TableWriter::Bytes(std::span<const std::uint8_t> bytes) {
  if (Reserve(bytes.size())) std::copy(bytes.begin(), bytes.end(), table_.RawBytes.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ += bytes.size();
}

void TableWriter::Text(std::string_view text, std::size_t width, std::uint8_t pad) {
  if (Reserve(width)) PutFixedText(table_.RawBytes, position_, width, text, pad);
  position_ += width;
}

void TableWriter::Zeros(std::size_t count) {
  if (Reserve(count))
    std::fill_n(table_.RawBytes.begin() + static_cast<std::ptrdiff_t>(position_), count, std::uint8_t{0});
  position_ += count;
}

void TableWriter::BeginEntry(std::size_t size) {
  // Opening an entry while one is open closes the old one first, with its size check.
  if (inEntry_) EndEntry();
  inEntry_ = true;
  entryStart_ = position_;
  entrySize_ = size;
}

void TableWriter::EndEntry() {
  // An EndEntry with no open entry marks the image not whole and leaves the position alone.
  if (!inEntry_) {
    whole_ = false;
    return;
  }
  inEntry_ = false;
  // For example, a 10-byte entry begun at 100 that wrote 8 bytes jumps to 110, leaving its last
  // two bytes unwritten. One that wrote 12 bytes is moved back to 110.
  if (position_ != entryStart_ + entrySize_) {
    whole_ = false;
    position_ = entryStart_ + entrySize_;
  }
}

CentralTable* StoreTable(CentralTableStore& store, int table) {
  // A negative number or one past the store's tables gives nullptr.
  if (table < 0 || static_cast<std::size_t>(table) >= store.CentralTables.size()) return nullptr;
  return &store.CentralTables[static_cast<std::size_t>(table)];
}

}  // namespace vendolar
