// The link end to end: the real termios port on a pseudo-terminal against
// the simulated central unit.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <numeric>
#include <thread>

#include "link/block_transfer.h"
#include "sim_fixture.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Counting(std::uint8_t from, std::uint8_t to) {
  Bytes out;
  for (unsigned v = from; v <= to; ++v) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

class TransferTest : public SimFixture {
 protected:
  // Allocates the store and puts `image` as table t's raw image of nominal
  // length `nominal`, trimmed for sending.
  void Prepare(int t, const Bytes& image, int nominal) {
    AllocCentralTables(store_, kLastTableNumber);
    CentralTable& table = store_.CentralTables[static_cast<std::size_t>(t)];
    std::copy(image.begin(), image.end(), table.RawBytes.begin());
    table.RawCount = static_cast<std::int16_t>(nominal);
    TrimTables(store_, t, t);
  }
  LinkResult Send(int t) {
    return SendTable(*session_, store_, t, store_.CentralTables[static_cast<std::size_t>(t)]);
  }
  LinkResult Receive(int t) {
    return ReceiveTable(*session_, store_, t, store_.CentralTables[static_cast<std::size_t>(t)]);
  }
  // Connects and forgets the handshake's bytes in the trace.
  void Connected() {
    ASSERT_EQ(Connect(), LinkResult::Ok);
    sim_->ClearTrace();
    std::lock_guard lock(observer_.mu);
    observer_.values.clear();
  }

  CentralTableStore store_;
};

TEST_F(TransferTest, ClockTableGoesToTheCentralUnitAndComesBackByteForByte) {
  StartSim();
  // A clock-table-sized image with zeros inside and at its end.
  constexpr int kNominal = 13 * 100 + 12;
  Bytes image(kNominal);
  for (int i = 0; i < 1250; ++i) image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37) % 7 == 0 ? 0 : i);
  Prepare(kClockTableNumber, image, kNominal);
  const CentralTable& sent = store_.CentralTables[kClockTableNumber];
  ASSERT_EQ(sent.SendCount, 1250);  // index 1249 holds 1249 & 255, the last non-zero byte

  ASSERT_EQ(Connect(), LinkResult::Ok);
  EXPECT_EQ(observer_.beeps, 1);
  EXPECT_EQ(Send(kClockTableNumber), LinkResult::Ok);
  EXPECT_EQ(sim_->Table(kClockTableNumber), Bytes(sent.SendBytes.begin(), sent.SendBytes.begin() + sent.SendCount));

  // Back again, into a fresh store: what arrived zero-extended is the image.
  AllocCentralTables(store_, kLastTableNumber);
  store_.CentralTableCount = 0;
  EXPECT_EQ(Receive(kClockTableNumber), LinkResult::Ok);
  const CentralTable& got = store_.CentralTables[kClockTableNumber];
  EXPECT_EQ(Bytes(got.RecvBytes.begin(), got.RecvBytes.begin() + kNominal), image);
  EXPECT_TRUE(sim_->Violations().empty()) << sim_->Violations().front();

  // Progress only climbs, within 0..100, and the send ends at 99.
  const std::vector<int> values = observer_.Values();
  EXPECT_TRUE(std::is_sorted(values.begin(), values.begin() + 6));
  for (int v : values) EXPECT_TRUE(v >= 0 && v <= 100) << v;
}

struct WireCase {
  const char* name;
  Bytes table;
  Bytes wire;  // what the PC sends, the command byte included
};

TEST_F(TransferTest, ShortBlocksGoOnTheWireAsDocumented) {
  const std::vector<WireCase> cases = {
      {"20 bytes: a full block and one of five",
       Counting(1, 20),
       Concat({{0xA3}, {0x0F}, Counting(1, 15), {0x87}, {0x15}, Counting(16, 20), {0x6F}})},
      {"15 bytes: a full block and the empty closing one",
       Counting(1, 15),
       Concat({{0xA3}, {0x0F}, Counting(1, 15), {0x87}, {0x10, 0x10}})},
      {"14 bytes: one block", Counting(1, 14), Concat({{0xA3}, {0x0E}, Counting(1, 14), {0x0E + 105}})},
      {"an empty table: one empty block", {}, {0xA3, 0x00, 0x00}},
  };
  StartSim();
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(3, c.table, static_cast<int>(c.table.size()));
    Connected();
    ASSERT_EQ(Send(3), LinkResult::Ok);
    EXPECT_EQ(sim_->BytesFromPc(), c.wire);
    EXPECT_EQ(sim_->Table(3), c.table);
  }
}

TEST_F(TransferTest, SeventeenthBlockCarriesNumberZeroAndChecksumsWrap) {
  StartSim();
  Bytes image(17 * 15 + 1, 0xFF);  // sums far past 255
  Prepare(5, image, static_cast<int>(image.size()));
  Connected();
  ASSERT_EQ(Send(5), LinkResult::Ok);
  const Bytes wire = sim_->BytesFromPc();
  // Command, then 17 blocks of 17 bytes: the 17th header is 0x0F again.
  ASSERT_GT(wire.size(), 1 + 16 * 17);
  EXPECT_EQ(wire[1 + 16 * 17], 0x0F);
  EXPECT_EQ(wire[1 + 15 * 17], 0xFF);  // block 15: (15 << 4) | 15
  EXPECT_EQ(sim_->Table(5), image);
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(TransferTest, LongBlocksCountFromOneWithTheirOwnChecksum) {
  StartSim();
  AllocCentralTables(store_, kLastTableNumber);
  CentralTable& image = store_.DisplayImage;
  for (int i = 0; i < 300; ++i) image.RawBytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  image.RawCount = 300;
  TrimDisplayImage(store_);
  Connected();
  ASSERT_EQ(SendTable(*session_, store_, 7, image, BlockMode::Long), LinkResult::Ok);
  const Bytes wire = sim_->BytesFromPc();
  ASSERT_EQ(wire.size(), 1u + (2 + 255 + 1) + (2 + 45 + 1));
  EXPECT_EQ(wire[0], 0x47);
  EXPECT_EQ(wire[1], 1);
  EXPECT_EQ(wire[2], 255);
  EXPECT_EQ(wire[1 + 258], 2);
  EXPECT_EQ(wire[1 + 259], 45);
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(TransferTest, RefusedBlockGoesAgainWithTheSameBytesAndProgress) {
  sim::Knobs k = DefaultSimKnobs();
  k.refuseBlock = 1;
  k.refuseTimes = 2;
  StartSim(k);
  Prepare(3, Counting(1, 20), 20);
  Connected();
  ASSERT_EQ(Send(3), LinkResult::Ok);
  const Bytes second = Concat({{0x15}, Counting(16, 20), {0x6F}});
  EXPECT_EQ(sim_->BytesFromPc(), Concat({{0xA3, 0x0F}, Counting(1, 15), {0x87}, second, second, second}));
  EXPECT_EQ(sim_->Table(3), Counting(1, 20));
  // Before each sending of block 1 the bar shows the same value.
  const std::vector<int> v = observer_.Values();
  ASSERT_EQ(v.size(), 2u * 4 + 1);
  EXPECT_EQ(v[2], v[4]);
  EXPECT_EQ(v[4], v[6]);
}

TEST_F(TransferTest, LateAcceptancesStillCarryTheBlock) {
  struct Case {
    const char* name;
    std::function<void(sim::Knobs&)> knobs;
    int blocksSeen;
  };
  const std::vector<Case> cases = {
      {"a late C0 after the seventh refusal",
       [](sim::Knobs& k) {
         k.refuseBlock = 0;
         k.refuseTimes = 7;
         k.lateAnswer = 0xC0;
         k.lateAnswerDelayMs = 20;
       },
       8},
      {"an acceptance later than the acknowledgement time counts as a refusal; the block goes again and is "
       "answered afresh",
       [](sim::Knobs& k) {
         k.slowAckBlock = 0;
         k.lateOnRelease = true;  // just after the acknowledgement time, within the pause before the resend
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Knobs k = DefaultSimKnobs();
    c.knobs(k);
    StartSim(k);
    Prepare(4, Counting(1, 20), 20);
    ASSERT_EQ(Connect(), LinkResult::Ok);
    EXPECT_EQ(Send(4), LinkResult::Ok);
    EXPECT_TRUE(Eventually([&] { return sim_->TablesReceived(4) == 1; }));
    EXPECT_EQ(sim_->Table(4), Counting(1, 20));
    EXPECT_EQ(sim_->BlocksSeen(), c.blocksSeen);
    // Every acknowledgement was paired with its own block: none is left over.
    EXPECT_EQ(port_->InBufferCount(), 0);
    EXPECT_TRUE(sim_->Violations().empty());
    sim_->Stop();
  }
}

TEST_F(TransferTest, LateEchoOfTheTableCommandIsOvertakenByTheNextTry) {
  sim::Knobs k = DefaultSimKnobs();
  k.echoLate = 1;
  k.lateOnRelease = true;  // after the first try's time, before the second's
  StartSim(k);
  Prepare(6, Counting(1, 20), 20);
  Connected();
  // The second echo is read as the first block's answer: neither C0 nor
  // E0, so the link waits for the late C0, which comes.
  EXPECT_EQ(Send(6), LinkResult::Ok);
  EXPECT_TRUE(Eventually([&] { return sim_->TablesReceived(6) == 1; }));
  EXPECT_EQ(sim_->Table(6), Counting(1, 20));
  EXPECT_EQ(port_->InBufferCount(), 0);
}

TEST_F(TransferTest, EndByteEchoKnobsOfTheSimulator) {
  struct Case {
    const char* name;
    std::function<void(sim::Knobs&)> knobs;
    LinkResult wait;
    int echo;
  };
  const std::vector<Case> cases = {
      {"echoed", [](sim::Knobs&) {}, LinkResult::Ok, 0x60},
      {"missing", [](sim::Knobs& k) { k.endSilent = true; }, LinkResult::NoAnswer, -1},
      {"wrong", [](sim::Knobs& k) { k.endReply = 0x61; }, LinkResult::Ok, 0x61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Knobs k = DefaultSimKnobs();
    c.knobs(k);
    StartSim(k);
    Connected();
    ASSERT_TRUE(port_->OutputByte(0x60));
    EXPECT_EQ(simWaits_->WaitTillReceive(2800), c.wait);
    if (c.echo >= 0) EXPECT_EQ(port_->Input(), std::optional<std::uint8_t>(static_cast<std::uint8_t>(c.echo)));
    EXPECT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
    sim_->Stop();
  }
}

TEST_F(TransferTest, ReceivedLastBlockIsZeroFilledToFifteen) {
  StartSim();
  sim_->SetTable(18, Bytes(18, 0x55));  // a full block and one of 3
  AllocCentralTables(store_, kLastTableNumber);
  CentralTable& t = store_.CentralTables[18];
  std::fill(t.RecvBytes.begin(), t.RecvBytes.end(), 0xEE);  // to see the zeros written
  Connected();
  ASSERT_EQ(Receive(18), LinkResult::Ok);
  EXPECT_TRUE(Eventually([&] { return sim_->BytesFromPc().size() == 4; }));
  EXPECT_EQ(sim_->BytesFromPc(), (Bytes{0x92, 0xC0, 0xC0, 0xC0}));
  EXPECT_EQ(Bytes(t.RecvBytes.begin(), t.RecvBytes.begin() + 18), Bytes(18, 0x55));
  EXPECT_EQ(Bytes(t.RecvBytes.begin() + 18, t.RecvBytes.begin() + 30), Bytes(12, 0));
  EXPECT_EQ(t.RecvBytes[30], 0xEE);
}

TEST_F(TransferTest, ReceivedTableFillsTheStoreToItsLastByteAndNoFurther) {
  struct Case {
    std::size_t length;
    LinkResult expected;
  };
  for (const Case c : {Case{kTableAreaSize, LinkResult::Ok}, Case{kTableAreaSize + 1, LinkResult::NoAck}}) {
    SCOPED_TRACE(c.length);
    StartSim();
    Bytes image(c.length);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % 13 + 1);
    sim_->SetTable(18, image);
    AllocCentralTables(store_, kLastTableNumber);
    Connected();
    EXPECT_EQ(Receive(18), c.expected);
    const CentralTable& t = store_.CentralTables[18];
    // 20,001 bytes end in a block of 6: its zero padding is cut at the end
    // of the store; one byte more would land past it.
    EXPECT_TRUE(std::equal(t.RecvBytes.begin(), t.RecvBytes.end(), image.begin()));
    sim_->Stop();
  }
}

TEST_F(TransferTest, ReceiveOfSeveralTablesShowsEachTablesShareOfTheBar) {
  StartSim();
  sim_->SetTable(10, Bytes(40, 1));
  AllocCentralTables(store_, kLastTableNumber);  // 22 tables: table 10 runs from 48 to 52
  Connected();
  ASSERT_EQ(Receive(10), LinkResult::Ok);
  const std::vector<int> v = observer_.Values();
  ASSERT_FALSE(v.empty());
  for (int p : v) EXPECT_TRUE(p >= 48 && p <= 52) << p;
  EXPECT_EQ(v.back(), 52);
}

// Every failure of the connection and the transfer, each through its knob.
struct FailureCase {
  const char* name;
  std::function<void(sim::Knobs&)> knobs;
  enum { Connection, SendShort, SendFull, Receive } step;
  LinkResult expected;
  double timeScale = 0.05;  // shorter where the simulator stays silent
  int lastPcByte = -1;      // what the link sent last, when it matters
};

const std::vector<FailureCase>& FailureCases() {
  static const std::vector<FailureCase> cases = {
      {"silence", [](sim::Knobs& k) { k.silent = true; }, FailureCase::Connection, LinkResult::NoAnswer, 0.01},
      {"a wrong reply to the wake-up on every try", [](sim::Knobs& k) { k.wrongReplyTimes = 99; },
       FailureCase::Connection, LinkResult::NoOrOldCentral},
      {"another system type", [](sim::Knobs& k) { k.systemType = 3; }, FailureCase::Connection,
       LinkResult::WrongCentral},
      {"another version", [](sim::Knobs& k) { k.version = 40; }, FailureCase::Connection,
       LinkResult::SoftwareIncompatible},
      {"a wrong final byte", [](sim::Knobs& k) { k.finalByte = 0x12; }, FailureCase::Connection,
       LinkResult::WrongInit},
      {"no echo of the table command", [](sim::Knobs& k) { k.echoMissing = 99; }, FailureCase::SendShort,
       LinkResult::NoTable},
      {"a wrong echo of the table command", [](sim::Knobs& k) { k.echoWrong = 99; }, FailureCase::SendShort,
       LinkResult::WrongTable},
      {"no echo of the receive command", [](sim::Knobs& k) { k.echoMissing = 99; }, FailureCase::Receive,
       LinkResult::NoTable, 0.01},
      {"a wrong echo of the receive command", [](sim::Knobs& k) { k.echoWrong = 99; }, FailureCase::Receive,
       LinkResult::WrongTable},
      {"a block refused seven times, no late answer",
       [](sim::Knobs& k) {
         k.refuseBlock = 0;
         k.refuseTimes = 7;
       },
       FailureCase::SendShort, LinkResult::NoAck},
      {"a block never answered",
       [](sim::Knobs& k) {
         k.refuseBlock = 0;
         k.refuseTimes = 7;
         k.refuseSilently = true;
       },
       FailureCase::SendShort, LinkResult::NoAck},
      {"a wrong late answer after the seventh refusal",
       [](sim::Knobs& k) {
         k.refuseBlock = 0;
         k.refuseTimes = 7;
         k.lateAnswer = 0x33;
       },
       FailureCase::SendShort, LinkResult::WrongAck},
      {"the closing empty block not answered", [](sim::Knobs& k) { k.closingBlockSilent = true; },
       FailureCase::SendFull, LinkResult::NoMessage},
      {"the closing empty block wrongly answered", [](sim::Knobs& k) { k.closingBlockAck = 0xE0; },
       FailureCase::SendFull, LinkResult::WrongMessage},
      {"a received block with a bad checksum", [](sim::Knobs& k) { k.badChecksumBlock = 1; }, FailureCase::Receive,
       LinkResult::NoAck, 0.05, 0xE0},
      {"a received table that breaks off", [](sim::Knobs& k) { k.silentAfterBytes = 20; }, FailureCase::Receive,
       LinkResult::NoAck},
      {"a received table longer than the store", [](sim::Knobs& k) { k.oversize = true; }, FailureCase::Receive,
       LinkResult::NoAck},
  };
  return cases;
}

class FailureTest : public TransferTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(FailureTest, GivesItsResult) {
  const FailureCase& c = FailureCases()[GetParam()];
  SCOPED_TRACE(c.name);
  sim::Knobs k = DefaultSimKnobs();
  c.knobs(k);
  StartSim(k);
  waits_->SetTimeScale(c.timeScale);
  sim_->SetTable(9, Bytes(40, 9));
  if (c.step == FailureCase::Connection) {
    EXPECT_EQ(Connect(), c.expected);
    EXPECT_TRUE(port_->IsOpen());
  } else {
    ASSERT_EQ(Connect(), LinkResult::Ok);
    sim_->ClearTrace();
    if (c.step == FailureCase::Receive) {
      AllocCentralTables(store_, kLastTableNumber);
      EXPECT_EQ(Receive(9), c.expected);
    } else {
      Prepare(9, c.step == FailureCase::SendFull ? Bytes(15, 1) : Bytes(20, 1), 20);
      EXPECT_EQ(Send(9), c.expected);
    }
    if (c.lastPcByte >= 0) {
      EXPECT_TRUE(Eventually([&] {
        const Bytes wire = sim_->BytesFromPc();
        return !wire.empty() && wire.back() == c.lastPcByte;
      }));
    }
    // A table command that was never taken is followed by the end byte.
    if (c.expected == LinkResult::NoTable || c.expected == LinkResult::WrongTable) {
      EXPECT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
      EXPECT_EQ(sim_->BytesFromPc().back(), 0x60);
    }
  }
  // Nothing was written past the store (the sanitizers watch that).
}

// One test per case, named after it, so the cases run side by side.
INSTANTIATE_TEST_SUITE_P(EveryFailure, FailureTest, ::testing::Range<std::size_t>(0, FailureCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           std::string name;
                           for (const char* p = FailureCases()[info.param].name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name.push_back(*p);
                           return name;
                         });

TEST_F(TransferTest, RetriesAfterAWrongReplyAndAnswersTheChallenge) {
  sim::Knobs k = DefaultSimKnobs();
  k.wrongReplyTimes = 1;
  k.challenge = 0x25;  // 0x25 ^ 0x5A = 0x7F: sent as it is
  StartSim(k);
  EXPECT_EQ(Connect(), LinkResult::Ok);
  EXPECT_EQ(sim_->WakeUps(), 2);
  EXPECT_EQ(sim_->BytesFromPc().back(), ChallengeAnswer(0x25, constants_.HandshakeMask));
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(TransferTest, SilentCentralIsWokenThreeTimes) {
  sim::Knobs k = DefaultSimKnobs();
  k.silent = true;
  StartSim(k);
  EXPECT_EQ(Connect(), LinkResult::NoAnswer);
  EXPECT_EQ(sim_->WakeUps(), 3);
  // Three tries (1.1 s pauses and a 2 s reply wait each) and two 2 s pauses
  // between them: 13.3 s at full scale.
  EXPECT_EQ(simWaits_->Waited(), (std::vector<int>{100, 1000, 2000, 2000, 100, 1000, 2000, 2000, 100, 1000, 2000}));
  EXPECT_TRUE(port_->IsOpen());
}

TEST_F(TransferTest, OtherSystemTypeHearsTheAnswerBeforeTheRefusal) {
  sim::Knobs k = DefaultSimKnobs();
  k.systemType = 1;
  StartSim(k);
  project_.SystemType = 2;  // types 1 and 2 share their identification
  EXPECT_EQ(Connect(), LinkResult::Ok);
  sim_->Stop();
  k.systemType = 4;
  StartSim(k);
  EXPECT_EQ(Connect(), LinkResult::WrongCentral);
  // The answer went out: the simulator saw no wrong or missing answer.
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(TransferTest, UnknownPortIsReportedOnceAsStopped) {
  StartSim();
  EXPECT_EQ(ConnectCentral(*session_, project_, 77, false), LinkResult::StoppedByUser);
  EXPECT_EQ(observer_.refused, 1);
  project_.SystemSettings.Baudrate = 12345;  // a rate the driver refuses
  EXPECT_EQ(Connect(), LinkResult::StoppedByUser);
  EXPECT_EQ(observer_.refused, 2);
  EXPECT_FALSE(port_->IsOpen());
}

TEST_F(TransferTest, RateOutsideTheWindowsListIsUsedUnchanged) {
  StartSim();
  project_.SystemSettings.Baudrate = 115200;
  EXPECT_EQ(Connect(), LinkResult::Ok);
}

// A stop request ends the transfer in any wait, long before its time: here
// the wait for the identification reply and the wait for a block's
// acknowledgement, both made hours long (how fast a stop is seen belongs to
// the waits' own tests and benchmark).
TEST_F(TransferTest, StopEndsAWaitLongBeforeItsTime) {
  struct Case {
    const char* name;
    std::function<void(sim::Knobs&)> knobs;
    bool connectFirst;
  };
  const std::vector<Case> cases = {
      {"waiting for the identification reply", [](sim::Knobs& k) { k.silent = true; }, false},
      {"waiting for an acknowledgement",
       [](sim::Knobs& k) {
         k.refuseBlock = 0;
         k.refuseTimes = 1;
         k.refuseSilently = true;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Knobs k = DefaultSimKnobs();
    c.knobs(k);
    StartSim(k);
    Prepare(2, Counting(1, 5), 5);
    if (c.connectFirst) ASSERT_EQ(Connect(), LinkResult::Ok);
    simWaits_->byEvents = false;  // the real waits, their deadlines hours off
    simWaits_->patience = 100000;
    LinkResult result = LinkResult::Ok;
    std::atomic<bool> ended{false};
    std::thread link([&] {
      result = c.connectFirst ? Send(2) : Connect();
      ended = true;
    });
    // The link is in (or on its way to) its wait once the simulator has
    // the wake-up or the block; a stop asked before the wait is seen there.
    const bool reached =
        Eventually([&] { return c.connectFirst ? sim_->BlocksSeen() >= 1 : sim_->WakeUps() >= 1; });
    EXPECT_TRUE(reached);
    EXPECT_FALSE(ended);
    waits_->RequestStop();
    link.join();
    EXPECT_EQ(result, LinkResult::StoppedByUser);
    sim_->Stop();
  }
}

}  // namespace
}  // namespace vendolar
