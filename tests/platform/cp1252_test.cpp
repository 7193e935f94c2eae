#include <gtest/gtest.h>

#include "platform/cp1252.h"

namespace vendolar {
namespace {

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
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

}  // namespace
}  // namespace vendolar
