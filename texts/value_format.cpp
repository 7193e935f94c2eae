/*
 * Turns a raw value into its display text by value kind: scaled numbers with units, clock times
 * from quarter hours, and for levels a word or a percentage chosen by the target's function type.
 */
#include "texts/value_format.h"

#include <cmath>

#include "platform/text_ids.h"
#include "project/function_types.h"
#include "project/levels.h"
#include "platform/text_util.h"

namespace vendolar {

namespace {

std::string LevelText(const Project& project, const Texts& texts, double raw, int type) {
  switch (type) {
    case kTypeRelay:
      if (raw == 0) return texts.LoadText(kTextRelayOff);
      if (raw == 255 || raw == 1) return texts.LoadText(kTextRelayOn);
      if (raw == 3) return texts.LoadText(kTextUncoupled);
      return "????";
    case kTypeDimmer:
      if (raw == 3) return texts.LoadText(kTextUncoupled);
      return FormatWhole(LevelToPercent(project, raw)) + " %";
    case kTypeBuzzer:
    case kTypeButtonSimulation:
      return FormatWhole(raw);
    case kTypeMotorUpDown:
      if (raw == 0) return texts.LoadText(kTextDown);
      if (raw == 255) return texts.LoadText(kTextUp);
      return "????";
    default:
      if (raw == 0) return texts.LoadText(kTextOff);
      if (raw == 255) return texts.LoadText(kTextOn);
      return "????";
  }
}

}  // namespace

std::string FormatValue(const Project& project, const Texts& texts, int kind, float rawValue,
                        int type, std::string_view sep) {
  const double raw = rawValue;
  switch (kind) {
    case kValueTemperature:
      // Half degrees above minus forty: raw 100 gives 100 / 2 - 40 = 10.0 °C, written with the
      // given separator.
      return FormatFixed(raw / 2 - 40, 1, sep) + " °C";
    case kValueMs2:
      return FormatWhole(raw * 2) + " mSec";
    case kValueLevel:
      return LevelText(project, texts, raw, type);
    case kValueSeconds:
    case kValueSeconds15:
      return FormatWhole(raw) + " Sec";
    case kValueHalfSeconds:
      return FormatFixed(raw / 2, 1, sep) + " s";
    case kValueTimeOfDay: {
      const double whole = std::nearbyint(raw);
      // A non-finite or very large value gives an empty string, which also keeps the cast below
      // within range.
      if (!std::isfinite(whole) || std::fabs(whole) > 1e12) return std::string();
      // Raw 37 gives 37 / 4 = 9 hours and (37 % 4) * 15 = 15 minutes.
      const auto r = static_cast<long long>(whole);
      // Quarter hours: r div 4 hours and (r mod 4) * 15 minutes.
      return FormatDigits(r / 4, 2) + "u " + FormatDigits((r % 4) * 15, 2) + "m";
    }
    case kValueMs40:
      return FormatWhole(raw * 40) + " mSec";
    default:
      return FormatWhole(raw);
  }
}

}  // namespace vendolar
