#pragma once
// A record text of fixed width: exactly N Windows-1252 bytes. Storing a
// shorter text pads it with spaces, a longer one is cut.
#include <array>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/text_util.h"

namespace vendolar {

template <std::size_t N>
struct FixedText {
  std::array<char, N> bytes{};

  FixedText() { std::memset(bytes.data(), ' ', N); }
  // Stores Windows-1252 bytes (not UTF-8): padded with spaces or cut.
  void Assign(std::string_view cp1252) {
    std::memset(bytes.data(), ' ', N);
    std::memcpy(bytes.data(), cp1252.data(), std::min(N, cp1252.size()));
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

// A record text as display text (UTF-8): whole, without trailing blanks, or
// without blanks at either end.
template <std::size_t N>
std::string DisplayText(const FixedText<N>& t) { return Cp1252ToUtf8(t.View()); }
template <std::size_t N>
std::string DisplayTextTrimRight(const FixedText<N>& t) { return Cp1252ToUtf8(TrimRightBlanks(t.View())); }
template <std::size_t N>
std::string DisplayTextTrim(const FixedText<N>& t) { return Cp1252ToUtf8(TrimBlanks(t.View())); }

}  // namespace vendolar
