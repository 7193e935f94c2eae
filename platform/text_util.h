#pragma once
// Small text helpers shared by the function texts, the value formatting and
// the value boxes. None of them depends on the C locale.
#include <string>
#include <string_view>

namespace vendolar {

// Any of `chars` removed at both ends.
std::string_view TrimAny(std::string_view s, std::string_view chars);
// Blanks (spaces) removed at the end / at both ends.
std::string_view TrimRightBlanks(std::string_view s);
std::string_view TrimBlanks(std::string_view s);

// x rounded half to even and written in decimal, without separators.
std::string FormatWhole(double x);
// x with `decimals` decimal digits (rounded to them) and the given decimal
// separator.
std::string FormatFixed(double x, int decimals, std::string_view decimalSeparator);
// A whole number with at least `digits` digits (leading zeros).
std::string FormatDigits(long long x, int digits);

// Capitals by Unicode (simple one-to-one mapping) for Latin, Latin-1,
// Latin Extended-A, the common Extended-B letters, Latin Extended
// Additional, Greek and Cyrillic; other characters and malformed bytes are
// kept as they are. No locale is involved.
std::string FoldUpper(std::string_view utf8);

}  // namespace vendolar
