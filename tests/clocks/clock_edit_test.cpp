// The clock-line dialog's rules: what shows for the choices, the levels some
// functions force, and the date OK stores ("now": Thursday 17 December 2026
// 12:00 unless a case sets another).
#include "clocks/clock_edit.h"

#include <gtest/gtest.h>

#include "tests/clocks/clock_fixture.h"

namespace vendolar::testing {
namespace {

using namespace std::chrono;

// Each case's stored date is the entered one stepped back by whole repeat steps until it is no
// later than Monday 00:00 of now's week. Daily Thursday 17 December 07:00 goes 16, 15, 14 December
// 07:00 (still after Monday 00:00), then 13 December 07:00. Weekly from 6 January 10:00 goes back
// four weeks to 9 December. Monthly from 31 March, with Monday 4 January as the limit, lands on 28
// February, 28 January, then 28 December.
TEST_F(ClockTest, OkStepsTheEnteredDateBackToThisWeeksMonday) {
  // Table and unit are optional so a case can leave the choice empty; count is the repeat count
  // that steps are multiplied by.
  struct Case {
    const char* what;
    local_seconds now;
    std::optional<int> table, unit;
    int count;
    local_seconds entered, stored;
  } cases[] = {
      {"daily Thursday 07:00", At(2026, 12, 17, 12), 0, kRepeatDays, 1, At(2026, 12, 17, 7), At(2026, 12, 13, 7)},
      {"daily Monday 00:00 stays", At(2026, 12, 17, 12), 3, kRepeatDays, 1, At(2026, 12, 14), At(2026, 12, 14)},
      {"weekly three weeks on", At(2026, 12, 17, 12), 4, kRepeatWeeks, 1, At(2027, 1, 6, 10), At(2026, 12, 9, 10)},
      {"monthly from the 31st", At(2027, 1, 4, 9), 0, kRepeatMonths, 1, At(2027, 3, 31, 8), At(2026, 12, 28, 8)},
      {"every 2 days", At(2026, 12, 17, 12), 0, kRepeatWorkdays, 2, At(2026, 12, 19, 6), At(2026, 12, 13, 6)},
      {"once keeps its date", At(2026, 12, 17, 12), 0, kRepeatOnce, 0, At(2027, 2, 1, 6), At(2027, 2, 1, 6)},
      {"before this week stays", At(2026, 12, 17, 12), 0, kRepeatDays, 1, At(2026, 11, 2, 6), At(2026, 11, 2, 6)},
      {"count 0 keeps its date", At(2026, 12, 17, 12), 0, kRepeatDays, 0, At(2027, 2, 1, 6), At(2027, 2, 1, 6)},
      {"no unit chosen", At(2026, 12, 17, 12), 0, std::nullopt, 3, At(2027, 2, 1, 6), At(2027, 2, 1, 6)},
      {"workday table: Sunday before, now's time", At(2026, 12, 17, 12, 34), kTableWorkday, kRepeatDays, 1,
       At(2027, 2, 1, 6), At(2026, 12, 13, 12, 34)},
      {"weekend table on a Sunday", At(2026, 12, 20, 8), kTableWeekend, kRepeatOnce, 0, At(2027, 2, 1, 6),
       At(2026, 12, 13, 8)},
  };
  // The clock is set before each call because the reference Monday comes from now, and both dates
  // are cut to whole minutes to match the minute dates the function works in.
  for (const Case& c : cases) {
    clock.Set(c.now);
    EXPECT_EQ(DialogReferenceDate(c.table, c.unit, c.count, floor<minutes>(c.entered), clock),
              floor<minutes>(c.stored))
        << c.what;
  }
}

// The stored date is stepped back using the date box's 07:00, which is after Monday 00:00, so the
// line moves to Sunday 13 December. Only then does the time box's 00:00 replace the hour and
// minute.
TEST_F(ClockTest, OkWritesTheLineWithTheTimeBoxsTimeAndTheSteppedDate) {
  // A daily Monday 07:00 line whose time is changed to 00:00 is stored on
  // the Sunday: the date box keeps the loaded time of day.
  L(3) = Line(14, 12, 26, 7, 0, 0, kRepeatDays, 1);
  ClockLineChoice choice;
  choice.table = 0;
  choice.repeatUnit = kRepeatDays;
  choice.repeatCount = 1;
  // The high byte carries the function type (2) and the low byte the function number (7); the
  // expected line gets type 2 and FunctionNumber 7.
  choice.itemCode = 2 * 256 + 7;
  // Same packing for the level: type 2 in the high byte, level 128 in the low byte.
  choice.levelBoxValue = 2 * 256 + 128;
  choice.date = AtMinutes(2026, 12, 14, 7, 0);
  choice.hour = 0;
  choice.minute = 0;
  EXPECT_EQ(ApplyClockLineChoice(doc, 3, choice, clock), 0);
  ClockLine expected = Line(13, 12, 26, 0, 0, 0, kRepeatDays, 1, 2, 128);
  expected.FunctionNumber = 7;
  EXPECT_EQ(L(3), expected);
  EXPECT_TRUE(doc.ClocksChanged);

  // Values the controls could not show are written back unchanged.
  L(4) = Line(1, 2, 27, 5, 0, 9, 12, 4, 1, 255);
  ClockLineChoice keep;
  keep.repeatCount = 4;
  keep.itemCode = 1 * 256 + 2;
  keep.levelBoxValue = 1 * 256 + 255;
  keep.date = AtMinutes(2027, 2, 1, 5, 0);
  keep.hour = 6;
  EXPECT_EQ(ApplyClockLineChoice(doc, 4, keep, clock), 9);
  EXPECT_EQ(L(4).Table, 9);
  EXPECT_EQ(L(4).RepeatUnit, 12);
  EXPECT_EQ(L(4).Day, 1);
  EXPECT_EQ(L(4).Month, 2);
  EXPECT_EQ(L(4).Hour, 6);
  EXPECT_EQ(L(4).FunctionNumber, 2);
}

// A level the user left alone is stored as loaded, whatever the box read it
// as; the function types that force full level still get 255.
TEST_F(ClockTest, OkStoresAKeptLevelAsLoadedUnlessTheTypeForcesFull) {
  // Types 2 and 51 keep the loaded 128, and type 1 keeps 3. Types 10, 24, 33 and 54 are forced to
  // 255 even though their level was not touched.
  const std::pair<int, int> cases[] = {{2, 128}, {1, 3}, {51, 128}, {10, 255}, {24, 255}, {33, 255}, {54, 255}};
  for (auto [type, stored] : cases) {
    L(0) = Line(14, 12, 26, 7, 0, 0, kRepeatOnce, 0, 2, 128);
    ClockLineChoice choice;
    choice.table = 0;
    choice.repeatUnit = kRepeatOnce;
    choice.itemCode = type * 256 + 1;
    // The box's low byte is 0, so a stored 128 or 3 can only come from keptLevel.
    choice.levelBoxValue = type * 256 + 0;  // what the box read "0 %" as
    choice.keptLevel = static_cast<std::uint8_t>(type == 1 ? 3 : 128);
    choice.date = AtMinutes(2026, 12, 14, 7, 0);
    ApplyClockLineChoice(doc, 0, choice, clock);
    EXPECT_EQ(L(0).Level, stored) << "type " << type;
  }
}

// The same line is given to both calls: a line made for the dialog is freed, while an existing one
// keeps every field.
TEST_F(ClockTest, CancelFreesOnlyALineMadeForTheDialog) {
  L(0) = Line(14, 12, 26, 7, 0);
  L(1) = Line(14, 12, 26, 7, 0);
  CancelClockLineEdit(doc, 0, kEditNew);
  CancelClockLineEdit(doc, 1, kEditExisting);
  EXPECT_TRUE(L(0).IsFree());
  EXPECT_EQ(L(1), Line(14, 12, 26, 7, 0));
}

// The new-line command: the first free line of those in use gets the
// defaults; without one it says why, and nothing changes.
TEST_F(ClockTest, NewLineTakesTheFirstFreeLineWithItsDefaultsOrSaysWhyNot) {
  L(0) = Line(1, 1, 26, 5, 5);
  NewLineResult r = NewClockLine(doc, *project, 4, clock);
  ASSERT_EQ(r.line, 1);
  ClockLine expected = Line(14, 12, 26, 12, 0, 4, kRepeatDays, 1, 1, 255);
  expected.FunctionNumber = 1;
  EXPECT_EQ(L(1), expected) << "relay 1 on at the present hour, Monday of this week, every day";
  EXPECT_FALSE(doc.ClocksChanged) << "the command marks the change after the dialog";

  // With two lines in use and both taken there is no free line; with none in use the other refusal
  // is given.
  project->MaxClockLines = 2;
  r = NewClockLine(doc, *project, 1, clock);
  EXPECT_EQ(r.line, -1);
  EXPECT_EQ(r.refusal, "No more memory!");
  project->MaxClockLines = 0;
  r = NewClockLine(doc, *project, 1, clock);
  EXPECT_EQ(r.line, -1);
  EXPECT_EQ(r.refusal, "Geen GALDRIN '.NBT' bestand ingeladen, u dient dit eerst te doen!");
}

// The question starts with "Off" for level 0. Deleting zeroes only FunctionType, so every other
// field is unchanged.
TEST_F(ClockTest, DeleteAsksByLevelAndFunctionAndFreesOnlyTheType) {
  L(3) = Line(14, 12, 26, 7, 0, 0, kRepeatDays, 1, 1, 0);
  const std::string q = DeleteQuestion(doc, *project, codes, texts, 3);
  EXPECT_EQ(q.rfind("Mag Off ", 0), 0u) << q;
  // The closing " verwijderd worden?" is 19 characters long.
  EXPECT_EQ(q.substr(q.size() - 19), " verwijderd worden?");
  ClockLine expected = L(3);
  expected.FunctionType = 0;
  DeleteClockLine(doc, 3);
  EXPECT_EQ(L(3), expected);
  EXPECT_TRUE(doc.ClocksChanged);
}

// The clock path is the project file's name without its directory, with a .clk extension; an empty
// project path gives an empty path. The version drops to 1 and the selection to 0.
TEST_F(ClockTest, NewTableIsNamedAfterTheProjectAndKeepsTheChangedMark) {
  struct Case {
    const char* project;
    const char* clk;
  };
  for (const Case c : {Case{"/home/u/Villa.nbt", "Villa.clk"}, Case{"Proj", "Proj.clk"}, Case{"", ""}}) {
    L(0) = Line(14, 12, 26, 7, 0);
    doc.SelectedClock = 1;
    doc.ClocksChanged = true;
    doc.ClkVersion = 7;
    project->NbtPath = c.project;
    StartNewClockTable(doc, *project);
    EXPECT_TRUE(L(0).IsFree()) << c.project;
    EXPECT_EQ(doc.SelectedClock, 0);
    EXPECT_EQ(doc.ClkVersion, 1);
    EXPECT_TRUE(doc.ClocksChanged) << "New does not reset the mark";
    EXPECT_EQ(doc.ClkPath, std::filesystem::path(c.clk)) << c.project;
  }
}

// A type that hides the level replaces the low byte of the box with 255. For example, 10 * 256
// becomes 10 * 256 + 255 = 2815, and 24 * 256 + 7 becomes 24 * 256 + 255. Types 1, 2 and 51 show
// the level and keep the box. No type gives icon 0 and leaves the box unchanged.
TEST(ClockLineDialog, LevelVisibilityIconAndForcedLevel) {
  struct Case {
    std::optional<int> type;
    int box;
    bool shown;
    int icon, boxAfter;
  } cases[] = {
      {24, 24 * 256 + 7, false, 9, 24 * 256 + 255}, {25, 25 * 256, false, 8, 25 * 256 + 255},
      {26, 0, false, 7, 26 * 256 + 255},            {21, 0, false, 6, 21 * 256 + 255},
      {27, 0, false, 6, 27 * 256 + 255},            {32, 0, false, 5, 32 * 256 + 255},
      {49, 0, false, 5, 49 * 256 + 255},            {51, 51 * 256 + 4, true, 3, 51 * 256 + 4},
      {54, 0, false, 4, 54 * 256 + 255},            {10, 10 * 256, false, 1, 2815},
      {1, 1 * 256, true, 2, 1 * 256},               {2, 2 * 256 + 128, true, 1, 2 * 256 + 128},
      {std::nullopt, 2 * 256 + 128, false, 0, 2 * 256 + 128},
  };
  for (const Case& c : cases) {
    const LevelVisibility v = LevelSetting(c.type, c.box);
    EXPECT_EQ(v.levelShown, c.shown) << c.type.value_or(-1);
    EXPECT_EQ(v.icon, c.icon) << c.type.value_or(-1);
    EXPECT_EQ(v.levelBoxValue, c.boxAfter) << c.type.value_or(-1);
  }
}

// No table gives no result. The workday and weekend tables hide all three controls. Once shows the
// unit and date but not the count. Minutes, hours, workdays and days with count 1 hide the date.
// Weeks, months and no unit show everything.
TEST(ClockLineDialog, RepeatAndDateVisibility) {
  struct Case {
    std::optional<int> table, unit;
    const char* text;
    std::optional<RepeatVisibility> expected;
  } cases[] = {
      {std::nullopt, 3, "1", std::nullopt},
      {kTableWorkday, 3, "2", RepeatVisibility{false, false, false}},
      {kTableWeekend, 0, "2", RepeatVisibility{false, false, false}},
      {0, kRepeatOnce, "0", RepeatVisibility{true, false, true}},
      {0, kRepeatMinutes, "5", RepeatVisibility{true, true, false}},
      {3, kRepeatHours, "1", RepeatVisibility{true, true, false}},
      {0, kRepeatDays, "1", RepeatVisibility{true, true, false}},
      {0, kRepeatDays, "2", RepeatVisibility{true, true, true}},
      {4, kRepeatWorkdays, "1", RepeatVisibility{true, true, false}},
      {0, kRepeatWeekendDays, "01", RepeatVisibility{true, true, true}},
      {0, kRepeatWeeks, "1", RepeatVisibility{true, true, true}},
      {0, kRepeatMonths, "1", RepeatVisibility{true, true, true}},
      {0, std::nullopt, "1", RepeatVisibility{true, true, true}},
  };
  for (const Case& c : cases) {
    const auto v = RepeatSetting(c.table, c.unit, c.text);
    // ASSERT rather than EXPECT, because the checks below dereference the expected value.
    ASSERT_EQ(v.has_value(), c.expected.has_value());
    if (!v) continue;
    EXPECT_EQ(v->repeatUnitShown, c.expected->repeatUnitShown) << c.table.value_or(-1) << "/" << c.unit.value_or(-1);
    EXPECT_EQ(v->repeatCountShown, c.expected->repeatCountShown) << c.table.value_or(-1) << "/" << c.unit.value_or(-1);
    EXPECT_EQ(v->dateShown, c.expected->dateShown) << c.table.value_or(-1) << "/" << c.unit.value_or(-1) << " "
                                                   << c.text;
  }
}

}  // namespace
}  // namespace vendolar::testing
