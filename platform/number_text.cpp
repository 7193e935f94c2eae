#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace vendolar {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of `s` (0 when there is none).
std::size_t ScanNumber(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t expDigits = 0;
    while (j < s.size() && IsDigit(s[j])) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

// The power of ten of a scanned number's first significant digit, plus one
// (1 for 1..9.99, 0 for 0.1..0.999, -1 for 0.01..); the exponent counts in,
// saturating. Only its sign matters: above 0 the number is huge, else tiny.
long long DecimalMagnitude(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    for (; i < number.size(); ++i) exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1LL << 40);
    if (negative) exponent = -exponent;
  }
  const std::size_t dot = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return -(1LL << 41);  // zero
  const long long position = first < dot ? static_cast<long long>(dot - first)           // digits before the point
                                         : -static_cast<long long>(first - dot - 1);     // zeros after it
  return position + exponent;
}

// Converts a scanned number. Nothing when it overflows a double; an
// underflow gives 0.
std::optional<double> Convert(std::string_view number) {
  bool negative = false;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  // from_chars does not take "5." or ".5" everywhere alike; give it digits
  // on both sides of the point.
  std::string text;
  if (!number.empty() && number.front() == '.') text = "0";
  const std::size_t dot = number.find('.');
  if (dot != std::string_view::npos && (dot + 1 == number.size() || !IsDigit(number[dot + 1]))) {
    text.append(number.substr(0, dot + 1));
    text += '0';
    text.append(number.substr(dot + 1));
  } else {
    text.append(number);
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports both overflow and underflow this way: told apart
    // by the number's magnitude, not by the exponent's sign alone.
    if (DecimalMagnitude(text) > 0) return std::nullopt;
    v = 0;
  } else if (ec != std::errc()) {
    return 0.0;
  }
  return negative ? -v : v;
}

template <typename Int>
std::optional<Int> RoundTo(double value) {
  if (std::isnan(value)) return std::nullopt;
  const double r = std::nearbyint(value);
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max()))
    return std::nullopt;
  return static_cast<Int>(r);
}

}  // namespace

std::optional<double> LeadingNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  const std::size_t n = ScanNumber(text);
  if (n == 0) return 0.0;
  return Convert(text.substr(0, n));
}

std::optional<double> WholeNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  const std::size_t n = ScanNumber(text);
  if (n == 0 || n != text.size()) return std::nullopt;
  return Convert(text);
}

std::optional<std::int32_t> RoundToInt32(double value) { return RoundTo<std::int32_t>(value); }
std::optional<std::int16_t> RoundToInt16(double value) { return RoundTo<std::int16_t>(value); }

}  // namespace vendolar
