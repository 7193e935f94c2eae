#pragma once
// A record text of fixed width: exactly N Windows-1252 bytes. Storing a
// shorter text pads it with spaces, a longer one is cut.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vendolar {

template <std::size_t N>
struct FixedText {
  std::array<char, N> bytes{};

  FixedText() { bytes.fill(' '); }
  // Stores Windows-1252 bytes (not UTF-8): padded with spaces or cut.
  void Assign(std::string_view cp1252) {
    bytes.fill(' ');
    for (std::size_t i = 0; i < N && i < cp1252.size(); ++i) bytes[i] = cp1252[i];
  }
  std::string_view View() const { return std::string_view(bytes.data(), N); }
  std::string Str() const { return std::string(bytes.data(), N); }
  bool IsBlank() const {
    for (char c : bytes)
      if (c != ' ') return false;
    return true;
  }
  static constexpr std::size_t size() { return N; }
  friend bool operator==(const FixedText&, const FixedText&) = default;
};

}  // namespace vendolar
