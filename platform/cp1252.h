#pragma once
// Windows-1252 <-> UTF-8. Record texts are Windows-1252 bytes; display
// texts are UTF-8.
#include <string>
#include <string_view>

namespace vendolar {

// Every byte maps to a character; the five undefined bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);
// A character with no Windows-1252 code becomes '?'; each byte of malformed
// UTF-8 (overlong forms, surrogates, cut sequences) too.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace vendolar
