#pragma once
// Numbers read from settings texts, independent of the user's locale.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vendolar {

// Reads a decimal number from the start of a text the way a plain decimal
// reader does: leading blanks skipped, then an optional sign, digits with
// an optional decimal point, and an optional exponent. Whatever follows is
// ignored; a text that does not start with a number gives 0. Nothing is
// returned when the number is too large for a double.
std::optional<double> LeadingNumber(std::string_view text);

// The whole text (blanks around it allowed) as one decimal number, or
// nothing when it is empty or anything else follows the number.
std::optional<double> WholeNumber(std::string_view text);

// Rounded to the nearest integer, halves to the even neighbour; nothing when
// the result does not fit the width.
std::optional<std::int32_t> RoundToInt32(double value);
std::optional<std::int16_t> RoundToInt16(double value);

}  // namespace vendolar
