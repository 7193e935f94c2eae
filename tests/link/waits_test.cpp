// The waits: their results, their timers, a stop request, and that a long
// wait sleeps instead of spinning.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/serial_port.h"

namespace vendolar {
namespace {

using Steady = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

class WaitsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(port_.Open()); }
  MemoryPort port_;
  PollWaits waits_{port_};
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

  const auto t0 = Steady::now();
  EXPECT_EQ(waits_.Wait(30), LinkResult::Ok);
  EXPECT_GE(Steady::now() - t0, std::chrono::milliseconds(30));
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
  std::this_thread::sleep_until(Steady::now() + std::chrono::milliseconds(1));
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


TEST_F(WaitsTest, SilentWaitSleepsInTheKernel) {
  const double cpu0 = ThreadCpuSeconds();
  EXPECT_EQ(waits_.WaitTillReceive(1000), LinkResult::NoAnswer);
  EXPECT_EQ(waits_.Wait(500), LinkResult::Ok);
  // 1.5 s of waiting: a spinning wait would burn all of it. The bar is for
  // a sanitizer build on a shared machine; the real cost is far below.
  EXPECT_LT(ThreadCpuSeconds() - cpu0, 0.03);
}

// Counts the waits' looks at the stop request, so a test knows a wait is
// asleep in its loop.
class StopFlag : public LinkObserver {
 public:
  bool StopRequested() override {
    ++looks;
    return stop.load();
  }
  void AwaitSleepingWait() const {
    while (looks.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::atomic<bool> stop{false};
  std::atomic<int> looks{0};
};

TEST(WaitsWake, ByteFromAnotherThreadWakesTheWaitAtOnce) {
  MemoryPort port;
  ASSERT_TRUE(port.Open());
  StopFlag flag;
  PollWaits waits(port, &flag);
  Steady::time_point pushed;
  std::thread peer([&] {
    flag.AwaitSleepingWait();
    pushed = Steady::now();
    port.PushInput("x");
  });
  EXPECT_EQ(waits.WaitTillReceive(5000), LinkResult::Ok);
  const auto ended = Steady::now();
  peer.join();
  EXPECT_LT(ended - pushed, std::chrono::milliseconds(20));
}

TEST(WaitsStop, ObserverAndWakeUpEachEndAWaitWithinFiftyMilliseconds) {
  for (const bool byObserver : {false, true}) {
    SCOPED_TRACE(byObserver ? "observer" : "wake-up");
    MemoryPort port;
    ASSERT_TRUE(port.Open());
    StopFlag flag;
    PollWaits waits(port, &flag);
    Steady::time_point asked;
    std::thread canceller([&] {
      flag.AwaitSleepingWait();
      asked = Steady::now();
      if (byObserver)
        flag.stop = true;
      else
        waits.RequestStop();
    });
    EXPECT_EQ(waits.WaitTillReceive(10000), LinkResult::StoppedByUser);
    const auto ended = Steady::now();
    canceller.join();
    EXPECT_LT(ended - asked, std::chrono::milliseconds(50));
  }
}

}  // namespace
}  // namespace vendolar
