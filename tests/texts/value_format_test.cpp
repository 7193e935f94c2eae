#include <gtest/gtest.h>

#include "texts/value_format.h"
#include "texts_fixture.h"

namespace vendolar {
namespace {

using testing::EnglishState;

// For example, temperature raw 80 gives 80/2 − 40 = 0.0 °C, and kind 7 raw 403 gives 403/4 = 100u
// with remainder 3 × 15 = 45m.
TEST(FormatValue, EveryValueKind) {
  EnglishState s;
  const struct {
    int kind;
    float raw;
    int type;
    const char* sep;
    const char* text;
  } cases[] = {
      {1, 120, 0, ".", "20.0 °C"},
      {1, 0, 0, ".", "-40.0 °C"},
      {1, 121, 0, ",", "20,5 °C"},
      {1, 80, 0, ".", "0.0 °C"},
      {2, 50, 0, ".", "100 mSec"},
      {4, 30, 0, ".", "30 Sec"},
      {4, 0, 0, ".", "0 Sec"},
      {4, -5, 0, ".", "-5 Sec"},
      {5, 32767, 0, ".", "32767 Sec"},
      {6, 5, 0, ".", "2.5 s"},
      {6, 5, 0, ",", "2,5 s"},
      {6, 255, 0, ".", "127.5 s"},
      {7, 30, 0, ".", "07u 30m"},
      {7, 95, 0, ".", "23u 45m"},
      {7, 0, 0, ".", "00u 00m"},
      {7, 403, 0, ".", "100u 45m"},
      {8, 40, 0, ".", "40"},
      {9, 40, 0, ".", "40"},
      {10, 7, 0, ".", "7"},
      {11, 25, 0, ".", "1000 mSec"},
      {12, 2.5f, 0, ".", "2"},
      {0, 3.5f, 0, ".", "4"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatValue(s.project, s.texts, c.kind, c.raw, c.type, c.sep), c.text)
        << "kind " << c.kind << " raw " << c.raw;
}

// Each case formats kind 3 with the default separator for the given target function type.
TEST(FormatValue, LevelsByTheTargetsFunctionType) {
  EnglishState s;
  const struct {
    int type;
    float raw;
    const char* text;
  } cases[] = {
      {1, 0, "Off"},        {1, 255, "On"},     {1, 1, "On"},       {1, 3, "Uncoupled"}, {1, 128, "????"},
      {2, 3, "Uncoupled"},  {2, 0, "0 %"},      {2, 255, "100 %"},  {2, 127, "50 %"},    {2, 128, "0 %"},
      {2, 2, "1 %"},        {51, 7, "7"},       {52, 200, "200"},   {55, 0, "Down"},     {55, 255, "Up"},
      {55, 3, "????"},      {8, 3, "????"},     {8, 0, "Off"},      {8, 255, "On"},      {6, 127, "????"},
      {44, 9, "????"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatValue(s.project, s.texts, 3, c.raw, c.type), c.text) << "type " << c.type << " raw " << c.raw;
}

TEST(FormatValue, LevelWordsComeFromTheCurrentLanguageBlock) {
  EnglishState s;
  // Only 403 and 401 are given German words; the offset set after them makes the lookup use this
  // block.
  s.table.Set(20000 + 403, "Aus");
  s.table.Set(20000 + 401, "Entkoppelt");
  s.project.SystemSettings.LanguageOffset = 20000;
  EXPECT_EQ(FormatValue(s.project, s.texts, 3, 0, 1), "Aus");
  EXPECT_EQ(FormatValue(s.project, s.texts, 3, 3, 2), "Entkoppelt");
}

}  // namespace
}  // namespace vendolar
