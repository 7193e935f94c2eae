// The clock table's send and receive sequences over the real termios port
// against the simulated central unit, without a window: results, progress,
// the port closed on every path, and the failure report.
#include <gtest/gtest.h>

#include <vector>

#include "link/transfer_sequence.h"
#include "platform/string_table.h"
#include "sim_fixture.h"
#include "tests/clocks/clock_fixture.h"
#include "tests/support/fake_ui.h"

namespace vendolar {
namespace {

using testing::At;
using testing::FixedClock;

// Fills every third of 30 clock lines, so the lines at indexes 0, 3, …, 27 carry data and the rest
// stay as the document makes them.
class TransferSequenceTest : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    project_.MaxClockLines = 30;
    for (int i = 0; i < 30; i += 3) {
      ClockLine& l = doc_.ClockLines[static_cast<std::size_t>(i)];
      l.Hour = 8;
      l.Day = 20;
      l.Month = 12;
      l.Year = 26;
      // i % 5 over 0, 3, 6, 9, 12 gives 0, 3, 1, 4, 2, so the ten filled lines spread over tables
      // 0 to 4.
      l.Table = static_cast<std::uint8_t>(i % 5);
      l.RepeatUnit = 3;
      l.RepeatCount = 1;
      l.FunctionType = 1;
      l.FunctionNumber = static_cast<std::uint8_t>(i + 1);
      l.Level = 255;
    }
  }

  LinkResult Send(const TransferChoices& choices = {}) {
    return SendClockSequence(*session_, store_, doc_, project_, clock_, kSimPort, choices);
  }

  ClockDoc doc_;
  CentralTableStore store_;
  // The clock stays at one fixed instant, so the send never reads the real time.
  FixedClock clock_{At(2026, 12, 17, 12, 0)};
};

TEST_F(TransferSequenceTest, SendShowsProgressFromTheConnectionUpTo99AndClosesThePort) {
  StartSim();
  // The port must be closed after a successful sequence too, not only after a failure.
  ASSERT_EQ(Send(), LinkResult::Ok);
  EXPECT_FALSE(port_->IsOpen());
  const std::vector<int> values = observer_.Values();
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 99);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  // The value 5 marks the end of the connection; at least one value strictly between 5 and 99
  // after it shows that the table's bytes moved the bar.
  const auto five = std::find(values.begin(), values.end(), 5);
  ASSERT_NE(five, values.end()) << "the connection ends at 5";
  EXPECT_GT(std::count_if(five, values.end(), [](int v) { return v > 5 && v < 99; }), 0)
      << "the table's bytes move the bar between 5 and 99";
  // The store's running total of sent bytes equals the clock table's own send count.
  EXPECT_EQ(store_.SentBytes, store_.CentralTables[kClockTableNumber].SendCount);
  // Exactly one end byte reached the simulator.
  EXPECT_EQ(sim_->EndBytes(), 1);
  EXPECT_FALSE(doc_.ClocksChanged);
}

// Each case sets one fault on the simulator and gives the expected results of the send and of the
// receive that follows on the same simulator.
struct FailureCase {
  const char* name;
  std::function<void(sim::Knobs&)> knob;
  LinkResult send;
  LinkResult receive;
};
// gtest then prints the case by its name in failure messages.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SequenceFailureTest : public TransferSequenceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SequenceFailureTest, EachPathEndsWithItsResultAndThePortClosed) {
  sim::Knobs knobs = DefaultSimKnobs();
  GetParam().knob(knobs);
  StartSim(knobs);
  EXPECT_EQ(Send(), GetParam().send);
  EXPECT_FALSE(port_->IsOpen());
  // The lines are copied before the receive, so a failed receive can be checked to have left them
  // untouched.
  const auto lines = doc_.ClockLines;
  EXPECT_EQ(ReceiveClockSequence(*session_, store_, doc_, project_, kSimPort, {}), GetParam().receive);
  EXPECT_FALSE(port_->IsOpen());
  if (GetParam().receive != LinkResult::Ok) EXPECT_EQ(doc_.ClockLines, lines) << "a failed receive keeps the lines";
}

INSTANTIATE_TEST_SUITE_P(
    Knobs, SequenceFailureTest,
    ::testing::Values(
        FailureCase{"NoEcho", [](sim::Knobs& k) { k.endSilent = true; }, LinkResult::NoEnding, LinkResult::Ok},
        FailureCase{"WrongEcho", [](sim::Knobs& k) { k.endReply = 0x20; }, LinkResult::WrongEnding, LinkResult::Ok},
        FailureCase{"Silent", [](sim::Knobs& k) { k.silent = true; }, LinkResult::NoAnswer, LinkResult::NoAnswer},
        FailureCase{"BlockRefused",
                    [](sim::Knobs& k) {
                      // Block 0 is refused seven times and then answered late with 0x11, which the
                      // send reports as WrongAck.
                      k.refuseBlock = 0;
                      k.refuseTimes = 7;
                      k.lateAnswer = 0x11;
                    },
                    LinkResult::WrongAck, LinkResult::Ok},
        FailureCase{"TableWronglyEchoed", [](sim::Knobs& k) { k.echoWrong = 1000; }, LinkResult::WrongTable,
                    LinkResult::WrongTable},
        FailureCase{"BadReceivedBlock", [](sim::Knobs& k) { k.badChecksumBlock = 0; }, LinkResult::Ok,
                    LinkResult::NoAck}),
    [](const auto& info) { return std::string(info.param.name); });

// With clocks off, the receive still connects but takes no table: the lines stay as they were, and
// no end byte is sent.
TEST_F(TransferSequenceTest, ReceiveWithoutTheClockTableConnectsAndLeavesTheLines) {
  StartSim();
  sim_->SetTable(kClockTableNumber, std::vector<std::uint8_t>(40, 7));
  const auto lines = doc_.ClockLines;
  TransferChoices choices;
  choices.clocks = false;
  EXPECT_EQ(ReceiveClockSequence(*session_, store_, doc_, project_, kSimPort, choices), LinkResult::Ok);
  // The simulator counts connections on its own thread, so the test polls until the count shows
  // up.
  EXPECT_TRUE(Eventually([&] { return sim_->Connections() == 1; }));
  EXPECT_EQ(doc_.ClockLines, lines);
  EXPECT_EQ(sim_->EndBytes(), 0);
  EXPECT_FALSE(port_->IsOpen());
}

}  // namespace
}  // namespace vendolar
