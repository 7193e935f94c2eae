/*
 * Decodes, validates, measures and encodes UTF-8. IsValidUtf8 and Utf8PrefixOf step through text
 * with DecodeUtf8, which returns length 0 for malformed input, and AppendUtf8 writes code points
 * back.
 */
#include "platform/utf8.h"

namespace vendolar {

Utf8Char DecodeUtf8(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t n = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07;
  } else {
    return {};  // a continuation byte, an overlong lead (C0, C1) or F5..FF
  }
  // Checked before any continuation byte is read, so a sequence cut off at the end is malformed
  // rather than read past s.
  if (s.size() - i < n) return {};
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char c = at(i + k);
    if ((c & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms are caught after decoding: E0 80 80 decodes to 0, below 0x800, and is rejected;
  // the surrogate range D800..DFFF is rejected too.
  if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return {};
  if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return {};
  return {cp, n};
}

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char c = DecodeUtf8(s, i);
    if (c.length == 0) return false;
    i += c.length;
  }
  return true;
}

Utf8Prefix Utf8PrefixOf(std::string_view s, std::size_t chars) {
  Utf8Prefix p;
  while (p.chars < chars && p.bytes < s.size()) {
    const Utf8Char c = DecodeUtf8(s, p.bytes);
    // A malformed byte advances one byte and still counts as one character, so the loop always
    // moves forward.
    p.bytes += c.length == 0 ? 1 : c.length;
    ++p.chars;
  }
  return p;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace vendolar
