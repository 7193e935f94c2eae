/*
 * Checks the number readers by table, each row pairing an input with the expected optional, where
 * nullopt marks failure. LeadingNumber reads the numeric prefix after leading blanks. WholeNumber
 * takes only a number with blanks around it. RoundToInt32 and RoundToInt16 round a double half to
 * even and fail outside their type.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/number_text.h"

namespace vendolar {
namespace {

// Text with no number, such as "abc", "-" or "inf", reads 0 rather than failing; only overflow
// gives nullopt. A dangling exponent, as in "1e+", is left out and the mantissa kept. "0x10" stops
// after its 0, and "1,5" stops at the comma.
TEST(LeadingNumber, ReadsTheNumericPrefix) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"", 0.0},        {"abc", 0.0},        {"  42", 42.0},        {"\t7", 7.0},
      {"9600abc", 9600.0}, {"+7", 7.0},     {"-12.5x", -12.5},     {".5", 0.5},
      {"5.", 5.0},      {"5.e3", 5000.0},    {"1e4", 10000.0},      {"1E+2", 100.0},
      {"2e-1", 0.2},    {"1e", 1.0},         {"1e+", 1.0},          {"3 4", 3.0},
      {"-", 0.0},       {".", 0.0},          {"-.", 0.0},           {"inf", 0.0},
      {"nan", 0.0},     {"0x10", 0.0},       {"1,5", 1.0},          {"1e-999", 0.0},
      {"1e999", std::nullopt},               {"-1e999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

// Out of a double's range: huge numbers fail, tiny ones read 0, whatever the
// exponent's sign says on its own.
TEST(LeadingNumber, TellsOverflowFromUnderflowByMagnitude) {
  // digits400 is 1e399 and tinyDigits is 1e-401, so an exponent of four in either direction cannot
  // bring them into range. "1000e306" is 1e309, just above the largest double.
  const std::string digits400 = "1" + std::string(399, '0');
  const std::string tinyDigits = "0." + std::string(400, '0') + "1";
  struct Case {
    std::string text;
    std::optional<double> expected;
  } cases[] = {
      {digits400 + "e-4", std::nullopt},    // 1e395: huge despite the minus
      {digits400, std::nullopt},
      {tinyDigits + "e+4", 0.0},            // 1e-397: tiny despite the plus
      {tinyDigits, 0.0},
      {"0.0001e-400", 0.0},
      {"1000e306", std::nullopt},
      {"1e99999999999999999999", std::nullopt},
      {"1e-99999999999999999999", 0.0},
      {"0e999", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.expected) << c.text.substr(0, 20);
}

// Unlike LeadingNumber, an empty or blank-only text, or any non-blank character before or after
// the number, fails instead of reading 0.
TEST(WholeNumber, TakesOnlyANumberAndBlanks) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"7", 7.0}, {" 1 ", 1.0}, {"1.5", 1.5}, {"-3", -3.0},
      {"1x", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"1 2", std::nullopt}, {"x1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.expected) << '"' << c.text << '"';
}

// 32767.5 rounds to 32768, which fits int32 but is one above the int16 limit. -32768.5 goes to the
// even -32768 and fits both. 2147483647.5 rounds to 2147483648, one above the int32 limit.
TEST(RoundToInt, HalvesGoToEvenAndOverflowFails) {
  struct Case {
    double value;
    std::optional<std::int32_t> i32;
    std::optional<std::int16_t> i16;
  } cases[] = {
      {2.5, 2, 2},       {3.5, 4, 4},       {-2.5, -2, -2},    {-0.5, 0, 0},     {0.49, 0, 0},
      {32767.4, 32767, 32767}, {32767.5, 32768, std::nullopt}, {-32768.5, -32768, -32768},
      {40000, 40000, std::nullopt},
      {2147483647.4, 2147483647, std::nullopt}, {2147483647.5, std::nullopt, std::nullopt},
      {-2147483648.5, -2147483648, std::nullopt}, {1e300, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt32(c.value), c.i32) << c.value;
    EXPECT_EQ(RoundToInt16(c.value), c.i16) << c.value;
  }
}

}  // namespace
}  // namespace vendolar
