// The clock table end to end: a clock file written here from its documented
// layout is read, built into table 18, sent over a pseudo-terminal through
// the real termios port to the simulated central unit, and received back
// into the clock lines.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "clocks/clock_file.h"
#include "link/block_transfer.h"
#include "link/clock_image.h"
#include "project/levels.h"
#include "sim_fixture.h"
#include "tests/clocks/clock_fixture.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Record = std::array<std::uint8_t, 13>;
using testing::At;
using testing::ClkFile;
using testing::FixedClock;

// A record in the file's field order: minute, hour, day, month, year,
// table, repeat unit, repeat count, function type, function number, level,
// next in table, table head.
Record Rec(int minute, int hour, int day, int month, int year2, int table, int unit, int count, int type, int number,
           int level, int next = 0x33, int head = 0x44) {
  return {static_cast<std::uint8_t>(minute), static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(day),
          static_cast<std::uint8_t>(month),  static_cast<std::uint8_t>(year2), static_cast<std::uint8_t>(table),
          static_cast<std::uint8_t>(unit),   static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(type),
          static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(next),
          static_cast<std::uint8_t>(head)};
}

// Lines of every kind, with levels that survive the trip (the dimmer's from
// the level table; a relay's 1 would come back as 255).
std::vector<Record> MixedLines() {
  std::vector<Record> lines(100);
  lines[0] = Rec(0, 14, 13, 12, 26, 0, 3, 2, 1, 4, 255);      // every 2 days
  lines[1] = Rec(30, 10, 31, 1, 26, 4, 5, 1, 2, 7, 127);      // monthly on the 31st, dimmer at 50 %
  lines[2] = Rec(0, 10, 20, 12, 26, 3, 0, 0, 1, 1, 255);      // once, simulation table
  lines[3] = Rec(0, 10, 25, 12, 26, 3, 0, 0, 2, 2, 3);        // once, dimmer uncoupled
  lines[4] = Rec(0, 10, 20, 12, 26, 3, 0, 0, 10, 3, 0);       // once, same date as line 2
  lines[6] = Rec(45, 6, 1, 1, 27, 1, 0, 0, 1, 5, 255);        // workday table
  lines[7] = Rec(15, 9, 1, 1, 20, 2, 0, 0, 8, 6, 255);        // weekend table
  lines[8] = Rec(0, 11, 1, 12, 26, 3, 0, 0, 1, 1, 255);       // once, past: freed
  lines[9] = Rec(0, 23, 10, 12, 26, 0, 2, 30, 5, 9, 17);      // every 30 hours
  lines[10] = Rec(0, 8, 3, 2, 21, 0, 3, 0, 1, 2, 0);          // repeat count 0: as stored
  lines[11] = Rec(0, 8, 20, 12, 26, 6, 0, 0, 1, 3, 255);      // a table no list has
  lines[12] = Rec(5, 7, 9, 9, 9, 1, 2, 3, 0, 9, 8);           // free, with old bytes
  lines[40] = Rec(0, 12, 17, 12, 26, 4, 4, 1, 2, 8, 255);     // weekly, at now
  lines[49] = Rec(59, 23, 31, 12, 26, 0, 1, 90, 1, 1, 0);     // every 90 minutes
  lines[50] = Rec(0, 12, 1, 1, 1, 0, 3, 1, 1, 1, 255);        // in use only with 100 lines
  lines[99] = Rec(0, 12, 18, 12, 26, 3, 0, 0, 1, 99, 255);
  return lines;
}

class ClockTransferTest : public SimFixture {
 protected:
  ClockTransferTest()
      : table_(testing::ClockTestTable()), texts_(table_, project_.SystemSettings.LanguageOffset, ui_) {}

  void RoundTrip(std::uint8_t systemType, int expectedLines) {
    InitLevelTable(project_);
    const auto path = dir_ / "week.clk";
    testing::WriteBytes(path, ClkFile(1, systemType, MixedLines()));
    doc_.ClkPath = path;
    ASSERT_EQ(ReadClockFile(doc_, project_, codes_, texts_).status, ClockFileStatus::Done);
    const int n = ClockImageLines(project_);
    ASSERT_EQ(n, expectedLines);
    const std::size_t length = ClockImageLength(n);

    CentralTableStore store;
    AllocCentralTables(store, kLastTableNumber);
    ASSERT_TRUE(BuildClockImage(store, kClockTableNumber, doc_, project_, clock_, true));
    TrimTables(store, kClockTableNumber, kClockTableNumber);
    const CentralTable& built = store.CentralTables[kClockTableNumber];
    const Bytes image(built.RawBytes.begin(), built.RawBytes.begin() + static_cast<long>(length));
    const Bytes sent(built.SendBytes.begin(), built.SendBytes.begin() + built.SendCount);
    EXPECT_EQ(store.TotalSendBytes, static_cast<std::int32_t>(length));  // ends with the weekday

    sim::Knobs knobs = DefaultSimKnobs();
    knobs.systemType = systemType;
    StartSim(knobs);
    ASSERT_EQ(Connect(), LinkResult::Ok);
    ASSERT_EQ(SendTable(*session_, store, kClockTableNumber, built), LinkResult::Ok);
    const Bytes stored = sim_->Table(kClockTableNumber);
    EXPECT_EQ(stored, sent);
    Bytes zeroExtended = stored;
    zeroExtended.resize(length, 0);
    EXPECT_EQ(zeroExtended, image);

    // Back into a fresh store and a fresh document.
    CentralTableStore back;
    AllocCentralTables(back, kLastTableNumber);
    back.CentralTableCount = 0;
    ASSERT_EQ(ReceiveTable(*session_, back, kClockTableNumber, back.CentralTables[kClockTableNumber]),
              LinkResult::Ok);
    ClockDoc received;
    ASSERT_TRUE(ParseClockImage(back, kClockTableNumber, received, project_));
    std::array<ClockLine, kClockLineCount> expected{};
    for (int i = 0; i < n; ++i) {
      expected[static_cast<std::size_t>(i)] = doc_.ClockLines[static_cast<std::size_t>(i)];
      if (i >= kClockTableCount) expected[static_cast<std::size_t>(i)].TableHead = 0;  // heads only on 0..4
    }
    for (int i = 0; i < static_cast<int>(kClockLineCount); ++i)
      EXPECT_EQ(received.ClockLines[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(sim_->Violations().empty());
  }

  FixedClock clock_{At(2026, 12, 17, 12, 0) + std::chrono::seconds{42}};
  MapStringTable table_;
  testing::FakeUi ui_;
  Texts texts_;
  CodeTables codes_;
  ClockDoc doc_;
};

TEST_F(ClockTransferTest, HundredLinesGoToTheCentralUnitAndComeBackAsBuilt) {
  RoundTrip(0, 100);
  // What the build did to the lines, seen in the document.
  const auto& l = doc_.ClockLines;
  EXPECT_EQ(l[0].Day, 15);
  EXPECT_EQ((std::array<int, 2>{l[1].Day, l[1].Month}), (std::array<int, 2>{28, 11}));
  EXPECT_EQ(l[8].FunctionType, 0);
  EXPECT_EQ(l[3].TableHead, 3);  // simulation table: 3, then 2 and 4 (equal dates), then 99
  EXPECT_EQ((std::array<int, 4>{l[3].NextInTable, l[2].NextInTable, l[4].NextInTable, l[99].NextInTable}),
            (std::array<int, 4>{2, 4, 99, 0xFE}));
  EXPECT_EQ(l[11].NextInTable, 0xFF);
}

TEST_F(ClockTransferTest, FiftyLinesGoToTheCentralUnitAndComeBackAsBuilt) {
  RoundTrip(3, 50);
  EXPECT_EQ(doc_.ClockLines[50].NextInTable, 0x33) << "line 50 lies beyond the lines in use";
  EXPECT_EQ(doc_.ClockLines[3].NextInTable, 2);
}

}  // namespace
}  // namespace vendolar
