// The waits: their results, their timers, a stop request, and that a long
// wait sleeps whole instead of waking in slices. What a silent wait costs in
// CPU is measured in bench_link.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "support/temp_dir.h"
#include "support/uart_double.h"

namespace vendolar {
namespace {


// The waits over the port double, in its virtual time.
class WaitsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(port_.Open()); }
  testing::UartDouble port_;
  PollWaits waits_{port_, nullptr, &port_};
};

TEST_F(WaitsTest, ResultsOfEachWait) {
  EXPECT_EQ(waits_.WaitTillReceive(10), LinkResult::NoAnswer);
  EXPECT_EQ(waits_.WaitTillCD(10), LinkResult::NoCarrier);
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::Ok);
  port_.PushInput("A");
  EXPECT_EQ(waits_.WaitTillReceive(10), LinkResult::Ok);
  EXPECT_EQ(port_.InBufferCount(), 1);  // the byte stays for the reader
  port_.SetCarrier(true);
  EXPECT_EQ(waits_.WaitTillCD(10), LinkResult::Ok);

  const auto t0 = port_.Now();
  EXPECT_EQ(waits_.Wait(30), LinkResult::Ok);
  EXPECT_GE(port_.Now() - t0, std::chrono::milliseconds(30));
}

TEST_F(WaitsTest, StopRequestBeatsEveryWaitAndTheSequenceTimerBeatsTheStop) {
  waits_.RequestStop();
  port_.PushInput("A");
  EXPECT_EQ(waits_.Wait(10), LinkResult::StoppedByUser);
  EXPECT_EQ(waits_.WaitTillReceive(10), LinkResult::StoppedByUser);
  EXPECT_EQ(waits_.WaitTillCD(10), LinkResult::StoppedByUser);
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::StoppedByUser);

  waits_.SetTimeScale(1e-6);  // 65,535 ms become 66 microseconds
  waits_.ArmSequenceTimer();
  port_.SleepUntil(port_.Now() + std::chrono::milliseconds(1), -1);
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::TooLong);
  waits_.ClearStop();
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::TooLong);  // the flag stays until armed again
  waits_.SetTimeScale(1.0);
  waits_.ArmSequenceTimer();
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::Ok);
  waits_.DisableSequenceTimer();
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::Ok);
}

TEST_F(WaitsTest, ClosedPortIsAFault) {
  port_.Close();
  EXPECT_EQ(waits_.WaitTillReceive(10), LinkResult::CommunicationProblem);
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::CommunicationProblem);
}


// An observer whose stop request a test sets.
class StopFlag : public LinkObserver {
 public:
  bool StopRequested() override { return stop.load(); }
  std::atomic<bool> stop{false};
};

// The termios port on a pseudo-terminal, telling when a wait has gone to
// sleep on it and what woke the wait.
class WatchedPort : public TermiosPort {
 public:
  using TermiosPort::TermiosPort;
  PortWake WaitInput(std::chrono::milliseconds timeout, int wakeFd) override {
    {
      std::lock_guard lock(mu_);
      asleep_ = true;
    }
    cv_.notify_all();
    const PortWake w = TermiosPort::WaitInput(timeout, wakeFd);
    std::lock_guard lock(mu_);
    wakes_.push_back(w);
    return w;
  }
  void AwaitSleepingWait() {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [this] { return asleep_; });
  }
  std::vector<PortWake> Wakes() {
    std::lock_guard lock(mu_);
    return wakes_;
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool asleep_ = false;
  std::vector<PortWake> wakes_;
};

// A byte from the far end, or a stop from another thread, ends the one sleep
// of a long wait: the wait wakes on it, not on its deadline.
TEST(WaitsWake, AByteOrAStopFromAnotherThreadEndsTheWaitsOneSleep) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stop" : "byte");
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    testing::TempDir dir;
    IniFile ini(dir / "Galdrin.ini");
    ASSERT_TRUE(ini.WriteString("Ports", "COM1", ::ttyname(slave)));
    WatchedPort port(PortMap::Read(&ini));
    port.SetPortNumber(1);
    ASSERT_TRUE(port.Open());
    PollWaits waits(port);
    std::thread peer([&] {
      port.AwaitSleepingWait();
      if (stop)
        waits.RequestStop();
      else
        ASSERT_EQ(::write(master, "x", 1), 1);
    });
    EXPECT_EQ(waits.WaitTillReceive(600000), stop ? LinkResult::StoppedByUser : LinkResult::Ok);
    peer.join();
    EXPECT_EQ(port.Wakes(), std::vector<PortWake>{stop ? PortWake::WakeFd : PortWake::Input});
    port.Close();
    ::close(master);
    ::close(slave);
  }
}

// The waits in the virtual time of the line model: how often they sleep and
// when they end, independent of the machine.
class LineWaitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(line_.SetSettings("19200,n,8,1"));
    ASSERT_TRUE(line_.Open());
  }
  double Ms(WaitTime::TimePoint t) const {
    return std::chrono::duration<double, std::milli>(t - line_.Epoch()).count();
  }

  testing::UartDouble line_{std::chrono::milliseconds(16)};
  StopFlag flag_;
  PollWaits waits_{line_, &flag_, &line_};
};

TEST_F(LineWaitsTest, APauseAndASilentWaitEachSleepOnceForTheirWholeTime) {
  EXPECT_EQ(waits_.WaitTillReceive(1000), LinkResult::NoAnswer);
  EXPECT_EQ(waits_.Wait(500), LinkResult::Ok);
  EXPECT_EQ(line_.Sleeps(), 2);
  EXPECT_DOUBLE_EQ(Ms(line_.Now()), 1500.0);

  line_.Reply("A", std::chrono::milliseconds(300));
  EXPECT_EQ(waits_.WaitTillReceive(1000), LinkResult::Ok);
  EXPECT_EQ(line_.Sleeps(), 3);
  // 300 ms, one character at 19,200 baud, the adapter's 16 ms.
  EXPECT_NEAR(Ms(line_.Now()), 1500.0 + 300.0 + 10.0 / 19.2 + 16.0, 1e-3);
}

TEST_F(LineWaitsTest, AStopEndsEverySleepingWaitWhenItIsRequested) {
  struct Case {
    const char* name;
    std::function<LinkResult(PollWaits&)> wait;
  };
  const Case cases[] = {
      {"Wait", [](PollWaits& w) { return w.Wait(10000); }},
      {"WaitTillReceive", [](PollWaits& w) { return w.WaitTillReceive(10000); }},
      {"WaitTillCD", [](PollWaits& w) { return w.WaitTillCD(10000); }},
      {"WaitTillSend", [](PollWaits& w) { return w.WaitTillSend(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    waits_.ClearStop();
    // Two seconds of output queued, for WaitTillSend.
    if (std::string(c.name) == "WaitTillSend") ASSERT_TRUE(line_.Output(std::string(4000, 'x')));
    const auto at = line_.Now() + std::chrono::milliseconds(700);
    line_.At(at, [this] { waits_.RequestStop(); });
    EXPECT_EQ(c.wait(waits_), LinkResult::StoppedByUser);
    EXPECT_EQ(line_.Now(), at);
    line_.ClearOutput();
  }
}

// A stop the observer alone reports is seen by the waits that look in
// intervals within 20 ms; a pause or a wait for a byte sees it when it wakes.
TEST_F(LineWaitsTest, AStopOnlyTheObserverReportsIsSeenAtTheNextLook) {
  const auto at = line_.Now() + std::chrono::milliseconds(705);
  line_.At(at, [this] { flag_.stop = true; });
  EXPECT_EQ(waits_.WaitTillCD(10000), LinkResult::StoppedByUser);
  EXPECT_GE(line_.Now(), at);
  EXPECT_LE(line_.Now(), at + std::chrono::milliseconds(20));

  flag_.stop = false;
  waits_.ClearStop();
  line_.At(line_.Now() + std::chrono::milliseconds(100), [this] { flag_.stop = true; });
  line_.Reply("A", std::chrono::milliseconds(300));
  const auto before = line_.Now();
  EXPECT_EQ(waits_.WaitTillReceive(10000), LinkResult::StoppedByUser);
  EXPECT_LT(line_.Now() - before, std::chrono::milliseconds(400));  // at the byte, not the deadline
}

// WaitTillSend ends when the driver's queue is empty, sleeping the queued
// bytes' time, and drains nothing; the answer wait after it drains once.
TEST_F(LineWaitsTest, WaitTillSendSleepsTheQueuedBytesAndTheAnswerWaitDrains) {
  ASSERT_TRUE(line_.Output(std::string(17, 'x')));
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::Ok);
  EXPECT_EQ(line_.Now(), line_.Line().back().start);  // the last byte is on its way
  EXPECT_EQ(line_.Sleeps(), 1);
  EXPECT_EQ(line_.DrainCalls(), 0);

  EXPECT_EQ(waits_.WaitTillReceive(100), LinkResult::NoAnswer);
  EXPECT_EQ(line_.Drains(), 1);
  EXPECT_EQ(waits_.Wait(1), LinkResult::Ok);  // nothing new written: no second drain
  EXPECT_EQ(line_.Drains(), 1);
}

// Without flow control a line always drains: an output queue that stands
// still for five seconds is a fault of the driver or the device, while one
// that moves, however slowly, is waited out.
TEST_F(LineWaitsTest, AnOutputQueueThatStandsStillForFiveSecondsIsAFault) {
  line_.HoldOutput(true);
  ASSERT_TRUE(line_.Output("abc"));
  const auto start = line_.Now();
  // Let go after ten seconds, so a wait that missed the fault still ends.
  line_.At(start + std::chrono::seconds(10), [this] { line_.HoldOutput(false); });
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::CommunicationProblem);
  EXPECT_GT(line_.Now() - start, std::chrono::seconds(5));
  EXPECT_LE(line_.Now() - start, std::chrono::seconds(5) + std::chrono::milliseconds(20));
  // Watching a queue that stands still sleeps up to 20 ms at a time, not one
  // byte time (over 3,000 wake-ups for these three bytes).
  EXPECT_LE(line_.Sleeps(), 5000 / 20 + 20);

  // 250 bytes at 300 baud take more than eight seconds, moving all along.
  line_.ClearOutput();
  line_.HoldOutput(false);
  ASSERT_TRUE(line_.SetSettings("300,n,8,1"));
  ASSERT_TRUE(line_.Output(std::string(250, 'x')));
  const auto slow = line_.Now();
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::Ok);
  EXPECT_GT(line_.Now() - slow, std::chrono::seconds(8));
}

// The same for the drain before an answer wait or the close: a held queue
// is a fault after its bytes' time and the allowance, its bytes discarded,
// watched in sleeps of up to 20 ms.
TEST_F(LineWaitsTest, ADrainOfAQueueThatStandsStillEndsAsAFault) {
  line_.HoldOutput(true);
  ASSERT_TRUE(line_.Output("abc"));
  const auto start = line_.Now();
  line_.At(start + std::chrono::seconds(10), [this] { line_.HoldOutput(false); });
  EXPECT_EQ(waits_.Drain(), LinkResult::CommunicationProblem);
  EXPECT_GE(line_.Now() - start, std::chrono::seconds(5));
  EXPECT_LE(line_.Now() - start, std::chrono::seconds(5) + std::chrono::milliseconds(20));
  EXPECT_LE(line_.Sleeps(), 5000 / 20 + 20);
  EXPECT_EQ(line_.OutBufferCount(), 0);
  EXPECT_EQ(line_.ForeverDrains(), 0);
}

// A drain has one allowance in all: a queue that empties slowly (the far
// end holds each byte) uses part of it, and a device that then keeps its
// bytes gets only the rest. The bytes are discarded, a fault; a stop during
// the device's drain ends it at once.
TEST_F(LineWaitsTest, AQueueThatEmptiesSlowlyAndADeviceThatHoldsItsBytesShareOneAllowance) {
  struct Case {
    const char* name;
    std::optional<std::chrono::milliseconds> stopAfter;
    LinkResult result;
  };
  for (const Case& c : {Case{"the allowance runs out", std::nullopt, LinkResult::CommunicationProblem},
                        Case{"a stop in the device's drain", std::chrono::milliseconds(4000), LinkResult::StoppedByUser}}) {
    SCOPED_TRACE(c.name);
    waits_.ClearStop();
    line_.SetHold(std::chrono::milliseconds(30));  // 100 bytes: three seconds
    line_.HoldInDevice(true);
    ASSERT_TRUE(line_.Output(std::string(100, 'x')));
    const auto start = line_.Now();
    if (c.stopAfter) line_.At(start + *c.stopAfter, [this] { waits_.RequestStop(); });
    const int failed = line_.FailedDrains();
    EXPECT_EQ(waits_.Drain(), c.result);
    EXPECT_EQ(line_.FailedDrains(), failed + 1);
    EXPECT_GT(line_.Line().back().start, start + std::chrono::seconds(3));  // the queue emptied slowly
    EXPECT_DOUBLE_EQ(Ms(line_.Now()),
                     Ms(c.stopAfter ? start + *c.stopAfter : start + line_.ByteTime() * 100 + kStuckOutputAllowance));
    EXPECT_EQ(line_.OutBufferCount(), 0);
    line_.SetHold({});
    line_.HoldInDevice(false);
  }
}

// A stop the waits take from the observer reaches the port's own waits as
// well: its wait for room in a full queue and its drain end at once.
TEST_F(LineWaitsTest, AStopTakenFromTheObserverEndsThePortsOwnWaits) {
  struct Case {
    const char* name;
    std::function<bool()> portWait;
  };
  const Case cases[] = {
      {"room in the queue",
       [this] {
         line_.HoldOutput(true);
         line_.SetQueueRoom(4);
         return line_.Output(std::string(8, 'x'));
       }},
      {"the device's drain",
       [this] {
         line_.HoldInDevice(true);
         return line_.Output("abc") && line_.Drain();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flag_.stop = true;
    EXPECT_EQ(waits_.WaitTillCD(10), LinkResult::StoppedByUser);
    const auto before = line_.Now();
    EXPECT_FALSE(c.portWait());
    EXPECT_DOUBLE_EQ(Ms(line_.Now()), Ms(before));
    flag_.stop = false;
    waits_.ClearStop();
    line_.ClearOutput();
    line_.HoldOutput(false);
    line_.SetQueueRoom(0);
    line_.HoldInDevice(false);
  }
}

TEST_F(LineWaitsTest, TheLongBlockBytePauseLeavesAtLeastFiftyMicrosecondsOnTheLine) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(waits_.WaitTillSend(), LinkResult::Ok);
    ASSERT_TRUE(line_.OutputByte(0x55));
    waits_.BytePause();
  }
  ASSERT_EQ(line_.Gaps().size(), 2u);
  for (const auto gap : line_.Gaps()) EXPECT_GE(gap, std::chrono::microseconds(50));
}

// The pause after a long block's number or count is on the line, though
// the adapter sends each write up to 1 ms late; after a stop as well, for
// the block in progress keeps its gaps. A port that fails ends it at once.
TEST_F(LineWaitsTest, AHeaderPauseIsOnTheLineAfterAStopAsWell) {
  line_.SetTransmitDelay(std::chrono::milliseconds(1), 7);
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "after a stop" : "no stop");
    const std::size_t from = line_.Line().size();
    if (stop) waits_.RequestStop();
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(line_.OutputByte(static_cast<std::uint8_t>(i)));
      waits_.HeaderPause(1);
    }
    const std::vector<testing::UartDouble::Duration> gaps = line_.Gaps();
    for (std::size_t i = from; i + 1 < line_.Line().size(); ++i)
      EXPECT_GE(gaps[i], std::chrono::milliseconds(1)) << "after byte " << i;
  }
  ASSERT_TRUE(line_.OutputByte(0x55));
  line_.SetFault(true);
  const auto before = line_.Now();
  waits_.HeaderPause(1);
  EXPECT_EQ(line_.Now(), before);
}

// A port that fails ends every wait with CommunicationProblem, the pauses
// included, so no caller writes on to a dead port.
TEST_F(LineWaitsTest, AFailedPortEndsEveryWait) {
  line_.SetFault(true);
  EXPECT_EQ(waits_.Wait(10), LinkResult::CommunicationProblem);
  EXPECT_EQ(waits_.WaitTillReceive(10), LinkResult::CommunicationProblem);
  EXPECT_EQ(waits_.WaitTillCD(10), LinkResult::CommunicationProblem);
  EXPECT_EQ(waits_.WaitTillSend(), LinkResult::CommunicationProblem);
}

}  // namespace
}  // namespace vendolar
