#include <gtest/gtest.h>

#include <map>

#include "platform/cp1252.h"
#include "platform/utf8.h"

namespace vendolar {
namespace {

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, EveryHighByteIsOneCharacterOfTheChart) {
  // Each byte from 0x80 on becomes one well-formed character: the chart's
  // code point for 0x80-0x9F (the five unassigned bytes keep their own
  // value), the byte's own value from 0xA0 on.
  const std::map<int, char32_t> chart = {{0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
                                         {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178}};
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
    const Utf8Char c = DecodeUtf8(utf8, 0);
    EXPECT_EQ(c.length, utf8.size()) << "byte " << b;
    if (const auto known = chart.find(b); known != chart.end())
      EXPECT_EQ(c.codePoint, known->second) << "byte " << b;
    else if (b >= 0xA0)
      EXPECT_EQ(c.codePoint, static_cast<char32_t>(b)) << "byte " << b;
  }
  // Runs of plain text around them are copied as they are.
  EXPECT_EQ(Cp1252ToUtf8("a\x80" "b\xFF\xFF" "cd"), "a\xE2\x82\xAC" "b\xC3\xBF\xC3\xBF" "cd");
}

TEST(Cp1252, ConvertsBothWays) {
  struct Case {
    std::string cp1252;
    std::string utf8;
  } cases[] = {
      {"Kitchen", "Kitchen"},
      {"\x80", "\xE2\x82\xAC"},            // euro sign
      {"Fran\xE7" "ais", "Fran\xC3\xA7" "ais"},
      {"\xB0" "C", "\xC2\xB0" "C"},        // degree sign
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Cp1252, CharacterWithoutCodeBecomesQuestionMark) {
  EXPECT_EQ(Utf8ToCp1252("\xD7\xA9" "a"), "?a");        // Hebrew shin
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");     // emoji
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");               // cut sequence
  EXPECT_EQ(Utf8ToCp1252("\xFF" "b"), "?b");            // malformed lead byte
}

// Only the shortest form of a character is UTF-8: an overlong '/' or NUL, a
// surrogate or a code point past U+10FFFF is malformed, each byte a '?'.
TEST(Cp1252, MalformedUtf8IsRejectedByteByByte) {
  const struct {
    const char* utf8;
    const char* cp1252;
  } cases[] = {
      {"\xC0\xAF", "??"},              // overlong '/'
      {"\xC0\x80", "??"},              // overlong NUL
      {"\xE0\x80\xAF", "???"},         // overlong in three bytes
      {"\xF0\x80\x80\xAF", "????"},    // overlong in four bytes
      {"\xED\xA0\x80", "???"},         // surrogate D800
      {"\xF4\x90\x80\x80", "????"},    // past U+10FFFF
      {"\x80" "a", "?a"},              // stray continuation byte
      {"\xC3\xA9", "\xE9"},            // e acute, well formed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(IsValidUtf8(c.utf8), std::string(c.cp1252).find('?') == std::string::npos) << c.utf8;
  }
}

TEST(Cp1252, AppendsEveryLengthOfUtf8) {
  const struct {
    char32_t codePoint;
    const char* utf8;
  } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendUtf8(out, c.codePoint);
    EXPECT_EQ(out, std::string("x") + c.utf8) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

}  // namespace
}  // namespace vendolar
