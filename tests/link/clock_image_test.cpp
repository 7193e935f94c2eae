// The clock table's image: dates brought up to date, the lists of the clock
// tables, the columns and level codes, the time bytes, and the received
// image read back into the clock lines. "Now" is fixed; expected images are
// written here from the documented layout.
#include "link/clock_image.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "link/central_tables.h"
#include "tests/clocks/clock_fixture.h"

namespace vendolar::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono;

// A clock that moves on by one second each time it is read.
class TickingClock : public Clock {
 public:
  explicit TickingClock(local_seconds start) : next_(start) {}
  local_seconds Now() const override { return next_++; }
  steady_clock::time_point Monotonic() const override { return {}; }
  int Readings() const { return static_cast<int>((next_ - first_).count()); }

 private:
  mutable local_seconds next_;
  local_seconds first_ = next_;
};

// The image of the documented layout for lines 0..n-1: the lines' own
// fields, the level column as given, the heads and the time bytes.
Bytes DocumentedImage(const std::array<ClockLine, 100>& lines, int n, const Bytes& levels,
                      const std::array<std::uint8_t, 5>& heads, const std::array<std::uint8_t, 7>& time) {
  Bytes out(static_cast<std::size_t>(13 * n + 12));
  for (int i = 0; i < n; ++i) {
    const ClockLine& l = lines[static_cast<std::size_t>(i)];
    const Bytes seven = {l.Hour, l.Minute, l.Day, l.Month, 0, l.Year, l.Table};
    std::copy(seven.begin(), seven.end(), out.begin() + 7 * i);
    out[static_cast<std::size_t>(7 * n + i)] = l.RepeatUnit;
    out[static_cast<std::size_t>(8 * n + i)] = l.RepeatCount;
    out[static_cast<std::size_t>(9 * n + i)] = l.FunctionType;
    out[static_cast<std::size_t>(10 * n + i)] = l.FunctionNumber;
    out[static_cast<std::size_t>(11 * n + i)] = levels[static_cast<std::size_t>(i)];
    out[static_cast<std::size_t>(12 * n + i)] = l.NextInTable;
  }
  std::copy(heads.begin(), heads.end(), out.begin() + 13 * n);
  std::copy(time.begin(), time.end(), out.begin() + 13 * n + 5);
  return out;
}

class ClockImageTest : public ClockTest {
 protected:
  ClockImageTest() { AllocCentralTables(store, kLastTableNumber); }

  CentralTable& Image() { return store.CentralTables[kClockTableNumber]; }
  bool Build(bool setTime = false) {
    return BuildClockImage(store, kClockTableNumber, doc, *project, clock, setTime);
  }
  bool Parse() { return ParseClockImage(store, kClockTableNumber, doc, *project); }
  Bytes Raw(std::size_t from, std::size_t count) {
    return Bytes(Image().RawBytes.begin() + static_cast<long>(from),
                 Image().RawBytes.begin() + static_cast<long>(from + count));
  }
  // The list of clock table t as the image links it, at most n steps.
  std::vector<int> ListOf(int t, int n = 100) {
    std::vector<int> out;
    std::uint8_t k = Image().RawBytes[static_cast<std::size_t>(13 * n + t)];
    while (k != 0xFE && out.size() <= static_cast<std::size_t>(n)) {
      out.push_back(k);
      k = Image().RawBytes[static_cast<std::size_t>(12 * n + k)];
    }
    return out;
  }

  CentralTableStore store;
};

TEST_F(ClockImageTest, WithoutUsedLinesTheLinesGoAsStoredOutsideEveryList) {
  // Free entries keep whatever their fields hold, old links included.
  L(0) = Line(3, 4, 5, 7, 9, 2, 3, 4, 0, 255);
  L(0).FunctionNumber = 6;
  L(0).NextInTable = 0x11;
  L(0).TableHead = 0x22;
  L(57) = Line(31, 12, 99, 23, 59, 4, 7, 100, 0, 3);
  L(99).TableHead = 0x33;
  const std::array<ClockLine, 100> stored = doc.ClockLines;
  doc.ClocksChanged = false;

  ASSERT_TRUE(Build());

  EXPECT_EQ(Image().RawCount, 1312);
  EXPECT_EQ(Raw(1200, 100), Bytes(100, 0xFF));
  EXPECT_EQ(Raw(1300, 5), Bytes(5, 0xFE));
  EXPECT_EQ(Raw(1305, 7), Bytes(7, 0));
  std::array<ClockLine, 100> expected = stored;
  for (int i = 0; i < 100; ++i) {
    expected[static_cast<std::size_t>(i)].NextInTable = 0xFF;
    expected[static_cast<std::size_t>(i)].TableHead = 0xFE;
  }
  Bytes levels(100, 0);
  levels[0] = 1;  // 255 goes as 1 on a line that is no dimmer
  levels[57] = 3;
  EXPECT_EQ(Raw(0, 1312), DocumentedImage(expected, 100, levels, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE}, {}));
  EXPECT_EQ(doc.ClockLines, expected);
  EXPECT_FALSE(doc.ClocksChanged);

  // Trimmed, the table ends with its last head.
  TrimTables(store, kClockTableNumber, kClockTableNumber);
  EXPECT_EQ(Image().SendCount, 1305);
}

TEST_F(ClockImageTest, TimeBytesComeFromOneReadingOfTheClock) {
  clock.Set(At(2025, 3, 9, 13, 45) + seconds{30});  // a Sunday
  ASSERT_TRUE(Build(true));
  EXPECT_EQ(Raw(1305, 7), (Bytes{0x0D, 0x2D, 0x09, 0x03, 0x1E, 0x19, 0x07}));

  // A clock read just before midnight that moves on as it is read: every
  // byte, and yesterday's date of a workday line, belong to one instant.
  TickingClock ticking(At(2025, 3, 9, 23, 59) + seconds{59});
  L(0) = Line(1, 1, 27, 6, 30, kTableWorkday);
  ASSERT_TRUE(BuildClockImage(store, kClockTableNumber, doc, *project, ticking, true));
  EXPECT_EQ(Raw(1305, 7), (Bytes{23, 59, 9, 3, 59, 25, 7}));
  EXPECT_EQ(ticking.Readings(), 1);
  EXPECT_EQ(Raw(0, 7), (Bytes{6, 30, 8, 3, 0, 25, kTableWorkday}));
}

struct DateCase {
  const char* name;
  local_seconds now;
  ClockLine line;
  int day, month, year2;  // the date the line ends with
  bool used;              // still a used line
};

TEST_F(ClockImageTest, DatesMoveToTheLatestOccurrenceNotAfterNow) {
  const local_seconds noon = At(2026, 12, 17, 12, 0);  // Thursday
  const std::vector<DateCase> cases = {
      {"every 2 days, 4 days back at 14:00, built at 12:00", noon, Line(13, 12, 26, 14, 0, 0, kRepeatDays, 2),
       15, 12, 26, true},
      {"every 2 days, 4 days back at 14:00, built at 15:00", At(2026, 12, 17, 15, 0),
       Line(13, 12, 26, 14, 0, 0, kRepeatDays, 2), 17, 12, 26, true},
      {"every 2 days at the very minute, with seconds past it", noon + seconds{30},
       Line(15, 12, 26, 12, 0, 0, kRepeatDays, 2), 17, 12, 26, true},
      {"every 26 hours, an occurrence at the very minute, seconds past it: stepped on, then back",
       noon + seconds{30},
       Line(11, 12, 26, 0, 0, 0, kRepeatHours, 26), 16, 12, 26, true},
      {"monthly on the 31st: each month's step goes on from the shortened day", noon,
       Line(31, 1, 26, 10, 0, 0, kRepeatMonths, 1), 28, 11, 26, true},
      {"monthly on the 31st of October: 30 November", noon, Line(31, 10, 26, 10, 0, 0, kRepeatMonths, 1), 30,
       11, 26, true},
      {"monthly from a future 31st, stepped back", noon, Line(31, 3, 27, 10, 0, 0, kRepeatMonths, 1), 28, 11,
       26, true},
      {"weekly, a future date landing on now exactly", noon, Line(31, 12, 26, 12, 0, 0, kRepeatWeeks, 2), 17,
       12, 26, true},
      {"once, a minute ago: freed", noon, Line(17, 12, 26, 11, 59, kTableSimulation), 17, 12, 26, false},
      {"once, half a minute ago: freed", noon + seconds{30}, Line(17, 12, 26, 12, 0), 17, 12, 26, false},
      {"once, at now: kept", noon, Line(17, 12, 26, 12, 0), 17, 12, 26, true},
      {"once, a minute ahead: kept", noon, Line(17, 12, 26, 12, 1, kTableSpecial), 17, 12, 26, true},
      {"workday table dated next year: yesterday", noon, Line(5, 6, 27, 7, 15, kTableWorkday, kRepeatDays, 1),
       16, 12, 26, true},
      {"weekend table, once and long past: yesterday, never freed", noon, Line(1, 1, 20, 9, 0, kTableWeekend),
       16, 12, 26, true},
      {"every 30 hours at 23:00: the backward steps end on the 16th", noon,
       Line(10, 12, 26, 23, 0, 0, kRepeatHours, 30), 16, 12, 26, true},
      {"every 90 minutes: the date moves, hour and minute stay", noon,
       Line(10, 12, 26, 8, 0, 0, kRepeatMinutes, 90), 17, 12, 26, true},
      {"every 7 minutes since 1970: stepped in one go", noon, Line(1, 1, 70, 0, 0, 0, kRepeatMinutes, 7), 17,
       12, 26, true},
      {"every 255 weeks: the next occurrence lies past 2029, the latest is the stored one", noon,
       Line(10, 12, 26, 12, 0, 0, kRepeatWeeks, 255), 10, 12, 26, true},
      {"every 100 months: the next occurrence lies in 2034", noon, Line(15, 1, 26, 8, 0, 0, kRepeatMonths, 100), 15,
       1, 26, true},
      {"workdays step as plain days", noon, Line(10, 12, 26, 13, 0, 0, kRepeatWorkdays, 3), 16, 12, 26, true},
      {"impossible date (31 November), every 2 days at 14:00: from today", noon,
       Line(31, 11, 26, 14, 0, 0, kRepeatDays, 2), 15, 12, 26, true},
      {"impossible date, once: today, kept", noon, Line(31, 11, 26, 14, 0, kTableSpecial), 17, 12, 26, true},
      {"repeat count 0: no step, sent as stored", noon, Line(3, 2, 21, 8, 0, 0, kRepeatDays, 0), 3, 2, 21, true},
      {"repeat count 0, impossible date: as stored", noon, Line(31, 2, 21, 8, 0, 0, kRepeatMonths, 0), 31, 2, 21,
       true},
      {"unit 9, past: freed", noon, Line(1, 12, 26, 8, 0, 0, 9, 1), 1, 12, 26, false},
      {"unit 9, ahead: kept as it is", noon, Line(1, 12, 27, 8, 0, 0, 9, 1), 1, 12, 27, true},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Set(c.now);
    doc = ClockDoc{};
    doc.ClocksChanged = true;
    L(4) = c.line;
    ASSERT_TRUE(Build());
    const ClockLine& got = L(4);
    EXPECT_EQ((std::array<int, 3>{got.Day, got.Month, got.Year}), (std::array<int, 3>{c.day, c.month, c.year2}));
    EXPECT_EQ(got.Hour, c.line.Hour);
    EXPECT_EQ(got.Minute, c.line.Minute);
    EXPECT_EQ(got.FunctionType, c.used ? c.line.FunctionType : 0);
    // The image carries the line as the build left it.
    EXPECT_EQ(Raw(7 * 4, 7), (Bytes{got.Hour, got.Minute, got.Day, got.Month, 0, got.Year, got.Table}));
    EXPECT_EQ(Raw(900 + 4, 1), Bytes{got.FunctionType});
    if (!c.used) EXPECT_EQ(Raw(1200 + 4, 1), Bytes{0xFF});
    EXPECT_TRUE(doc.ClocksChanged);
  }
}

TEST_F(ClockImageTest, ListsRunLatestFirstWithEqualDatesInIndexOrder) {
  // Simulation table, one-time lines ahead of now (Thursday 17 December 2026
  // 12:00), among lines of other tables and a line already past.
  L(2) = Line(20, 12, 26, 10, 0, kTableSimulation);
  L(3) = Line(25, 12, 26, 10, 0, kTableContinue);
  L(5) = Line(25, 12, 26, 10, 0, kTableSimulation);
  L(7) = Line(20, 12, 26, 10, 0, kTableSimulation);
  L(8) = Line(1, 12, 26, 10, 0, kTableSimulation);  // past: freed, in no list
  L(9) = Line(18, 12, 26, 10, 0, kTableSimulation);
  L(11) = Line(20, 12, 26, 10, 0, kTableSimulation);
  // Workday lines all take yesterday's date: latest time of day first.
  L(12) = Line(1, 1, 26, 6, 0, kTableWorkday);
  L(13) = Line(1, 1, 26, 22, 0, kTableWorkday);
  L(14) = Line(1, 1, 26, 6, 0, kTableWorkday);
  // A table no clock table has: in no list, and line 7 keeps its head.
  L(20) = Line(20, 12, 26, 10, 0, 7);
  // Old links are dropped.
  L(3).NextInTable = 2;
  L(30).TableHead = 4;

  ASSERT_TRUE(Build());

  EXPECT_EQ(ListOf(kTableSimulation), (std::vector<int>{5, 2, 7, 11, 9}));
  EXPECT_EQ(ListOf(kTableContinue), (std::vector<int>{3}));
  EXPECT_EQ(ListOf(kTableWorkday), (std::vector<int>{13, 12, 14}));
  EXPECT_EQ(ListOf(kTableWeekend), (std::vector<int>{}));
  EXPECT_EQ(ListOf(kTableSpecial), (std::vector<int>{}));
  EXPECT_EQ(L(8).FunctionType, 0);
  EXPECT_EQ(L(8).NextInTable, 0xFF);
  EXPECT_EQ(L(20).NextInTable, 0xFF);
  EXPECT_EQ(L(20).FunctionType, 1);
  EXPECT_EQ(L(9).NextInTable, 0xFE);
  // The lines carry the same links as the image.
  const std::array<std::uint8_t, 5> heads = {3, 13, 0xFE, 5, 0xFE};
  for (int t = 0; t < 5; ++t) EXPECT_EQ(L(t).TableHead, heads[static_cast<std::size_t>(t)]) << t;
  for (int i = 5; i < 100; ++i) EXPECT_EQ(L(i).TableHead, 0xFE) << i;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Raw(1200 + i, 1), Bytes{L(i).NextInTable}) << i;
}

TEST_F(ClockImageTest, LevelsAreCodedByFunctionTypeBothWays) {
  struct LevelCase {
    std::uint8_t type, level, sent, back;
  };
  const std::vector<LevelCase> cases = {
      {2, 3, 105, 3},      // dimmer uncoupled
      {2, 0, 0, 0},        // dimmer off
      {2, 127, 50, 127},   // a value of the level table
      {2, 255, 100, 255},  // dimmer full
      {2, 128, 0, 0},      // no value of the level table
      {1, 255, 1, 255},    // relay on
      {1, 0, 0, 0},        // relay off
      {1, 1, 1, 255},      // a stored 1 comes back as 255
      {10, 255, 1, 255},   // a mood
      {5, 7, 7, 7},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    L(static_cast<int>(i)) = Line(18, 12, 26, 10, 0, 0, 0, 0, cases[i].type, cases[i].level);
    L(static_cast<int>(i)).FunctionNumber = static_cast<std::uint8_t>(40 + i);
  }
  ASSERT_TRUE(Build());
  const CentralTable built = Image();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Raw(1100 + i, 1), Bytes{cases[i].sent});
    EXPECT_EQ(Raw(1000 + i, 1), Bytes{static_cast<std::uint8_t>(40 + i)});
  }

  // Back: the sent image as received.
  std::copy(built.RawBytes.begin(), built.RawBytes.begin() + 1312, Image().RecvBytes.begin());
  doc = ClockDoc{};
  ASSERT_TRUE(Parse());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(L(static_cast<int>(i)).Level, cases[i].back) << i;

  // Received percentages beyond 100 for a dimmer.
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> received = {
      {100, 255}, {101, 255}, {104, 255}, {105, 3}, {200, 3}, {255, 3}, {1, 2}};
  for (const auto& [percent, level] : received) EXPECT_EQ(LevelFromCentral(*project, 2, percent), level) << +percent;
}

TEST_F(ClockImageTest, FiftyLinesMakeAnImageOf662BytesAndLeaveTheRestAlone) {
  project->MaxClockLines = 50;
  L(49) = Line(18, 12, 26, 10, 5, kTableSpecial, kRepeatDays, 3, 2, 255);
  L(49).FunctionNumber = 9;
  L(50) = Line(1, 1, 20, 10, 0, kTableContinue);  // past, but not in use
  L(50).NextInTable = 0x44;
  const ClockLine line50 = L(50);

  ASSERT_TRUE(Build(true));

  EXPECT_EQ(Image().RawCount, 662);
  // Every 3 days, ahead: stepped back to 15 December.
  EXPECT_EQ(Raw(7 * 49, 7), (Bytes{10, 5, 15, 12, 0, 26, 4}));
  const std::vector<std::pair<std::size_t, std::uint8_t>> column = {
      {7 * 50 + 49, kRepeatDays}, {8 * 50 + 49, 3}, {9 * 50 + 49, 2}, {10 * 50 + 49, 9},
      {11 * 50 + 49, 100},        {12 * 50 + 49, 0xFE}, {13 * 50 + 4, 49}};
  for (const auto& [at, value] : column) EXPECT_EQ(Raw(at, 1), Bytes{value}) << at;
  EXPECT_EQ(Raw(650, 5), (Bytes{0xFE, 0xFE, 0xFE, 0xFE, 49}));
  EXPECT_EQ(Raw(655, 7), (Bytes{12, 0, 17, 12, 0, 26, 4}));
  EXPECT_EQ(Raw(662, 20), Bytes(20, 0));
  EXPECT_EQ(L(50), line50) << "line 50 is not in use";

  // Received: lines 50..99 stay as they are.
  const ClockLine kept = L(50);
  std::fill(Image().RecvBytes.begin(), Image().RecvBytes.end(), 0x21);
  ASSERT_TRUE(Parse());
  EXPECT_EQ(Image().RawCount, 662);
  EXPECT_EQ(L(49).Hour, 0x21);
  EXPECT_EQ(L(50), kept);
}

TEST_F(ClockImageTest, BeforeAProjectNoLineIsInUse) {
  project->MaxClockLines = 0;
  L(0) = Line(1, 1, 20, 10, 0);
  L(3).TableHead = 0x17;
  const std::array<ClockLine, 100> before = doc.ClockLines;
  std::fill(Image().RecvBytes.begin(), Image().RecvBytes.end(), 0x21);

  ASSERT_TRUE(Build(true));
  EXPECT_EQ(Image().RawCount, 12);
  EXPECT_EQ(Raw(0, 13), (Bytes{0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 12, 0, 17, 12, 0, 26, 4, 0}));
  ASSERT_TRUE(Parse());
  EXPECT_EQ(doc.ClockLines, before);
}

TEST_F(ClockImageTest, ReceivedImageFillsTheLinesAsItComes) {
  // Written from the layout: line 0 in full, line 1 with a table and unit
  // nothing knows, the heads; nothing beyond (the receive area is zero).
  Bytes image(1312, 0);
  const Bytes line0 = {14, 30, 24, 12, 0x77, 26, 3};  // 0x77: reserved, not read
  std::copy(line0.begin(), line0.end(), image.begin());
  const Bytes line1 = {25, 61, 0, 13, 0, 250, 9};
  std::copy(line1.begin(), line1.end(), image.begin() + 7);
  image[700] = kRepeatWeeks;
  image[701] = 200;
  image[800] = 2;
  image[900] = 2;  // dimmer
  image[901] = 1;  // relay
  image[1000] = 12;
  image[1100] = 50;
  image[1101] = 1;
  image[1200] = 0xFE;
  image[1201] = 0x63;
  image[1299] = 0x05;
  const Bytes heads = {0xFE, 0xFE, 0xFE, 0, 0x80};
  std::copy(heads.begin(), heads.end(), image.begin() + 1300);
  std::fill(image.begin() + 1305, image.begin() + 1312, 0x55);  // time bytes: not read
  std::copy(image.begin(), image.end(), Image().RecvBytes.begin());

  for (int i = 0; i < 100; ++i) {
    L(i) = Line(1, 1, 26, 1, 1, 1, 1, 1, 1, 1);
    L(i).TableHead = 1;
  }
  L(7).TableHead = 0x42;
  doc.ClocksChanged = true;

  ASSERT_TRUE(Parse());

  EXPECT_EQ(Image().RawCount, 1312);
  ClockLine want0 = Line(24, 12, 26, 14, 30, 3, kRepeatWeeks, 2, 2, 127);
  want0.FunctionNumber = 12;
  want0.NextInTable = 0xFE;
  want0.TableHead = 0xFE;
  EXPECT_EQ(L(0), want0);
  ClockLine want1 = Line(0, 13, 250, 25, 61, 9, 200, 0, 1, 255);
  want1.NextInTable = 0x63;
  want1.TableHead = 0xFE;
  EXPECT_EQ(L(1), want1);
  EXPECT_EQ(L(3).TableHead, 0);
  EXPECT_EQ(L(4).TableHead, 0x80);
  // Lines the image does not reach read as zeros; heads stay on lines 0..4.
  ClockLine zero;
  zero.TableHead = 1;
  EXPECT_EQ(L(50), zero);
  zero.NextInTable = 5;
  EXPECT_EQ(L(99), zero);
  EXPECT_EQ(L(7).TableHead, 0x42);
  EXPECT_TRUE(doc.ClocksChanged);
}

TEST_F(ClockImageTest, WithoutTheTableInTheStoreNothingHappens) {
  CentralTableStore empty;
  L(0) = Line(1, 1, 20, 10, 0);
  const ClockDoc before = doc;
  EXPECT_FALSE(BuildClockImage(empty, kClockTableNumber, doc, *project, clock, true));
  EXPECT_FALSE(ParseClockImage(empty, kClockTableNumber, doc, *project));
  AllocCentralTables(empty, 3);
  EXPECT_FALSE(BuildClockImage(empty, kClockTableNumber, doc, *project, clock, true));
  EXPECT_FALSE(ParseClockImage(empty, -1, doc, *project));
  EXPECT_EQ(doc.ClockLines, before.ClockLines);
}

}  // namespace
}  // namespace vendolar::testing
