/*
 * Tests ParseValueBox and StepValueBox, which read or step the text of a value box against a value
 * kind and min/max limits, then write back the shown text and a string tag. The file also tests
 * the text helpers NumberFromText and FindSubstring. For kind 3 (levels), the tag packs the
 * target's function type and a raw byte, and the expected text depends on that function type.
 * Every case runs on an EnglishState fixture, so words such as On, Off and Uncoupled come from its
 * table. The separator given in the context picks the decimal mark that is shown.
 */
#include "texts/value_box.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/text_util.h"
#include "texts/texts_fixture.h"

namespace vendolar {
namespace {

using testing::EnglishState;

// Function type numbers, matching the FillCodes entries REL, DIM, U/D, KEY and the AUD Button.
constexpr int kRelay = 1, kDimmer = 2, kMotorUpDown = 55, kButtonSim = 52, kAudioButton = 44;

// Packs type and raw byte into a decimal string. For example, Tag(2, 127) = 2*256+127 = "639", and
// Tag(2, 3) = "515"; several cases write these literals directly.
std::string Tag(int type, int raw) { return std::to_string(type * 256 + raw); }

// One parse case: the typed text, the tag before, the kind and limits, then the expected shown
// text, the tag after and whether the result is flagged as corrected.
struct ParseCase {
  const char* text;
  std::string tag;  // before
  int kind;
  double min, max;
  const char* shown;
  std::string tagAfter;
  bool corrected;
};

class ValueBoxes : public ::testing::Test {
 protected:
  // The context bundles project, texts and separator. The default "." gives point decimals.
  ValueBoxContext Context(const char* sep = ".") { return {s.project, s.texts, sep}; }
  // Checks the corrected flag, the rewritten text and the rewritten tag of one case. Each failure
  // message names the input text and kind.
  void ExpectParse(const ParseCase& c, const char* sep = ".") {
    ValueBox box{c.text, c.tag};
    EXPECT_EQ(ParseValueBox(Context(sep), box, c.kind, c.min, c.max).corrected, c.corrected)
        << "'" << c.text << "' kind " << c.kind;
    EXPECT_EQ(box.Text, c.shown) << "'" << c.text << "' kind " << c.kind;
    EXPECT_EQ(box.Tag, c.tagAfter) << "'" << c.text << "' kind " << c.kind;
  }
  EnglishState s;
};

TEST_F(ValueBoxes, LevelsOfRelaysDimmersAndOtherTypes) {
  // A dimmer percent maps to raw by ×2.55, truncated. For example, 50 % → 127.5 → 127, and a
  // minimum of 20 % → raw 51. Text that does not parse leaves the old raw value and sets
  // corrected.
  const ParseCase cases[] = {
      // Dimmer, limits 0 and 100.
      {"50", Tag(kDimmer, 0), 3, 0, 100, "50 %", "639", false},
      {"100", Tag(kDimmer, 0), 3, 0, 100, "On", Tag(kDimmer, 255), false},
      {"0", Tag(kDimmer, 127), 3, 0, 100, "Off", Tag(kDimmer, 0), false},
      {"102", Tag(kDimmer, 0), 3, 0, 100, "On", Tag(kDimmer, 255), false},
      {"110", Tag(kDimmer, 0), 3, 0, 100, "Uncoupled", "515", false},
      {"Off", Tag(kDimmer, 127), 3, 0, 100, "Off", Tag(kDimmer, 0), false},
      {"off ", Tag(kDimmer, 127), 3, 0, 100, "Off", Tag(kDimmer, 0), false},
      {" Off", Tag(kDimmer, 127), 3, 0, 100, "50 %", Tag(kDimmer, 127), true},  // a leading blank hides the word
      {"", Tag(kDimmer, 127), 3, 0, 100, "50 %", Tag(kDimmer, 127), true},
      {"abc", Tag(kDimmer, 127), 3, 0, 100, "50 %", Tag(kDimmer, 127), true},
      {"Level 2,5 %", Tag(kDimmer, 0), 3, 0, 100, "2 %", Tag(kDimmer, 5), false},
      {"70", Tag(kDimmer, 0), 3, 0, 50, "50 %", Tag(kDimmer, 127), true},
      {"5", Tag(kDimmer, 0), 3, 20, 100, "20 %", Tag(kDimmer, 51), true},
      // Typed numbers outside 0..255 read as 0 or 255.
      {"300", Tag(kDimmer, 0), 3, 0, 100, "Uncoupled", Tag(kDimmer, 3), false},
      {"-5", Tag(kDimmer, 127), 3, 0, 100, "Off", Tag(kDimmer, 0), false},
      {"300", Tag(kRelay, 0), 3, 0, 100, "Uncoupled", Tag(kRelay, 3), false},
      {"300", Tag(kMotorUpDown, 0), 3, 0, 100, "Up", Tag(kMotorUpDown, 255), false},
      // Relay.
      {"75", Tag(kRelay, 0), 3, 0, 100, "On", Tag(kRelay, 255), false},
      {"30", Tag(kRelay, 255), 3, 0, 100, "Off", Tag(kRelay, 0), false},
      {"Uncoupled", Tag(kRelay, 0), 3, 0, 100, "Uncoupled", Tag(kRelay, 3), false},
      {"UNCOUPLED", Tag(kRelay, 0), 3, 0, 100, "Uncoupled", Tag(kRelay, 3), false},
      {"1", Tag(kRelay, 1), 3, 0, 100, "Off", Tag(kRelay, 0), false},
      // Motor up/down.
      {"Up", Tag(kMotorUpDown, 0), 3, 0, 100, "Up", Tag(kMotorUpDown, 255), false},
      {"70", Tag(kMotorUpDown, 0), 3, 0, 100, "Up", Tag(kMotorUpDown, 255), false},
      {"Down", Tag(kMotorUpDown, 255), 3, 0, 100, "Down", Tag(kMotorUpDown, 0), false},
      {"20", Tag(kMotorUpDown, 255), 3, 0, 100, "Down", Tag(kMotorUpDown, 0), false},
      // Button simulation: limits 1 and 8 whatever the caller passed.
      {"12", Tag(kButtonSim, 1), 3, 0, 100, "8", Tag(kButtonSim, 8), true},
      {"0", Tag(kButtonSim, 1), 3, 0, 100, "1", Tag(kButtonSim, 1), true},
      {"4", Tag(kButtonSim, 1), 3, 0, 100, "4", Tag(kButtonSim, 4), false},
      {"12", Tag(kAudioButton, 0), 3, 0, 100, "9", Tag(kAudioButton, 9), false},
      {"On", Tag(51, 0), 3, 0, 100, "100", Tag(51, 100), false},
      // Other function types: On or Off.
      {"49", Tag(8, 255), 3, 0, 100, "Off", Tag(8, 0), false},
      {"On", Tag(8, 0), 3, 0, 100, "On", Tag(8, 255), false},
      // The tag is 32 bits, so large function types stay in step.
      {"On", Tag(200, 0), 3, 0, 100, "On", Tag(200, 255), false},
      {"", Tag(200, 255), 3, 0, 100, "On", Tag(200, 255), true},
      // An empty or non-numeric tag counts as type 0, raw 0.
      {"", "", 3, 0, 100, "Off", "0", true},
      {"", "x12", 3, 0, 100, "Off", "0", true},
  };
  // One fixture is shared by every case, so the cases depend on no state apart from their own tag.
  for (const auto& c : cases) ExpectParse(c);
}

TEST_F(ValueBoxes, EveryOtherValueKind) {
  // When a value falls outside its limits, the expected result either clamps it to the limit or
  // restores the tag it had before; the trailing comments mark which. Temperature raw counts half
  // degrees from -40: 20.5 → (20.5+40)×2 = 121. Kind 2 halves milliseconds (100 → 50), kind 6
  // doubles seconds (2.5 → 5), kind 7 counts quarter hours (2u 15m → 2×4+1 = 9), and kind 11
  // divides by 40 (1000 → 25).
  const ParseCase cases[] = {
      // Temperature, limits -40 and 80 (raw 0 and 240).
      {"20.5", "0", 1, -40, 80, "20.5 °C", "121", false},
      {"-10", "0", 1, -40, 80, "-10.0 °C", "60", false},
      {"85", "0", 1, -40, 80, "80.0 °C", "240", true},
      {"90", "0", 1, -40, 80, "80.0 °C", "240", true},     // limited, not wrapped to -38.0 °C
      {"200", "0", 1, -40, 200, "87.5 °C", "255", false},  // limited to the byte
      {"-60", "0", 1, -60, 80, "-40.0 °C", "0", false},
      // 2 ms units.
      {"100", "0", 2, 0, 510, "100 mSec", "50", false},
      {"600", "7", 2, 0, 510, "14 mSec", "7", true},  // 300 does not fit the byte: restored
      // Seconds.
      {"7 Sec", "0", 4, 0, 300, "7 Sec", "7", false},
      {"40000", "30", 4, 0, 50000, "30 Sec", "30", true},  // not a 16-bit number: restored
      {"400", "30", 5, 0, 300, "300 Sec", "300", true},
      // Half seconds.
      {"2.5", "0", 6, 0, 100, "2.5 s", "5", false},
      {"2,5 s", "0", 6, 0, 100, "2.5 s", "5", false},
      {"200", "9", 6, 0, 127.5, "4.5 s", "9", true},  // 400 half seconds: restored
      // Time of day in quarter hours.
      {"02u 15m", "0", 7, 0, 255, "02u 15m", "9", false},
      {"1u 30m", "0", 7, 0, 255, "01u 30m", "6", false},
      {"2U 15M", "0", 7, 0, 255, "02u 00m", "8", false},
      {"2u", "0", 7, 0, 255, "02u 00m", "8", false},
      {"2u xx", "5", 7, 0, 255, "01u 15m", "5", true},  // minutes without a number: restored
      {"70u", "0", 7, 0, 1000, "63u 45m", "255", true},  // capped at the byte: corrected
      // Light level.
      {"99 Lux", "0", 8, 0, 255, "99 Lux", "80", false},
      {"0", "5", 8, 0, 255, "0.00 Lux", "0", false},
      {"-1", "40", 8, 0, 255, "9.0 Lux", "40", true},
      {"-0.5", "40", 8, 0, 255, "9.0 Lux", "40", true},  // negative raw: restored
      // Percent.
      {"50 %", "0", 9, 0, 100, "50 %", "50", false},
      // The tag keeps a byte: what shows is not what was typed.
      {"400", "0", 9, 0, 1000, "255 %", "255", true},
      {"300", "0", 9, 0, 1000, "255 %", "255", true},
      // Plain count.
      {"7 times", "1", 10, 0, 100, "7", "7", false},
      {"250", "1", 10, 0, 100, "100", "100", true},
      {"-", "5", 10, -10, 100, "0", "0", false},
      {"On", "5", 10, 0, 100, "100", "100", false},
      {"Off", "5", 10, 0, 100, "0", "0", false},
      {"", "5", 10, 0, 100, "5", "5", true},
      {"   ", "5", 10, 0, 100, "5", "5", true},
      {"3", "5", 42, 0, 100, "3", "3", false},  // unknown kinds count
      // 40 ms units.
      {"1000", "0", 11, 0, 10000, "1000 mSec", "25", false},
      {"20000", "3", 11, 0, 10000, "120 mSec", "3", true},
  };
  // The same loop as for levels, with the default point separator.
  for (const auto& c : cases) ExpectParse(c);
}

TEST_F(ValueBoxes, ShownDecimalsUseTheRegionalSeparator) {
  // Input may use either mark, but the output uses the separator passed in, so 20.5 is shown as
  // "20,5 °C".
  ExpectParse({"20.5", "0", 1, -40, 80, "20,5 °C", "121", false}, ",");
  ExpectParse({"2,5", "0", 6, 0, 100, "2,5 s", "5", false}, ",");
  ExpectParse({"9", "0", 8, 0, 255, "9,0 Lux", "40", false}, ",");
}

// rawMin and rawMax give the limits converted to raw units. For example, kind 1 maps -40..80 to
// 0..240, kind 2 maps 10..100 ms to 5..50, and kind 11 maps 40..400 to 1..10. Button simulation
// reports 1..8 whatever limits were passed.
TEST_F(ValueBoxes, LimitsComeBackInRawUnits) {
  const struct {
    int kind;
    std::string tag;
    double min, max;
    double rawMin, rawMax;
  } cases[] = {
      {1, "0", -40, 80, 0, 240},       {2, "0", 10, 100, 5, 50},     {3, Tag(kDimmer, 0), 0, 100, 0, 255},
      {3, Tag(kDimmer, 0), 50, 105, 127, 256},                       {3, Tag(kButtonSim, 1), 0, 100, 1, 8},
      {6, "0", 1, 10, 2, 20},          {11, "0", 40, 400, 1, 10},    {10, "0", 1, 100, 1, 100},
  };
  for (const auto& c : cases) {
    // An empty text is enough here, since only the returned limits are checked.
    ValueBox box{"", c.tag};
    const ValueBoxResult r = ParseValueBox(Context(), box, c.kind, c.min, c.max);
    EXPECT_DOUBLE_EQ(r.rawMin, c.rawMin) << "kind " << c.kind;
    EXPECT_DOUBLE_EQ(r.rawMax, c.rawMax) << "kind " << c.kind;
  }
}

TEST_F(ValueBoxes, WordsAreRecognisedCaseBlindByUnicode) {
  // Words are placed at 10000 plus the English number, forming a second language block.
  s.table.Set(10000 + 402, "Aan");
  s.table.Set(10000 + 404, "Aan");
  s.table.Set(10000 + 1044, "Op");
  s.table.Set(10000 + 403, "één");
  s.table.Set(10000 + 405, "Uit");
  s.table.Set(10000 + 1045, "Neer");
  s.table.Set(10000 + 401, "Ontkoppeld");
  // Set after the words, and read live by texts, so the parse looks up the Dutch block.
  s.project.SystemSettings.LanguageOffset = 10000;
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {{"ÉÉN", "één"}, {"Één  ", "één"}, {"EEN", "????"}, {"aan", "Aan"}, {"ONTKOPPELD", "Ontkoppeld"}};
  for (const auto& c : cases) {
    ValueBox box{c.text, Tag(kRelay, 127)};
    ParseValueBox(Context(), box, 3, 0, 100);
    EXPECT_EQ(box.Text, c.shown) << c.text;
  }
  // Checks the folding itself: ß stays ß, and a final ς folds to Σ.
  EXPECT_EQ(FoldUpper("ßtraße ÿ ő ж ς"), "ßTRAßE Ÿ Ő Ж Σ");
}

struct StepCase {
  bool up;
  std::string tag;
  int kind;
  double min, max;
  const char* shown;
  std::string tagAfter;
};

// Each case starts with an empty text, so the step begins from the raw byte in the tag. A dimmer
// steps 5 percent points: 127 → 55 % × 2.55 = 140. An up step from Uncoupled (raw 3) stays
// Uncoupled only when the maximum reaches 105. Kind 7 steps one hour (95 → 99), kind 4 steps 5,
// kind 5 steps 15, and kind 9 stops at 255.
TEST_F(ValueBoxes, StepsByKindAndFunctionType) {
  const StepCase cases[] = {
      // Relays toggle on the percent scale.
      {true, Tag(kRelay, 0), 3, 0, 100, "On", Tag(kRelay, 255)},
      {false, Tag(kRelay, 255), 3, 0, 100, "Off", Tag(kRelay, 0)},
      {true, Tag(kRelay, 255), 3, 0, 100, "On", Tag(kRelay, 255)},
      {false, Tag(kRelay, 0), 3, 0, 100, "Off", Tag(kRelay, 0)},
      {false, Tag(kRelay, 3), 3, 0, 105, "On", Tag(kRelay, 255)},
      {true, Tag(kRelay, 3), 3, 0, 105, "Uncoupled", Tag(kRelay, 3)},
      {true, Tag(kRelay, 3), 3, 0, 100, "On", Tag(kRelay, 255)},
      // Dimmers: 5 percent points; Uncoupled only when the limit admits it.
      {true, Tag(kDimmer, 127), 3, 0, 100, "55 %", Tag(kDimmer, 140)},
      {true, Tag(kDimmer, 255), 3, 0, 100, "On", Tag(kDimmer, 255)},
      {true, Tag(kDimmer, 255), 3, 0, 105, "Uncoupled", Tag(kDimmer, 3)},
      {false, Tag(kDimmer, 0), 3, 0, 100, "Off", Tag(kDimmer, 0)},
      {false, Tag(kDimmer, 5), 3, 0, 100, "Off", Tag(kDimmer, 0)},
      // Motor up/down toggles by 255.
      {true, Tag(kMotorUpDown, 0), 3, 0, 100, "Up", Tag(kMotorUpDown, 255)},
      {false, Tag(kMotorUpDown, 255), 3, 0, 100, "Down", Tag(kMotorUpDown, 0)},
      // A step past 255 keeps the function type in the tag intact.
      {true, Tag(8, 255), 3, 0, 105, "On", Tag(8, 255)},
      {true, Tag(kAudioButton, 9), 3, 0, 100, "9", Tag(kAudioButton, 9)},
      {true, Tag(kAudioButton, 3), 3, 0, 100, "4", Tag(kAudioButton, 4)},
      {true, Tag(kButtonSim, 8), 3, 0, 100, "8", Tag(kButtonSim, 8)},
      {false, Tag(kButtonSim, 2), 3, 0, 100, "1", Tag(kButtonSim, 1)},
      // Other kinds.
      {false, "1", 10, 1, 100, "1", "1"},
      {true, "99", 10, 1, 100, "100", "100"},
      {true, "95", 7, 0, 255, "24u 45m", "99"},
      {true, "253", 7, 0, 255, "63u 45m", "255"},
      {true, "10", 4, 0, 300, "15 Sec", "15"},
      {true, "10", 5, 0, 300, "25 Sec", "25"},
      {true, "121", 1, -40, 80, "21.0 °C", "122"},
      {false, "1", 6, 0, 100, "0.0 s", "0"},
      {true, "254", 9, 0, 1000, "255 %", "255"},
      // So does a step below 0.
      {false, Tag(8, 0), 9, -10, 100, "0 %", Tag(8, 0)},
  };
  for (const auto& c : cases) {
    ValueBox box{"", c.tag};
    // The step size is left out, so each kind's default step applies.
    StepValueBox(Context(), c.up, box, c.kind, c.min, c.max);
    EXPECT_EQ(box.Text, c.shown) << "tag " << c.tag << " kind " << c.kind << (c.up ? " up" : " down");
    EXPECT_EQ(box.Tag, c.tagAfter) << "tag " << c.tag << " kind " << c.kind << (c.up ? " up" : " down");
  }
}

TEST_F(ValueBoxes, StepReadsTheTypedTextFirstAndTakesAGivenStep) {
  ValueBox box{"20", "1"};
  // Text typed since the last parse is read before stepping, and 10.0 overrides the default step:
  // 20 + 10 = 30.
  EXPECT_FALSE(StepValueBox(Context(), true, box, 10, 0, 100, 10.0).corrected);
  EXPECT_EQ(box.Text, "30");
  box = {"", "7"};
  // An empty text is not read; the step starts from tag 7 and moves down to 6, and the empty text
  // counts as corrected.
  EXPECT_TRUE(StepValueBox(Context(), false, box, 10, 0, 100).corrected);  // the empty text was corrected
  EXPECT_EQ(box.Text, "6");
  box = {"50", Tag(kDimmer, 0)};
  // The dimmer steps from the typed 50 % by the given 20 points.
  EXPECT_FALSE(StepValueBox(Context(), true, box, 3, 0, 100, 20.0).corrected);
  EXPECT_EQ(box.Text, "70 %");
}

// The cases show the first number in the text returned with a point decimal. The span can begin
// with a minus sign and continue through digits and marks: "-5-3" gives "-5", while "5-3" is kept
// whole. Text with no digit gives "".
TEST(NumberFromText, FirstNumberWithPointSeparator) {
  const struct {
    const char* text;
    const char* number;
  } cases[] = {
      {"50 %", "50"},  {"Level 2,5", "2.5"}, {"-5-3", "-5"}, {"1.2.3", "1.2"}, {",5", ".5"},
      {"abc", ""},     {" 12abc", "12"},     {"-", "-"},     {"", ""},        {"5-3", "5-3"},
      {"12   ", "12"}, {"a1b2", "1"},        {"02u 15m", "02"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFromText(c.text), c.number) << c.text;
}

// Case-sensitive, so "U" is not found in "02u". An empty needle gives 1 in "x" but 0 in an empty
// text.
TEST(FindSubstring, OneBasedPositionOrZero) {
  const struct {
    const char* a;
    const char* b;
    int pos;
  } cases[] = {{"u", "02u 15m", 3}, {"", "", 0}, {"", "x", 1}, {"U", "02u", 0},
               {"15m", "02u 15m", 5}, {"mm", "02u 15m", 0}, {"x", "", 0}};
  for (const auto& c : cases) EXPECT_EQ(FindSubstring(c.a, c.b), c.pos) << c.a << " in " << c.b;
}

}  // namespace
}  // namespace vendolar
