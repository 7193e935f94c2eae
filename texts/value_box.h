#pragma once
// Value boxes: a one-line text that shows a raw value in words and units
// ("50 %", "On", "20.5 °C", "02u 15m") and keeps the raw value in its Tag.
// ParseValueBox reads what the user typed back into the raw value, keeps it
// within limits and rewrites both; StepValueBox moves it one step.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "project/project.h"
#include "platform/texts.h"

namespace vendolar {

struct ValueBox {
  std::string Text;  // what the user sees and edits (UTF-8)
  // Decimal text of a whole number. For the value kinds 1, 3, 8 and 9:
  // FunctionType * 256 + raw value (0..255); for the others the raw value.
  std::string Tag;
};

// What the value boxes read besides the box: the level table, the word
// texts, and the user's regional decimal separator for shown decimals.
struct ValueBoxContext {
  const Project& project;
  const Texts& texts;
  std::string decimalSeparator = ".";
};

struct ValueBoxResult {
  // The entry had to be corrected: unreadable, outside the limits, or more
  // than its field holds (what shows is not what was typed).
  bool corrected = false;
  // The limits in raw units (a limit that cannot be converted stays as given).
  double rawMin = 0;
  double rawMax = 0;
};

// Reads Text (or, when it is empty or unreadable, restores the value from
// Tag), keeps it within min..max (in the units the box shows) and rewrites
// Tag and Text.
ValueBoxResult ParseValueBox(const ValueBoxContext& context, ValueBox& box, int valueKind, double min, double max);

// ParseValueBox, then one step up or down (step replaces the kind's own
// step size when given). `corrected` is ParseValueBox's.
ValueBoxResult StepValueBox(const ValueBoxContext& context, bool up, ValueBox& box, int valueKind, double min,
                            double max, std::optional<double> step = std::nullopt);

// The first number in the text, with "." as decimal separator; empty when
// there is none. "Level 2,5" gives "2.5", "-5-3" gives "-5".
std::string NumberFromText(std::string_view text);

// 1-based position of the first occurrence of a in b (exact comparison), or
// 0 when there is none or b is empty.
std::int16_t FindSubstring(std::string_view a, std::string_view b);

}  // namespace vendolar
