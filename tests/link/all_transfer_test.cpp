// The transfer of every memory table and the touch screens' images over a
// pseudo-terminal to the simulated central unit: order, contents, the
// to-do choice a retry resumes, the receive of the memory tables; and the
// time limit of an image, on the modelled line.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/all_transfer.h"
#include "link/block_transfer.h"
#include "platform/string_table.h"
#include "support/fake_ui.h"
#include "link/connect.h"
#include "link/waits.h"
#include "sim_fixture.h"
#include "support/uart_double.h"
#include "texts/texts_fixture.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::EnglishState;

Bytes SendImage(const CentralTable& t) {
  return Bytes(t.SendBytes.begin(), t.SendBytes.begin() + std::max<int>(t.SendCount, 0));
}

class AllTransferTest : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    s_ = std::make_unique<EnglishState>();
    Project& p = s_->project;
    s_->Room(1, "Kitchen");
    s_->Room(2, "Hall");
    s_->Room(3, "Garage");
    auto& m = s_->Module(0, 111, 0);
    EnglishState::Channel(m, 4, "Lamp", 2, 2);
    EnglishState::Name(p.LocalMoods[0].Name, "Dinner");
    p.LocalMoods[0].Room = 1;
    p.LocalMoods[0].OutputKind = 7;
    // Two touch screens.
    for (int i : {3, 7}) {
      EnglishState::Name(p.Interfaces[static_cast<std::size_t>(i)].Name, "Panel " + std::to_string(i));
      p.Interfaces[static_cast<std::size_t>(i)].Type = 29;
    }
    store_ = std::make_unique<CentralTableStore>();
    lists_ = std::make_unique<DisplayRoomLists>();
  }

  // The start of a send: a fresh store, then the build of what is chosen.
  AllTransferBuild Prepare(const AllTransferChoice& choice) {
    AllocCentralTables(*store_, kLastTableNumber);
    ClearDisplayImage(*store_);
    VariationPools pools;
    const AllTransferBuild build =
        PrepareAllTransfer({s_->project, s_->state.codes, s_->texts}, *store_, pools, ".", *lists_, choice);
    store_->SentBytes = 0;
    return build;
  }

  // The end byte and its echo, as the window sends it.
  LinkResult EndByte() {
    if (!port_->OutputByte(kEndByte)) return LinkResult::CommunicationProblem;
    const LinkResult r = simWaits_->WaitTillReceive(2800);
    if (r == LinkResult::NoAnswer) return LinkResult::NoEnding;
    if (r != LinkResult::Ok) return r;
    return port_->Input() == kEndByte ? LinkResult::Ok : LinkResult::WrongEnding;
  }

  // A whole send of the choice; the choice keeps what is left.
  LinkResult Send(AllTransferChoice& choice) {
    const AllTransferBuild build = Prepare(choice);
    EXPECT_EQ(build.display.result, DisplayImageResult::Ok);
    if (const LinkResult r = Connect(); r != LinkResult::Ok) return r;
    if (const LinkResult r = SendAllTransfer(*session_, *store_, choice); r != LinkResult::Ok) return r;
    return EndByte();
  }

  std::unique_ptr<EnglishState> s_;
  std::unique_ptr<CentralTableStore> store_;
  std::unique_ptr<DisplayRoomLists> lists_;
};

std::vector<int> MemoryTables() {
  std::vector<int> t;
  for (int i = 0; i <= 21; ++i)
    if (i != 18) t.push_back(i);
  return t;
}

TEST_F(AllTransferTest, TablesInOrderThenTheImageToEachTouchScreenThenTheEndByte) {
  StartSim();
  AllTransferChoice choice{true, true, {3, 7}};
  ASSERT_EQ(Send(choice), LinkResult::Ok);

  std::vector<int> order = MemoryTables();
  order.push_back(100 + 3);
  order.push_back(100 + 7);
  EXPECT_EQ(sim_->Received(), order);
  for (int t : MemoryTables()) {
    SCOPED_TRACE(t);
    EXPECT_EQ(sim_->Table(t), SendImage(store_->CentralTables[static_cast<std::size_t>(t)]));
  }
  const Bytes image = SendImage(store_->DisplayImage);
  ASSERT_GT(image.size(), 255u);  // more than one long block
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 5), (Bytes{0x55, 0xAA, 101, 0, 2}));
  EXPECT_EQ(sim_->Image(3), image);
  EXPECT_EQ(sim_->Image(7), image);
  EXPECT_EQ(sim_->TablesReceived(18), 0);
  EXPECT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
  EXPECT_TRUE(sim_->Violations().empty()) << sim_->Violations().front();

  // Everything went: nothing is left to do.
  EXPECT_FALSE(choice.centralTables);
  EXPECT_FALSE(choice.displays);
  EXPECT_TRUE(choice.touchScreens.empty());
  // Progress over the whole run: within 0..100, never back, ending at 99.
  const std::vector<int> values = observer_.Values();
  ASSERT_FALSE(values.empty());
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_GE(values.front(), 0);
  EXPECT_EQ(values.back(), 99);
  EXPECT_EQ(store_->SentBytes, store_->TotalSendBytes);
}

// The link's pauses and the steps it reports, in the order they come.
class StepLog : public LinkObserver, public Waits {
 public:
  explicit StepLog(Waits& inner) : inner_(inner) {}
  void AllTransferStepDone(AllTransferStep step, int index) override {
    switch (step) {
      case AllTransferStep::TablesStarted: log.push_back("tables"); break;
      case AllTransferStep::TablesDone: log.push_back("tables done"); break;
      case AllTransferStep::ImagesStarted: log.push_back("images"); break;
      case AllTransferStep::ImageDone: log.push_back("image " + std::to_string(index)); break;
      case AllTransferStep::ImagesDone: log.push_back("images done"); break;
    }
  }
  LinkResult Wait(int ms) override {
    // The pauses around the images, not those inside a long-block send.
    if (ms == 1500 || ms == 2000 || ms == 3000) log.push_back("wait " + std::to_string(ms));
    return inner_.Wait(ms);
  }
  LinkResult WaitTillReceive(int ms) override { return inner_.WaitTillReceive(ms); }
  LinkResult WaitTillCD(int ms) override { return inner_.WaitTillCD(ms); }
  LinkResult WaitTillSend() override { return inner_.WaitTillSend(); }
  void ArmSequenceTimer() override { inner_.ArmSequenceTimer(); }
  void DisableSequenceTimer() override { inner_.DisableSequenceTimer(); }
  void BytePause() override { inner_.BytePause(); }
  void HeaderPause(int ms) override { inner_.HeaderPause(ms); }
  std::vector<std::string> log;

 private:
  Waits& inner_;
};

TEST_F(AllTransferTest, TheImagesGoWithTheirPausesAndEachIsReportedOnceItHasGone) {
  StartSim();
  AllTransferChoice choice{true, true, {3, 7}};
  ASSERT_EQ(Prepare(choice).display.result, DisplayImageResult::Ok);
  ASSERT_EQ(Connect(), LinkResult::Ok);
  StepLog steps(*simWaits_);
  LinkSession session{*port_, steps, steps, constants_};
  ASSERT_EQ(SendAllTransfer(session, *store_, choice), LinkResult::Ok);
  EXPECT_EQ(steps.log, (std::vector<std::string>{"tables", "tables done", "images", "image 3", "wait 2000", "wait 3000",
                                                  "image 7", "wait 2000", "images done", "wait 1500"}));
}

TEST_F(AllTransferTest, RetryAfterAFailedSecondImageSendsOnlyThatImage) {
  sim::Knobs k = DefaultSimKnobs();
  k.refuseImage = 1;  // the second image of the simulator's life
  StartSim(k);
  AllTransferChoice choice{true, true, {3, 7}};
  EXPECT_EQ(Send(choice), LinkResult::NoAck);
  // The tables and the first screen have gone; the second is still to do.
  EXPECT_FALSE(choice.centralTables);
  EXPECT_TRUE(choice.displays);
  EXPECT_EQ(choice.touchScreens, std::vector<int>{7});
  EXPECT_EQ(sim_->ImagesReceived(3), 1);
  EXPECT_EQ(sim_->ImagesReceived(7), 0);
  EXPECT_EQ(sim_->EndBytes(), 0);

  // Retry: only the image to screen 7, then the end byte.
  const std::size_t before = sim_->Received().size();
  ASSERT_EQ(Send(choice), LinkResult::Ok);
  const std::vector<int> received = sim_->Received();
  EXPECT_EQ(std::vector<int>(received.begin() + static_cast<std::ptrdiff_t>(before), received.end()),
            std::vector<int>{107});
  for (int t : MemoryTables()) EXPECT_EQ(sim_->TablesReceived(t), 1) << t;
  EXPECT_EQ(sim_->ImagesReceived(3), 1);
  EXPECT_EQ(sim_->ImagesReceived(7), 1);
  EXPECT_EQ(sim_->Image(7), SendImage(store_->DisplayImage));
  EXPECT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
  EXPECT_TRUE(choice.touchScreens.empty());
  EXPECT_FALSE(choice.displays);
  // The retry's progress ran over its own image alone.
  EXPECT_EQ(store_->TotalSendBytes, store_->DisplayImage.SendCount);
}

// Against the simulator no result depends on how long the long blocks take
// on this machine: with the time scale making the block-sequence limit
// (6.5 ms) far shorter than one block's byte gaps (which are not scaled,
// 257 x 0.57 ms at 19,200 baud), an image still goes whole, and a refused
// one still ends with No Ack after its resends.
TEST_F(AllTransferTest, NoImageSendAgainstTheSimulatorRunsOutTheBlockSequenceLimit) {
  struct Case {
    const char* name;
    int refuseImage;
    LinkResult expected;
    int imagesReceived;
  };
  for (const Case& c : {Case{"accepted", -1, LinkResult::Ok, 1}, Case{"refused", 0, LinkResult::NoAck, 0}}) {
    SCOPED_TRACE(c.name);
    sim::Knobs k = DefaultSimKnobs();
    k.refuseImage = c.refuseImage;
    StartSim(k);
    waits_->SetTimeScale(1e-4);
    AllTransferChoice choice{false, true, {3}};
    EXPECT_EQ(Send(choice), c.expected);
    EXPECT_EQ(sim_->ImagesReceived(3), c.imagesReceived);
    EXPECT_TRUE(sim_->Violations().empty()) << sim_->Violations().front();
    sim_->Stop();
  }
}

// On the modelled line, in virtual time (the machine's speed plays no
// part): a touch screen that holds each byte 300 ms stretches the first long
// block (257 bytes after its header) past the 65,535 ms an image may take.
// The block goes out whole, then the send ends with 651 and writes nothing
// more; the screen is still to do.
TEST_F(AllTransferTest, ALongBlockPastTheTimeLimitEndsTheSendWithTooLong) {
  AllTransferChoice choice{false, true, {3}};
  const AllTransferBuild build = Prepare(choice);
  ASSERT_EQ(build.display.result, DisplayImageResult::Ok);
  const Bytes image = SendImage(store_->DisplayImage);
  ASSERT_GT(image.size(), 255u);  // the first block is a full one

  testing::UartDouble line(std::chrono::milliseconds(1));
  testing::UartCentral central(line, {std::string(constants_.B())});
  PollWaits waits(line, nullptr, &line);
  LinkSession session{line, waits, observer_, constants_};
  ASSERT_EQ(ConnectCentral(session, project_, 1, false), LinkResult::Ok);
  const std::size_t connected = line.Written().size();
  line.SetHold(std::chrono::milliseconds(300));
  const testing::UartDouble::TimePoint start = line.Now();

  EXPECT_EQ(SendAllTransfer(session, *store_, choice), LinkResult::TooLong);
  EXPECT_EQ(TextId(LinkResult::TooLong), 651);
  EXPECT_GT(line.Now() - start, std::chrono::milliseconds(65535));
  // The image's command, then its first block whole, and nothing after it.
  // (command 0x40 + the screen; block number 1, count 255, the data, the
  // sum of all three mod 256).
  Bytes sent{0x43, 1, 255};
  sent.insert(sent.end(), image.begin(), image.begin() + 255);
  unsigned sum = 0;
  for (std::size_t i = 1; i < sent.size(); ++i) sum += sent[i];
  sent.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  const std::string written = line.Written();
  EXPECT_EQ(Bytes(written.begin() + static_cast<std::ptrdiff_t>(connected), written.end()), sent);
  // The screen is still to do.
  EXPECT_EQ(choice.touchScreens, std::vector<int>{3});
  EXPECT_TRUE(choice.displays);
  EXPECT_TRUE(central.Tables().empty());
}

TEST_F(AllTransferTest, ReceiveFetchesEveryMemoryTableButTheClockTable) {
  StartSim();
  for (int t : MemoryTables()) {
    Bytes bytes(static_cast<std::size_t>(t * 7 + 3));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(t + i + 1);
    sim_->SetTable(t, bytes);
  }
  sim_->SetTable(18, Bytes(40, 0x18));
  AllocCentralTables(*store_, kLastTableNumber);
  ASSERT_EQ(Connect(), LinkResult::Ok);
  sim_->ClearTrace();
  AllTransferChoice choice{true, false, {}};
  ASSERT_EQ(ReceiveAllTables(*session_, *store_, choice), LinkResult::Ok);
  EXPECT_FALSE(choice.centralTables);
  for (int t : MemoryTables()) {
    SCOPED_TRACE(t);
    const Bytes want = sim_->Table(t);
    const CentralTable& got = store_->CentralTables[static_cast<std::size_t>(t)];
    EXPECT_EQ(Bytes(got.RecvBytes.begin(), got.RecvBytes.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
  }
  const CentralTable& clock = store_->CentralTables[kClockTableNumber];
  EXPECT_TRUE(std::all_of(clock.RecvBytes.begin(), clock.RecvBytes.end(), [](std::uint8_t b) { return b == 0; }));
  for (const sim::TraceByte& b : sim_->Trace())
    if (b.fromPc) EXPECT_NE(b.byte, ReceiveCommand(18));
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(AllTransferTest, AnImageLongerThanAMemoryTableTravelsWhole) {
  StartSim();
  AllocCentralTables(*store_, kLastTableNumber);
  CentralTable& image = store_->DisplayImage;
  constexpr int kLength = 21000;  // past the 20,001 bytes of a memory table
  for (int i = 0; i < kLength; ++i) image.RawBytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 251 + 1);
  image.RawCount = kLength;
  TrimDisplayImage(*store_);
  ASSERT_EQ(image.SendCount, kLength);
  ASSERT_EQ(Connect(), LinkResult::Ok);
  AllTransferChoice choice{false, true, {3}};
  ASSERT_EQ(SendAllTransfer(*session_, *store_, choice), LinkResult::Ok);
  EXPECT_EQ(sim_->Image(3), SendImage(image));
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(AllTransferTest, TheSimulatorFlagsATransferOutOfOrder) {
  struct Case {
    const char* name;
    std::vector<int> sends;  // table numbers; 100 + n: an image to screen n
    bool wrong;
  };
  const std::vector<Case> cases = {
      {"tables, image, clock", {2, 5, 103, 18}, false},
      {"a table after an image", {2, 103, 5}, true},
      {"tables not ascending", {5, 2}, true},
      {"an image after the clock table", {18, 103}, true},
      {"a table after the clock table", {18, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartSim();
    AllocCentralTables(*store_, kLastTableNumber);
    for (int t = 0; t <= kLastTableNumber; ++t) {
      CentralTable& table = store_->CentralTables[static_cast<std::size_t>(t)];
      table.RawBytes[0] = static_cast<std::uint8_t>(t + 1);
      table.RawCount = 1;
    }
    store_->DisplayImage.RawBytes[0] = 0x55;
    store_->DisplayImage.RawCount = 1;
    TrimTables(*store_, 0, kLastTableNumber);
    TrimDisplayImage(*store_);
    ASSERT_EQ(Connect(), LinkResult::Ok);
    for (int t : c.sends) {
      const LinkResult r = t >= 100 ? SendTable(*session_, *store_, t - 100, store_->DisplayImage, BlockMode::Long)
                                    : SendTable(*session_, *store_, t, store_->CentralTables[static_cast<std::size_t>(t)]);
      ASSERT_EQ(r, LinkResult::Ok);
    }
    EXPECT_EQ(!sim_->Violations().empty(), c.wrong);
    sim_->Stop();
  }
}

TEST(LongBlockCommand, IsTheIndexOrForty_AndTheCollidingIndexesAreFlagged) {
  struct Case {
    int index;
    std::uint8_t command;
    bool collides;
  };
  const Case cases[] = {
      {1, 0x41, false},  {31, 0x5F, false}, {32, 0x60, true},  // the end byte
      {33, 0x61, false}, {63, 0x7F, false}, {64, 0x40, true},  // the command of 0
      {95, 0x5F, true},  {96, 0x60, true},  {99, 0x63, true},  // 96: the end byte again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(SendCommand(static_cast<std::uint8_t>(c.index), BlockMode::Long), c.command);
    EXPECT_EQ(LongBlockCommandCollides(c.index), c.collides);
  }
}

// The collision question and the build-stop messages come from the string
// table, in the language in force; a number in a right-to-left block keeps
// its own order.
TEST(AllTransferTexts, ComeFromTheStringTableInTheLanguageInForce) {
  testing::FakeUi ui;
  std::int32_t offset = 0;
  const Texts texts(BuiltInStringTable(), offset, ui);
  AllTransferBuild roomFull;
  roomFull.display.result = DisplayImageResult::RoomListFull;
  roomFull.display.room = 3;
  roomFull.display.listCode = 2;
  AllTransferBuild tables;
  tables.tables.tablesNotWritten = {4, 9};

  EXPECT_EQ(LongBlockCollisionQuestion(texts, {2, 5}), "");
  EXPECT_EQ(LongBlockCollisionQuestion(texts, {2, 32, 66}),
            "Interface 32 receives its display image with the command byte 60 hex, the byte that ends a transfer.\n"
            "Interface 66 receives its display image with the command byte 42 hex, the same byte as the display "
            "image of interface 2.\n\n"
            "The central unit may take it for that command. Send the display images anyway?");
  EXPECT_EQ(AllTransferBuildStopText(texts, tables), "Central unit tables not built: 4, 9. Nothing was sent.");

  offset = 30000;  // German
  EXPECT_EQ(AllTransferBuildStopText(texts, roomFull),
            "Raum 3 hat mehr als 100 Funktionen in einer Liste der Touchscreens (Liste 2), mehr als die Raumliste "
            "eines Touchscreens fasst. Es wurde nichts gesendet.");
  offset = 5000;  // Hebrew
  const std::string question = LongBlockCollisionQuestion(texts, {96});
  EXPECT_NE(question.find("\u2066" "96" "\u2069"), std::string::npos) << question;
  EXPECT_NE(question.find("\u05D4\u05DE\u05E8\u05DB\u05D6\u05D9\u05D9\u05D4"), std::string::npos)
      << "the central unit as the Hebrew block names it: " << question;
  EXPECT_TRUE(ui.boxes.empty()) << "every text is in each block";
}

}  // namespace
}  // namespace vendolar
