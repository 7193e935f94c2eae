#pragma once
// Raw values shown as text: levels by the target's function type,
// durations, temperatures, times of day.
#include <string>
#include <string_view>

#include "project/project.h"
#include "platform/texts.h"

namespace vendolar {

// Value kinds of FormatValue and of the value boxes.
inline constexpr int kValueTemperature = 1;
inline constexpr int kValueMs2 = 2;
inline constexpr int kValueLevel = 3;
inline constexpr int kValueSeconds = 4;
inline constexpr int kValueSeconds15 = 5;
inline constexpr int kValueHalfSeconds = 6;
inline constexpr int kValueTimeOfDay = 7;
inline constexpr int kValueLux = 8;
inline constexpr int kValuePercent = 9;
inline constexpr int kValueCount = 10;
inline constexpr int kValueMs40 = 11;

// The display text of a raw value. functionType matters for kind 3 only;
// decimalSeparator is the user's regional one.
std::string FormatValue(const Project& project, const Texts& texts, int valueKind, float raw,
                        int functionType, std::string_view decimalSeparator = ".");

}  // namespace vendolar
