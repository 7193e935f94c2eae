// A whole send over the modelled line (virtual time): a stop and a fault of
// the port at each wait the send makes. A fault ends the send at once with
// 650 and nothing more is written; a stop ends it with 665 at the next wait
// whose result counts (the pauses inside a table send and the waits before
// its data bytes do not count; every wait of the connection and every pause
// between display images does). Either way the port ends closed.
// And a line whose output stops moving at each wait: a port fault once the
// queued bytes had their time and the stuck-output allowance, or a stop
// that ends the run at once; no drain waits for ever. And the line's
// timing: back-to-back blocks, gaps, drains, and every documented pause in
// full on a line whose adapter sends each write late.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/all_transfer.h"
#include "link/block_transfer.h"
#include "link/central_tables.h"
#include "link/connect.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/transfer_sequence.h"
#include "link/waits.h"
#include "project/project.h"
#include "support/uart_double.h"

namespace vendolar {
namespace {

using testing::UartCentral;
using testing::UartDouble;

// At the chosen wait: a stop (asked of the waits, or one only the
// observer reports), a port that fails, or a line whose output stops
// moving (held from then on) -- alone, with a stop a second after a wait
// first finds bytes queued, or with the driver's queue taking only four
// bytes (with or without a stop half a second later).
enum class Inject { Nothing, Stop, ObserverStop, PortFault, StuckLine, StuckLineThenStop, StuckRoom, StuckRoomThenStop };

// The window's side of a stop that the waits read from the observer.
struct StopFlag : LinkObserver {
  bool stop = false;
  bool StopRequested() override { return stop; }
};

// One wait the send made: what it was, and how many bytes were on the line
// when it began.
struct WaitCall {
  std::string kind;
  int ms = 0;
  std::size_t writtenBefore = 0;
  bool inConnection = false;
};

// The waits of the send, recorded; at call `at` a stop is requested or the
// port fails just as the wait begins.
class ScriptedWaits : public Waits, public LinkObserver {
 public:
  ScriptedWaits(PollWaits& inner, StopFlag& flag, UartDouble& line, std::size_t at, Inject inject)
      : inner_(inner), flag_(flag), line_(line), at_(at), inject_(inject) {}

  LinkResult Wait(int ms) override { return Record("Wait", ms, [&] { return inner_.Wait(ms); }); }
  LinkResult WaitTillReceive(int ms) override {
    return Record("WaitTillReceive", ms, [&] { return inner_.WaitTillReceive(ms); });
  }
  LinkResult WaitTillCD(int ms) override { return Record("WaitTillCD", ms, [&] { return inner_.WaitTillCD(ms); }); }
  LinkResult WaitTillSend() override { return Record("WaitTillSend", 0, [&] { return inner_.WaitTillSend(); }); }
  void ArmSequenceTimer() override { inner_.ArmSequenceTimer(); }
  void DisableSequenceTimer() override { inner_.DisableSequenceTimer(); }
  void BytePause() override { inner_.BytePause(); }
  void HeaderPause(int ms) override { inner_.HeaderPause(ms); }
  LinkResult Drain() override { return inner_.Drain(); }
  bool Stopped() override { return inner_.Stopped(); }
  void Beep() override { connected_ = true; }  // the connection has been accepted

  std::vector<WaitCall> calls;
  std::optional<WaitTime::TimePoint> stopAt;

 private:
  template <typename F>
  LinkResult Record(const char* kind, int ms, F wait) {
    if (calls.size() == at_) {
      if (inject_ == Inject::Stop) inner_.RequestStop();
      if (inject_ == Inject::ObserverStop) flag_.stop = true;
      if (inject_ == Inject::PortFault) line_.SetFault(true);
      if (inject_ >= Inject::StuckLine) line_.HoldOutput(true);
      if (inject_ >= Inject::StuckRoom) line_.SetQueueRoom(4);
      if (inject_ == Inject::StuckRoomThenStop) StopAfter(std::chrono::milliseconds(500));
    }
    if (inject_ == Inject::StuckLineThenStop && calls.size() >= at_ && !stopAt && line_.OutBufferCount() > 0)
      StopAfter(std::chrono::seconds(1));
    calls.push_back({kind, ms, line_.Written().size(), !connected_});
    return wait();
  }
  void StopAfter(UartDouble::Duration d) {
    stopAt = line_.Now() + d;
    line_.At(*stopAt, [this] { inner_.RequestStop(); });
  }

  PollWaits& inner_;
  StopFlag& flag_;
  UartDouble& line_;
  std::size_t at_;
  Inject inject_;
  bool connected_ = false;
};

// What the documented algorithm says about wait `i` of a clean run: does a
// stop during it count there? Every wait of the connection counts, and so do
// the pauses between display images; inside a table send the pauses do not,
// nor does a WaitTillSend that is followed by another write.
bool Counts(const std::vector<WaitCall>& calls, std::size_t i) {
  const WaitCall& c = calls[i];
  if (c.inConnection) return true;
  if (c.kind == "Wait") return c.ms == 1500 || c.ms == 2000 || c.ms == 3000;
  if (c.kind == "WaitTillSend")
    return i + 1 == calls.size() || calls[i + 1].writtenBefore == c.writtenBefore;
  return true;
}

// Wait `i` is one of a run of waits before a long block's data bytes, not
// its first two nor its last: the same case as those.
bool InsideByteRun(const std::vector<WaitCall>& calls, std::size_t i) {
  const auto sends = [&](std::size_t j) { return j < calls.size() && calls[j].kind == "WaitTillSend"; };
  return i >= 2 && sends(i - 2) && sends(i - 1) && sends(i) && sends(i + 1);
}

struct Outcome {
  LinkResult result;
  std::vector<WaitCall> calls;
  std::string written;
  int refusedWrites;
  bool portOpen;
  std::vector<UartCentral::Table> tables;
  // Virtual time: when the send ended, after the last write, after the stop.
  UartDouble::Duration afterLastWrite;
  std::optional<UartDouble::Duration> afterStop;
  int foreverDrains;
  std::vector<UartDouble::Duration> gaps;  // before each byte on the line but the first
};

// A send over the modelled line at 19,200 baud: the clock table of 20 bytes
// (short blocks), or a display image of 260 bytes to touch screen 3 (long
// blocks) followed by the clock table.
Outcome RunSend(bool display, std::size_t injectAt, Inject inject) {
  UartDouble line(std::chrono::milliseconds(1));
  const LinkConstants constants = DefaultLinkConstants();
  UartCentral central(line, {std::string(constants.B())});
  StopFlag flag;
  PollWaits inner(line, &flag, &line);
  ScriptedWaits waits(inner, flag, line, injectAt, inject);
  LinkSession link{line, waits, waits, constants};

  auto project = std::make_unique<Project>();
  project->SystemType = 0;
  project->SystemSettings.Baudrate = 19200;
  auto store = std::make_unique<CentralTableStore>();
  AllocCentralTables(*store, kLastTableNumber);
  CentralTable& clockTable = store->CentralTables[kClockTableNumber];
  clockTable.SendCount = 20;
  for (int i = 0; i < 20; ++i) clockTable.SendBytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 1);
  AllTransferChoice all;
  if (display) {
    all = {false, true, {3}};
    store->DisplayImage.SendCount = 260;
    for (int i = 0; i < 260; ++i)
      store->DisplayImage.SendBytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 13 + 5);
  }
  TransferChoices choices;
  choices.clocks = true;
  const LinkResult r = SendOverLine(link, *store, *project, 1, choices, all);
  std::optional<UartDouble::Duration> afterStop;
  if (waits.stopAt) afterStop = line.Now() - *waits.stopAt;
  return {r,
          waits.calls,
          line.Written(),
          line.RefusedWrites(),
          line.IsOpen(),
          central.Tables(),
          line.Now() - line.LastWrite(),
          afterStop,
          line.ForeverDrains(),
          line.Gaps()};
}

class LineSendTest : public ::testing::TestWithParam<bool> {};

TEST_P(LineSendTest, AStopOrAPortFaultAtEachWaitEndsTheSendAsDocumented) {
  const bool display = GetParam();
  const Outcome clean = RunSend(display, SIZE_MAX, Inject::Nothing);
  ASSERT_EQ(clean.result, LinkResult::Ok);
  ASSERT_EQ(clean.tables.size(), display ? 2u : 1u);
  EXPECT_EQ(clean.tables.back().command, 0xB2);
  EXPECT_EQ(clean.tables.back().data.size(), 20u);
  if (display) {
    EXPECT_EQ(clean.tables.front().command, 0x43);
    EXPECT_EQ(clean.tables.front().data.size(), 260u);
  }
  EXPECT_FALSE(clean.portOpen);
  const std::vector<WaitCall>& calls = clean.calls;

  for (std::size_t k = 0; k < calls.size(); ++k) {
    SCOPED_TRACE("wait " + std::to_string(k) + ": " + calls[k].kind + "(" + std::to_string(calls[k].ms) + ")");
    const Outcome fault = RunSend(display, k, Inject::PortFault);
    EXPECT_EQ(fault.result, LinkResult::CommunicationProblem);
    EXPECT_EQ(fault.written, clean.written.substr(0, calls[k].writtenBefore));
    EXPECT_EQ(fault.refusedWrites, 0);  // nothing more was even tried
    EXPECT_EQ(fault.calls.size(), k + 1);
    EXPECT_FALSE(fault.portOpen);

    std::size_t counted = k;
    while (!Counts(calls, counted)) ++counted;
    const Outcome stop = RunSend(display, k, Inject::Stop);
    EXPECT_EQ(stop.result, LinkResult::StoppedByUser);
    EXPECT_EQ(stop.written, clean.written.substr(0, calls[counted].writtenBefore));
    EXPECT_FALSE(stop.portOpen);
  }
}

// Output that stops moving at any point: the queued bytes get their time
// and five seconds, then the send ends as a port fault, those bytes
// discarded (only what went before is on the line) and the port closed.
// Nothing is left behind when nothing more was to be written.
TEST_P(LineSendTest, AQueueThatStopsMovingEndsTheSendWithAPortFaultWithinTheAllowance) {
  const bool display = GetParam();
  const Outcome clean = RunSend(display, SIZE_MAX, Inject::Nothing);
  ASSERT_EQ(clean.result, LinkResult::Ok);
  for (std::size_t k = 0; k < clean.calls.size(); ++k) {
    const WaitCall& c = clean.calls[k];
    if (InsideByteRun(clean.calls, k)) continue;
    SCOPED_TRACE("wait " + std::to_string(k) + ": " + c.kind + "(" + std::to_string(c.ms) + ")");
    const Outcome stuck = RunSend(display, k, Inject::StuckLine);
    EXPECT_EQ(stuck.foreverDrains, 0);
    EXPECT_FALSE(stuck.portOpen);
    if (c.writtenBefore == clean.written.size()) {
      EXPECT_EQ(stuck.result, LinkResult::Ok);
      continue;
    }
    EXPECT_EQ(stuck.result, LinkResult::CommunicationProblem);
    EXPECT_EQ(stuck.written, clean.written.substr(0, c.writtenBefore));
    EXPECT_GE(stuck.afterLastWrite, std::chrono::seconds(5));
    EXPECT_LE(stuck.afterLastWrite, std::chrono::seconds(5) + std::chrono::milliseconds(50));
  }
}

// A stop while output stands still (in a drain, the wait for the queue or
// a long block's byte pauses) ends the run within 100 ms, the port closed.
TEST_P(LineSendTest, AStopWhileOutputStandsStillEndsTheRunWithin100Ms) {
  const bool display = GetParam();
  const Outcome clean = RunSend(display, SIZE_MAX, Inject::Nothing);
  ASSERT_EQ(clean.result, LinkResult::Ok);
  for (std::size_t k = 0; k < clean.calls.size(); ++k) {
    const WaitCall& c = clean.calls[k];
    if (c.writtenBefore == clean.written.size()) continue;  // nothing would stand in the queue
    if (InsideByteRun(clean.calls, k)) continue;
    SCOPED_TRACE("wait " + std::to_string(k) + ": " + c.kind + "(" + std::to_string(c.ms) + ")");
    const Outcome stopped = RunSend(display, k, Inject::StuckLineThenStop);
    EXPECT_EQ(stopped.result, LinkResult::StoppedByUser);
    ASSERT_TRUE(stopped.afterStop.has_value());
    EXPECT_GE(*stopped.afterStop, UartDouble::Duration::zero());
    EXPECT_LE(*stopped.afterStop, std::chrono::milliseconds(100));
    EXPECT_EQ(stopped.foreverDrains, 0);
    EXPECT_FALSE(stopped.portOpen);
  }
}

INSTANTIATE_TEST_SUITE_P(ShortAndLongBlocks, LineSendTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("DisplayImageThenClocks") : std::string("Clocks");
                         });

// A stop while a long block's data bytes go out: the rest of the block
// still has its gap after each byte (the unit's receiver needs them), then
// the send ends as stopped; the same for a stop only the observer reports.
TEST(LineSendStop, TheRestOfALongBlockAfterAStopKeepsItsGaps) {
  const Outcome clean = RunSend(true, SIZE_MAX, Inject::Nothing);
  ASSERT_EQ(clean.result, LinkResult::Ok);
  // A wait before a data byte, a few bytes into the first long block.
  std::size_t k = 0;
  while (k < clean.calls.size() && !InsideByteRun(clean.calls, k)) ++k;
  k += 3;
  ASSERT_LT(k, clean.calls.size());
  ASSERT_TRUE(InsideByteRun(clean.calls, k));
  const std::size_t from = clean.calls[k].writtenBefore;
  for (const Inject stop : {Inject::Stop, Inject::ObserverStop}) {
    SCOPED_TRACE(stop == Inject::Stop ? "a stop asked of the waits" : "a stop the observer reports");
    const Outcome stopped = RunSend(true, k, stop);
    EXPECT_EQ(stopped.result, LinkResult::StoppedByUser);
    // The block went whole: the rest of its 255 data bytes and its checksum.
    ASSERT_GT(stopped.written.size(), from + 200);
    EXPECT_EQ(stopped.written, clean.written.substr(0, stopped.written.size()));
    for (std::size_t i = from; i < stopped.written.size(); ++i)
      EXPECT_GE(stopped.gaps[i - 1], std::chrono::microseconds(50)) << "before byte " << i;
  }
}

// The driver's queue full and standing still as a block is written: the
// wait for room gives up after a second, a port fault; a stop during it
// ends the run as a stop, within 100 ms.
TEST(LineSendStuck, AStopEndsTheWaitForRoomInTheDriversQueue) {
  const Outcome clean = RunSend(false, SIZE_MAX, Inject::Nothing);
  ASSERT_EQ(clean.result, LinkResult::Ok);
  // The wait for the clock table command's echo; its block is written next.
  std::size_t echo = 0;
  while (echo < clean.calls.size() && (clean.calls[echo].inConnection || clean.calls[echo].ms != 480)) ++echo;
  ASSERT_LT(echo, clean.calls.size());

  const Outcome full = RunSend(false, echo, Inject::StuckRoom);
  EXPECT_EQ(full.result, LinkResult::CommunicationProblem);
  EXPECT_GE(full.afterLastWrite, std::chrono::seconds(1));
  EXPECT_LE(full.afterLastWrite, std::chrono::seconds(1) + std::chrono::milliseconds(50));
  EXPECT_FALSE(full.portOpen);

  const Outcome stopped = RunSend(false, echo, Inject::StuckRoomThenStop);
  EXPECT_EQ(stopped.result, LinkResult::StoppedByUser);
  ASSERT_TRUE(stopped.afterStop.has_value());
  EXPECT_LE(*stopped.afterStop, std::chrono::milliseconds(100));
  EXPECT_FALSE(stopped.portOpen);
  EXPECT_EQ(stopped.foreverDrains, 0);
}

// On the line: a short block goes back to back, each long-block data byte
// has its gap after it, and the line is drained only before the answer
// waits, the pauses after written bytes and the close. A long block's
// header pauses are among those: each drains, then pauses 1 ms, so on an
// adapter of 16 ms latency it leaves 17 ms on the line.
TEST(LineSendTiming, ShortBlocksBackToBackLongBlockBytesApartAndOneDrainPerQuietPoint) {
  UartDouble line(std::chrono::milliseconds(16));
  const LinkConstants constants = DefaultLinkConstants();
  UartCentral central(line, {std::string(constants.B())});
  PollWaits waits(line, nullptr, &line);
  LinkObserver observer;
  LinkSession link{line, waits, observer, constants};
  auto project = std::make_unique<Project>();
  project->SystemSettings.Baudrate = 19200;
  auto store = std::make_unique<CentralTableStore>();
  AllocCentralTables(*store, kLastTableNumber);
  ASSERT_EQ(ConnectCentral(link, *project, 1, false), LinkResult::Ok);

  // A short-block table of 20 bytes: command, then blocks of 17 and 7 bytes.
  CentralTable& table = store->CentralTables[5];
  table.SendCount = 20;
  for (int i = 0; i < 20; ++i) table.SendBytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  const std::size_t before = line.Line().size();
  const int drains = line.Drains();
  const int writes = line.Writes();
  ASSERT_EQ(SendTable(link, *store, 5, table), LinkResult::Ok);
  EXPECT_EQ(line.Writes() - writes, 3);  // command, block, block
  EXPECT_EQ(line.Drains() - drains, 3);  // before the echo and each acknowledgement
  const std::vector<UartDouble::Duration> gaps = line.Gaps();
  for (std::size_t i = before + 1; i < before + 17; ++i) EXPECT_EQ(gaps[i], UartDouble::Duration::zero()) << i;

  // Long-block images: block number, 1 ms, count, 1 ms, the data bytes each
  // apart, checksum. One of 3 bytes; one of 255, a full block and then the
  // empty block that closes the table, whose number and count have the
  // 1 ms after them (and its checksum, before the acknowledgement's drain).
  struct LongCase {
    int size;
    std::size_t bytes;                // on the line, from the first block number on
    int drains;                       // before the echo, each header pause and each acknowledgement
    std::vector<std::size_t> pauses;  // the bytes (from the block number on) with 1 ms after them
  };
  for (const LongCase& c : {LongCase{3, 6, 4, {0, 1}}, LongCase{255, 261, 7, {0, 1, 258, 259}}}) {
    SCOPED_TRACE(c.size);
    store->DisplayImage.SendCount = c.size;
    const std::size_t longStart = line.Line().size() + 1;  // after the command byte
    const int longDrains = line.Drains();
    ASSERT_EQ(SendTable(link, *store, 3, store->DisplayImage, BlockMode::Long), LinkResult::Ok);
    EXPECT_EQ(line.Drains() - longDrains, c.drains);
    const std::vector<UartDouble::Duration> longGaps = line.Gaps();
    ASSERT_EQ(longGaps.size(), longStart + c.bytes - 1);
    for (const std::size_t i : c.pauses) {
      EXPECT_GE(longGaps[longStart + i], std::chrono::milliseconds(1)) << i;
      EXPECT_LT(longGaps[longStart + i], std::chrono::milliseconds(16 + 2)) << i;
    }
    for (std::size_t i = 2; i < static_cast<std::size_t>(c.size) + 2; ++i)
      EXPECT_GE(longGaps[longStart + i], std::chrono::microseconds(50)) << i;
  }
}

// The documented pauses of a send on the PC's line, from the protocol's
// description: for each byte written, the least gap after it before the
// next byte (zero where there is none: the bytes only never overlap).
struct DocumentedPauses {
  std::vector<UartDouble::Duration> after;
  void Bytes(std::size_t n) { after.insert(after.end(), n, UartDouble::Duration::zero()); }
  void Pause(int ms) { after.back() += std::chrono::milliseconds(ms); }
};

// The connection; an image of `imageBytes` to two touch screens; the clock
// table of 20 bytes; the end byte.
DocumentedPauses PausesOfSend(std::size_t imageBytes) {
  DocumentedPauses p;
  // Two wake-up strings a second apart, the identification, the answer.
  p.Bytes(10);
  p.Pause(1000);
  p.Bytes(10);
  p.Bytes(3);
  p.Bytes(1);
  for (int screen = 0; screen < 2; ++screen) {
    if (screen > 0) p.Pause(3000);
    p.Bytes(1);  // the command: 20 ms after its echo, then 1.9 s
    p.Pause(20 + 1900);
    std::size_t left = imageBytes;
    std::size_t n = 0;
    do {
      n = std::min<std::size_t>(left, 255);
      left -= n;
      p.Bytes(1);  // block number
      p.Pause(1);
      p.Bytes(1);  // count
      p.Pause(1);
      p.Bytes(n + 1);  // data, checksum: 100 ms after the acknowledgement
      p.Pause(100);
    } while (left > 0);
    if (n == 255) {
      for (int i = 0; i < 3; ++i) {  // the empty block, 1 ms after each byte
        p.Bytes(1);
        p.Pause(1);
      }
    }
    p.Pause(2500 + 2000);  // after the table, after the image
  }
  p.Pause(1500);  // after the last image
  p.Bytes(1);     // the clock table's command: 20 ms after its echo
  p.Pause(20);
  p.Bytes(17);
  p.Bytes(7);
  p.Bytes(1);  // the end byte
  return p;
}

// A USB adapter hands each write to the line up to 1 ms late, varying from
// write to write. Every documented pause is still on the line in full: the
// 1 ms after a long block's number and count (and after each byte of the
// closing empty block), 20 ms after an echo, 1.9 s before the first long
// block, 100 ms after each, the pauses after an image and between images,
// the second between the wake-up strings.
TEST(LineSendTiming, EveryDocumentedPauseIsOnTheLineThoughTheAdapterSendsEachWriteLate) {
  struct Case {
    std::size_t imageBytes;
    int baud;
    int latencyMs;
  };
  for (const Case& c : {Case{255, 19200, 1}, Case{260, 19200, 16}, Case{510, 115200, 1}}) {
    SCOPED_TRACE(std::to_string(c.imageBytes) + " bytes, " + std::to_string(c.baud) + " baud, latency " +
                 std::to_string(c.latencyMs) + " ms");
    UartDouble line{std::chrono::milliseconds(c.latencyMs)};
    line.SetTransmitDelay(std::chrono::milliseconds(1), static_cast<std::uint64_t>(c.imageBytes));
    const LinkConstants constants = DefaultLinkConstants();
    UartCentral central(line, {std::string(constants.B())});
    PollWaits waits(line, nullptr, &line);
    LinkObserver observer;
    LinkSession link{line, waits, observer, constants};
    auto project = std::make_unique<Project>();
    project->SystemType = 0;
    project->SystemSettings.Baudrate = c.baud;
    auto store = std::make_unique<CentralTableStore>();
    AllocCentralTables(*store, kLastTableNumber);
    store->CentralTables[kClockTableNumber].SendCount = 20;
    store->DisplayImage.SendCount = static_cast<std::int16_t>(c.imageBytes);
    AllTransferChoice all{false, true, {3, 4}};
    TransferChoices choices;
    choices.clocks = true;
    ASSERT_EQ(SendOverLine(link, *store, *project, 1, choices, all), LinkResult::Ok);
    ASSERT_EQ(central.Tables().size(), 3u);
    ASSERT_EQ(central.EndBytes(), 1);

    const DocumentedPauses expected = PausesOfSend(c.imageBytes);
    const std::vector<UartDouble::Duration> gaps = line.Gaps();
    ASSERT_EQ(gaps.size() + 1, expected.after.size());
    std::vector<std::string> tooShort;
    for (std::size_t i = 0; i < gaps.size(); ++i)
      if (gaps[i] < expected.after[i])
        tooShort.push_back("after byte " + std::to_string(i) + ": " + std::to_string(gaps[i].count()) + " ns, not " +
                           std::to_string(expected.after[i].count()));
    EXPECT_TRUE(tooShort.empty()) << tooShort.size() << " gaps too short, first " << tooShort.front();
  }
}

}  // namespace
}  // namespace vendolar
