#include "texts/value_box.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/text_ids.h"
#include "project/function_types.h"
#include "project/levels.h"
#include "platform/number_text.h"
#include "platform/text_util.h"
#include "texts/value_format.h"

namespace vendolar {

namespace {

// The Tag of the kinds 1, 3, 8 and 9 packs FunctionType * 256 + raw byte.
bool PacksFunctionType(int kind) { return kind == kValueTemperature || kind == kValueLevel || kind == kValueLux || kind == kValuePercent; }

// Kinds whose raw value is kept in a byte (the packed ones included).
bool StoresByte(int kind) {
  switch (kind) {
    case kValueTemperature: case kValueMs2: case kValueLevel: case kValueHalfSeconds: case kValueTimeOfDay: case kValueLux: case kValuePercent: case kValueMs40:
      return true;
    default:
      return false;
  }
}

struct SplitTag {
  long long raw = 0;
  long long functionType = 0;
};

// The Tag as a 32-bit whole number; an empty, non-numeric or oversized Tag
// counts as 0.
SplitTag ReadTag(const ValueBox& box, int kind) {
  const std::string_view t = TrimBlanks(box.Tag);
  long long value = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() ||
      value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    value = 0;
  if (!PacksFunctionType(kind)) return {value, 0};
  return {value & 255, value >> 8};
}

// The numeric value of a NumberFromText result: its leading number, with a
// lone sign or point reading 0. Empty text or a number too large to hold
// cannot be read.
std::optional<double> NumericValue(std::string_view s) {
  if (s.empty()) return std::nullopt;
  return LeadingNumber(s);
}

// Rounded half to even; nothing when it falls outside lo..hi.
std::optional<double> Whole(double x, double lo, double hi) {
  const double r = std::nearbyint(x);
  if (!(r >= lo && r <= hi)) return std::nullopt;
  return r;
}
std::optional<double> AsByte(double x) { return Whole(x, 0, 255); }
std::optional<double> AsInt16(double x) { return Whole(x, -32768, 32767); }
double ClampedByte(double x) { return std::clamp(std::nearbyint(x), 0.0, 255.0); }

// A typed level of value kind 3, by the function type.
double TypedLevel(const Project& project, long long type, double v) {
  const double t = ClampedByte(v);
  switch (type) {
    case kTypeRelay:
      return PercentToLevel(project, t < 50 ? 0 : t < 105 ? 100 : 105);
    case kTypeDimmer:
    case kTypeMotor:
      return PercentToLevel(project, t <= 100 ? t : t < 105 ? 100 : 105);
    case kTypeAudioButton:
      return std::min(t, 9.0);
    case kTypeBuzzer:
    case kTypeButtonSimulation:
      return t;
    default:
      return PercentToLevel(project, t < 50 ? 0 : 100);
  }
}

// The raw value of a typed number, by the value kind; nothing when it cannot
// be read.
std::optional<double> TypedRaw(const Project& project, int kind, long long type,
                               const std::string& text) {
  std::optional<double> v = NumericValue(NumberFromText(text));
  if (!v) return std::nullopt;
  if (kind == kValueTimeOfDay) {
    *v *= 4;  // hours
    const std::int16_t p = FindSubstring("u", text);
    if (p != 0 && text.size() > static_cast<std::size_t>(p)) {
      const auto minutes = NumericValue(NumberFromText(TrimBlanks(std::string_view(text).substr(p))));
      if (!minutes) return std::nullopt;
      *v += *minutes / 15;
    }
  }
  switch (kind) {
    case kValueTemperature:
      return ClampedByte(80 + 2 * *v);
    case kValueMs2:
      return AsByte(*v / 2);
    case kValueLevel:
      return TypedLevel(project, type, *v);
    case kValueHalfSeconds:
      return AsByte(2 * *v);
    case kValueLux:
      if (*v <= -1) return std::nullopt;
      return AsByte(40 * std::log10(*v + 1));
    case kValueMs40:
      return AsByte(*v / 40);
    default:  // 4, 5, 7, 9, 10 and any other kind
      return AsInt16(*v);
  }
}

// min and max converted to raw units in place; a conversion that fails
// leaves its limit as it was.
void LimitsToRaw(const Project& project, int kind, long long type, double& min, double& max) {
  auto set = [](double& limit, std::optional<double> value) {
    if (value) limit = *value;
  };
  switch (kind) {
    case kValueTemperature:
      set(min, ClampedByte(80 + 2 * min));
      set(max, ClampedByte(80 + 2 * max));
      break;
    case kValueMs2:
      min /= 2;
      max /= 2;
      break;
    case kValueLevel:
      if (type == kTypeButtonSimulation) {
        min = 1;
        max = 8;
      } else {
        max = max == 105 ? 256 : PercentToLevel(project, max);
        min = PercentToLevel(project, min);
      }
      break;
    case kValueHalfSeconds:
      min *= 2;
      max *= 2;
      break;
    case kValueMs40:
      min /= 40;
      max /= 40;
      break;
    default:
      break;
  }
}

// The value kept in the Tag: always within its field, so Tag and Text agree.
long long StoredValue(int kind, double raw) {
  if (std::isnan(raw)) raw = 0;
  if (StoresByte(kind)) return static_cast<long long>(ClampedByte(raw));
  return static_cast<long long>(std::clamp(std::nearbyint(raw), -32768.0, 32767.0));
}

std::string LevelWords(const ValueBoxContext& c, long long type, long long r) {
  const Texts& t = c.texts;
  switch (type) {
    case kTypeRelay:
      if (r == 0) return t.LoadText(kTextRelayOff);
      if (r == 255) return t.LoadText(kTextRelayOn);
      if (r == 3) return t.LoadText(kTextUncoupled);
      return "????";
    case kTypeDimmer:
    case kTypeMotor:
      if (r == 0) return t.LoadText(kTextOff);
      if (r == 255) return t.LoadText(kTextOn);
      if (r == 3) return t.LoadText(kTextUncoupled);
      return FormatWhole(LevelToPercent(c.project, static_cast<double>(r))) + " %";
    case kTypeAudioButton:
    case kTypeBuzzer:
    case kTypeButtonSimulation:
      return std::to_string(r);
    case kTypeMotorUpDown:
      if (r == 0) return t.LoadText(kTextDown);
      if (r == 255) return t.LoadText(kTextUp);
      return "????";
    default:
      if (r == 0) return t.LoadText(kTextOff);
      if (r == 255) return t.LoadText(kTextOn);
      return "????";
  }
}

std::string LuxText(long long r, std::string_view sep) {
  const double lux = std::pow(10.0, static_cast<double>(r) / 40) - 1;
  if (lux < 1) return FormatFixed(lux, 2, sep) + " Lux";
  if (lux < 20) return FormatFixed(lux, 1, sep) + " Lux";
  return FormatWhole(lux) + " Lux";
}

// The shown text of a raw value. Levels, light levels and percentages have
// texts of their own; every other kind reads as FormatValue shows it.
std::string ShownText(const ValueBoxContext& c, int kind, long long type, long long r) {
  switch (kind) {
    case kValueLevel:
      return LevelWords(c, type, r);
    case kValueLux:
      return LuxText(r, c.decimalSeparator);
    case kValuePercent:
      return std::to_string(r) + " %";
    default:
      return FormatValue(c.project, c.texts, kind, static_cast<float>(r), 0, c.decimalSeparator);
  }
}

// Writes the value as stored in its field; false when the field could not
// hold it (it was capped), so that what shows is not what was asked for.
bool WriteBox(const ValueBoxContext& c, ValueBox& box, int kind, long long type, double raw) {
  const long long stored = StoredValue(kind, raw);
  box.Tag = std::to_string(type * 256 + stored);
  box.Text = ShownText(c, kind, type, stored);
  return std::isnan(raw) || static_cast<double>(stored) == std::nearbyint(raw);
}

// The shown words that stand for a number: On/Up -> 100, Off/Down -> 0,
// Uncoupled -> 105. Compared case-blind, trailing blanks ignored.
void ReplaceWords(const Texts& texts, std::string& text) {
  const std::string folded = FoldUpper(TrimRightBlanks(text));
  const struct {
    int ids[3];
    const char* number;
  } words[] = {{{kTextRelayOn, kTextOn, kTextUp}, "100"},
               {{kTextRelayOff, kTextOff, kTextDown}, "0"},
               {{kTextUncoupled, 0, 0}, "105"}};
  for (const auto& w : words)
    for (int id : w.ids) {
      if (id == 0) continue;
      const std::string word = texts.LoadText(id);
      if (!word.empty() && folded == FoldUpper(word)) {
        text = w.number;
        return;
      }
    }
}

}  // namespace

ValueBoxResult ParseValueBox(const ValueBoxContext& c, ValueBox& box, int kind, double min, double max) {
  const SplitTag tag = ReadTag(box, kind);
  bool corrected = false;

  std::string text = box.Text;
  ReplaceWords(c.texts, text);

  std::optional<double> raw;
  if (!text.empty()) raw = TypedRaw(c.project, kind, tag.functionType, text);
  if (!raw) {  // empty or unreadable: the previous value comes back
    corrected = true;
    raw = static_cast<double>(tag.raw);
  }

  LimitsToRaw(c.project, kind, tag.functionType, min, max);
  if (*raw > max) {
    corrected = true;
    raw = max;
  }
  if (*raw < min) {
    corrected = true;
    raw = min;
  }
  if (!WriteBox(c, box, kind, tag.functionType, *raw)) corrected = true;
  return {corrected, min, max};
}

ValueBoxResult StepValueBox(const ValueBoxContext& c, bool up, ValueBox& box, int kind, double min, double max,
                            std::optional<double> step) {
  const ValueBoxResult parsed = ParseValueBox(c, box, kind, min, max);
  min = parsed.rawMin;
  max = parsed.rawMax;
  const SplitTag tag = ReadTag(box, kind);
  const long long type = tag.functionType;

  double size = 1;
  switch (kind) {
    case kValueLevel:
      if (type == kTypeRelay) size = 100;
      else if (type == kTypeDimmer || type == kTypeMotor) size = 5;
      else if (type == kTypeAudioButton || type == kTypeBuzzer || type == kTypeButtonSimulation) size = 1;
      else size = 255;
      if (type == kTypeAudioButton) max = 9;
      break;
    case kValueSeconds:
      size = 5;
      break;
    case kValueSeconds15:
      size = 15;
      break;
    case kValueTimeOfDay:
      size = 4;
      break;
    default:
      size = 1;
  }
  if (step) size = *step;

  double raw = static_cast<double>(tag.raw);
  if (kind == kValueLevel && (type == kTypeRelay || type == kTypeDimmer || type == kTypeMotor)) {
    // Relays and dimmers step on the percent scale; a relay toggles.
    double p = LevelToPercent(c.project, raw);
    p += up ? size : -size;
    if (p > 100)
      p = max > 255 ? 105 : 100;
    else if (type == kTypeRelay && p > 0)
      p = 100;
    raw = PercentToLevel(c.project, p);
  } else {
    raw += up ? size : -size;
  }
  if (raw < min) raw = min;
  if (raw > max) raw = max;
  WriteBox(c, box, kind, type, raw);
  return {parsed.corrected, min, max};
}

std::string NumberFromText(std::string_view text) {
  text = TrimRightBlanks(text);
  std::string result;
  int separators = 0;
  int minuses = 0;
  for (char ch : text) {
    if (ch == ',' || ch == '.') ++separators;
    if (ch == '-') ++minuses;
    const bool open = separators < 2 && minuses < 2;
    if (((ch >= '0' && ch <= '9') || ch == '-') && open) {
      result += ch;
    } else if ((ch == ',' || ch == '.') && open) {
      result += '.';
    } else if (!result.empty()) {
      break;
    }
  }
  return result;
}

std::int16_t FindSubstring(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b.substr(i, a.size()) == a)
      return static_cast<std::int16_t>(std::min<std::size_t>(i + 1, 32767));
  }
  return 0;
}

}  // namespace vendolar
