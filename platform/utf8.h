#pragma once
// UTF-8, strictly: the one decoder and encoder of the program. A sequence is
// well formed only in its shortest form, outside the surrogates and up to
// U+10FFFF; anything else is malformed.
#include <cstddef>
#include <string>
#include <string_view>

namespace vendolar {

// One decoded character: its code point and the bytes it took, or, for a
// malformed sequence, length 0 (the caller decides what one byte becomes).
struct Utf8Char {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// The character starting at s[i] (i < s.size()).
Utf8Char DecodeUtf8(std::string_view s, std::size_t i);

// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// The bytes the first `chars` characters of a UTF-8 text take (a byte of a
// malformed sequence counts as one character), and how many characters
// that is: fewer than asked when the text is shorter.
struct Utf8Prefix {
  std::size_t bytes = 0;
  std::size_t chars = 0;
};
Utf8Prefix Utf8PrefixOf(std::string_view s, std::size_t chars);

// Appends the UTF-8 bytes of one code point (up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace vendolar
