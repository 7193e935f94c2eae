#pragma once
// Byte helpers shared by every writer and reader of the central unit's
// bytes: 16-bit values high byte first, 8-bit running sums, fixed-width
// single-byte texts. Every access is bounds-checked against the span.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vendolar {

constexpr std::uint8_t HighByte(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
constexpr std::uint8_t LowByte(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

// Writes v at bytes[at], bytes[at + 1], high byte first. False (nothing
// written) when the two bytes do not fit.
inline bool PutU16High(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t v) {
  if (at > bytes.size() || bytes.size() - at < 2) return false;
  bytes[at] = HighByte(v);
  bytes[at + 1] = LowByte(v);
  return true;
}

// The value at bytes[at], bytes[at + 1], high byte first; 0 when they are
// not both there.
inline std::uint16_t GetU16High(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) return 0;
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

// (start + the sum of the bytes) And 255: the block checksum of the link.
constexpr std::uint8_t Sum8(std::span<const std::uint8_t> bytes, std::uint8_t start = 0) {
  unsigned sum = start;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum & 0xFF);
}

// Writes a single-byte text into `width` bytes at `at`, cut or padded with
// `pad`. False (nothing written) when the field does not fit.
inline bool PutFixedText(std::span<std::uint8_t> bytes, std::size_t at, std::size_t width, std::string_view text,
                         std::uint8_t pad = ' ') {
  if (at > bytes.size() || bytes.size() - at < width) return false;
  for (std::size_t i = 0; i < width; ++i)
    bytes[at + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : pad;
  return true;
}

}  // namespace vendolar
