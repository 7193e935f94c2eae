#pragma once
// The one writer of a central table's raw image: bytes, 16-bit values high
// byte first, fixed-width texts and zeros, written from index 0 onward. It
// never writes past the store's area, and an entry opened with its size must
// write exactly that many bytes; either fault marks the image as not whole.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "link/central_tables.h"

namespace vendolar {

class TableWriter {
 public:
  // Sets the table's nominal length (RawCount) and starts at index 0. A
  // length outside 0..20001 is a fault; RawCount then gets 0.
  TableWriter(CentralTable& table, std::size_t nominalLength);

  std::size_t Position() const { return position_; }
  // False once a write was refused or an entry wrote the wrong number of
  // bytes.
  bool Whole() const { return whole_; }

  void Byte(std::uint8_t v);
  // A 16-bit value as its two's-complement bits, high byte first.
  void U16(std::uint16_t v);
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void Bytes(std::span<const std::uint8_t> bytes);
  // `width` bytes: the text's single-byte characters, cut or padded with `pad`.
  void Text(std::string_view text, std::size_t width, std::uint8_t pad = ' ');
  void Zeros(std::size_t count);

  // An entry of `size` bytes starts here; EndEntry checks that exactly that
  // many were written and, if not, moves on to where the next entry starts,
  // so the entries after a faulty one keep their places.
  void BeginEntry(std::size_t size);
  void EndEntry();

 private:
  bool Reserve(std::size_t count);

  CentralTable& table_;
  std::size_t position_ = 0;
  std::size_t entryStart_ = 0;
  std::size_t entrySize_ = 0;
  bool inEntry_ = false;
  bool whole_ = true;
};

// Table `table` of the store, or nullptr when the store has no such table.
CentralTable* StoreTable(CentralTableStore& store, int table);

}  // namespace vendolar
