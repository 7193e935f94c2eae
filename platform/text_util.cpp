/*
 * Trims and formats text without the C locale. Trimming returns string_view slices of the input,
 * and the number formatters build on std::to_chars and std::to_string. FoldUpper walks UTF-8 with
 * DecodeUtf8, maps each code point through UpperOf and re-encodes only the ones that change.
 */
#include "platform/text_util.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "platform/utf8.h"

namespace vendolar {

std::string_view TrimAny(std::string_view s, std::string_view chars) {
  const auto first = s.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  // Example: trimming " " from "  ab " gives first 2 and last 3, so substr(2, 2) is "ab"; a text
  // made only of trimmed characters returns the empty view.
  return s.substr(first, s.find_last_not_of(chars) - first + 1);
}

std::string_view TrimRightBlanks(std::string_view s) {
  // One search rather than a step per blank: the names of free entries are
  // fifty blanks, and the lists look at every one of them.
  const std::size_t last = s.find_last_not_of(' ');
  // npos means the text is empty or all blanks, which yields the empty prefix.
  return s.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view TrimBlanks(std::string_view s) { return TrimAny(s, " "); }

std::string FormatWhole(double x) {
  return FormatFixed(x, 0, ".");
}

std::string FormatFixed(double x, int decimals, std::string_view decimalSeparator) {
  if (!std::isfinite(x)) return std::string();
  if (decimals == 0) {
    x = std::nearbyint(x);
    // nearbyint follows the current rounding mode; -0.0 compares equal to 0, so this assignment
    // replaces it by +0.
    if (x == 0) x = 0;  // no "-0"
  }
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  // A precision too large for the 400-byte buffer makes to_chars fail, and the caller gets an
  // empty string, as for infinity or NaN.
  if (r.ec != std::errc()) return std::string();
  std::string out(buf, r.ptr);
  // A value that rounds to zero is shown without a minus sign.
  if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  if (const auto dot = out.find('.'); dot != std::string::npos) out.replace(dot, 1, decimalSeparator);
  return out;
}

std::string FormatDigits(long long x, int digits) {
  std::string s = std::to_string(x < 0 ? -x : x);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  // The sign is added after the padding, so FormatDigits(-7, 3) gives "007" and then "-007"; the
  // minus is not counted among the digits.
  if (x < 0) s.insert(0, 1, '-');
  return s;
}

namespace {

char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  if (c == 0xB5) return 0x39C;                                 // micro sign
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;   // Latin-1
  if (c == 0xFF) return 0x178;
  // In these ranges a capital and its small letter are adjacent code points. Where the capital is
  // even, an odd code point steps back one, e.g. 0x101 gives 0x100; ranges whose capital is odd
  // use the opposite test.
  if (c >= 0x100 && c <= 0x12F) return (c & 1) ? c - 1 : c;
  if (c == 0x131) return U'I';
  if (c >= 0x132 && c <= 0x137) return (c & 1) ? c - 1 : c;
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  if (c == 0x17F) return U'S';
  if (c >= 0x1CD && c <= 0x1DC) return (c & 1) ? c : c - 1;
  if (c >= 0x1DE && c <= 0x1EF) return (c & 1) ? c - 1 : c;
  if (c >= 0x1F8 && c <= 0x21F) return (c & 1) ? c - 1 : c;
  if (c >= 0x222 && c <= 0x233) return (c & 1) ? c - 1 : c;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c >= 0x3CD && c <= 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  if (c >= 0x460 && c <= 0x481) return (c & 1) ? c - 1 : c;
  if (c >= 0x48A && c <= 0x4BF) return (c & 1) ? c - 1 : c;
  if (c >= 0x1E00 && c <= 0x1E95) return (c & 1) ? c - 1 : c;
  if (c >= 0x1EA0 && c <= 0x1EFF) return (c & 1) ? c - 1 : c;
  return c;
}

}  // namespace

std::string FoldUpper(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const Utf8Char ch = DecodeUtf8(s, i);
    if (ch.length == 0) {  // malformed: keep the byte as it is
      out += s[i];
      ++i;
      continue;
    }
    const char32_t c = ch.codePoint;
    const std::size_t len = ch.length;
    const char32_t u = UpperOf(c);
    // An unchanged character is copied from its original bytes; a changed one is re-encoded, which
    // can alter the byte length, as 0x131 takes two bytes and its capital one.
    if (u == c)
      out.append(s.substr(i, len));
    else
      AppendUtf8(out, u);
    i += len;
  }
  return out;
}

}  // namespace vendolar
