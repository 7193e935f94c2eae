// The main window's test button end to end: the shell's command, the test
// control and the real termios port against the simulated central unit on a
// pseudo-terminal; and the simulator's side of the test dialogue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "project/project.h"
#include "shell/app_state.h"
#include "shell/test_command.h"
#include "sim/central_sim.h"
#include "support/eventually.h"
#include "support/fake_ui.h"
#include "support/temp_dir.h"
#include "testcontrol/duvantor.h"
#include "testcontrol/recording_events.h"
#include "testcontrol/test_frame.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Frame;
using Events = std::vector<std::string>;

// SetUp maps COM3 in the ini file to the simulator's pseudo-terminal and COM4 to a path that does
// not exist in the temporary directory.
constexpr std::int16_t kSimPort = 3;
constexpr std::int16_t kMissingPort = 4;

// Keeps only the bytes the simulator sent (fromPc false), in the order of its trace.
Bytes FromCentral(const sim::CentralSim& sim) {
  Bytes out;
  for (const sim::TraceByte& t : sim.Trace())
    if (!t.fromPc) out.push_back(t.byte);
  return out;
}

// Builds the whole chain for each test: an ini file in a temporary directory, a started simulator,
// a port map, a TermiosPort and a Duvantor wired to a recorder. The project and shell settings are
// set for port 3 at 19200 baud.
class TestButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ini file has to exist before the simulator starts, because its pseudo-terminal path is
    // written into the file straight after Start.
    ini_ = std::make_unique<IniFile>(dir_ / "Galdrin.ini");
    sim_ = std::make_unique<sim::CentralSim>(sim::Knobs{});
    ASSERT_TRUE(sim_->Start());
    ASSERT_TRUE(ini_->WriteString("Ports", "COM3", sim_->Path()));
    ASSERT_TRUE(ini_->WriteString("Ports", "COM4", (dir_ / "no-such-device").string()));
    // The port reads the map once, here. The control's predicate below reads the map again on each
    // call.
    port_ = std::make_unique<TermiosPort>(PortMap::Read(ini_.get()));
    control_ = std::make_unique<Duvantor>(*port_, [this](int n) { return PortNamesDevice(PortMap::Read(ini_.get()), n); });
    control_->SetEvents(&events_);
    // The dimmer rows below depend on a filled level table, for example 127 being sent as 50 %.
    InitLevelTable(state_.project);
    state_.shell.ComPort = kSimPort;
    state_.project.SystemSettings.Baudrate = 19200;
  }
  // control_ is reset before port_ because it was built on *port_. The simulator is stopped last,
  // once nothing writes to its pseudo-terminal.
  void TearDown() override {
    control_.reset();
    port_.reset();
    sim_->Stop();
  }

  // Clock lines are numbered from 1, so line n is stored at index n-1. SelectedClock keeps the
  // 1-based number.
  void Select(int number, std::uint8_t type, std::uint8_t function, std::uint8_t level) {
    ClockLine& line = state_.clocks.ClockLines[static_cast<std::size_t>(number - 1)];
    line.FunctionType = type;
    line.FunctionNumber = function;
    line.Level = level;
    state_.clocks.SelectedClock = static_cast<std::int16_t>(number);
  }

  // Reads what arrives at the control's port until `done` holds (five
  // seconds at most), sleeping on the port between reads.
  template <typename F>
  bool Pump(F done) {
    // This is a single deadline for the whole loop, not five seconds per read.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Waits up to 50 ms for input, then lets OnComm read whatever arrived. The condition is
      // checked again after each pass, and false comes back once the deadline has passed.
      port_->WaitInput(std::chrono::milliseconds(50), -1);
      control_->DcuComm_OnComm();
    }
    return true;
  }

  // Members are constructed in declaration order, so temp_ must come before dir_, which is taken
  // from its path.
  testing::TempDir temp_;
  std::filesystem::path dir_ = temp_.Path();
  std::unique_ptr<IniFile> ini_;
  std::unique_ptr<sim::CentralSim> sim_;
  std::unique_ptr<TermiosPort> port_;
  testing::RecordingEvents events_;
  std::unique_ptr<Duvantor> control_;
  AppState state_;
  testing::FakeUi ui_;
};

// sentLevel is what the frame has to carry. Dimmer levels go through the project's level table
// (127 → 50, 255 → 100, 3 → 105, 128 off the table → 0). The other types send their level
// unchanged.
TEST_F(TestButton, SendsTheSelectedLinesFunctionAndClosesThePort) {
  struct Case {
    const char* what;
    std::uint8_t type, number, level;
    std::uint8_t sentLevel;
  };
  const Case cases[] = {
      {"relay on", 1, 5, 1, 1},
      {"dimmer at the table's level for 50 %", 2, 7, 127, 50},
      {"dimmer full", 2, 7, 255, 100},
      {"dimmer uncoupled", 2, 7, 3, 105},
      {"dimmer level off the table", 2, 7, 128, 0},
      {"general mood keeps its level", 10, 3, 255, 255},
      {"motor keeps its level", 6, 2, 128, 128},
  };
  // The count is cumulative because ClearTrace leaves the simulator's list of test frames as it
  // is. Each case checks that exactly one frame was added.
  std::size_t frames = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim_->ClearTrace();
    Select(12, c.type, c.number, c.level);
    // TestSelectedClock opens the port, sends the frame, and closes the port and timer before it
    // returns. That is why the next lines check for a closed port and a stopped timer.
    const TestCommandResult r = TestSelectedClock(state_, *control_, ui_);
    EXPECT_EQ(r.init, 0);
    EXPECT_EQ(r.sent, std::optional<std::int16_t>(0));
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_FALSE(control_->TimerRunning());
    ++frames;
    ASSERT_TRUE(Eventually([&] { return sim_->TestFrames().size() == frames; }));
    // For the relay row this is 02 06 01 01 05 01 with checksum 2+6+1+1+5+1 = 0x10. BytesFromPc
    // must equal it exactly, so nothing else was written.
    const Bytes expected = Frame({1, c.type, c.number, c.sentLevel});
    EXPECT_EQ(sim_->TestFrames().back().bytes, expected);
    EXPECT_EQ(sim_->BytesFromPc(), expected);
    // The simulator answers each test frame with the four-byte acknowledgement 02 03 00 05.
    ASSERT_TRUE(Eventually([&] { return FromCentral(*sim_).size() == 4; }));
    EXPECT_EQ(FromCentral(*sim_), (Bytes{0x02, 0x03, 0x00, 0x05}));
    EXPECT_EQ(sim_->State(c.type, c.number), c.sentLevel);
  }
  // Every case succeeded without a beep, and the simulator recorded no protocol violations.
  EXPECT_EQ(ui_.beeps, 0);
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(TestButton, NoLineSelectedSendsNothing) {
  // SelectedClock 0 means that no line is selected.
  state_.clocks.SelectedClock = 0;
  TestCommandResult r = TestSelectedClock(state_, *control_, ui_);
  EXPECT_EQ(r.init, 0);
  EXPECT_FALSE(r.sent.has_value());
  EXPECT_FALSE(port_->IsOpen());
  EXPECT_EQ(ui_.beeps, 0);
  // The next frame the simulator sees is the first it gets at all.
  Select(1, 1, 9, 0);
  r = TestSelectedClock(state_, *control_, ui_);
  ASSERT_EQ(r.sent, std::optional<std::int16_t>(0));
  ASSERT_TRUE(Eventually([&] { return !sim_->TestFrames().empty(); }));
  EXPECT_EQ(sim_->BytesFromPc(), Frame({1, 1, 9, 0}));
}

// Each failure is reported by a distinct init code: -1 for a mapped device that is missing, -2 for
// port 0, and -3 for a rate termios cannot set. Each gives exactly one beep, and the port and
// timer are left closed.
TEST_F(TestButton, APortThatCannotBeOpenedBeepsOnce) {
  struct Case {
    const char* what;
    std::int16_t port;
    std::int32_t baud;
    std::int16_t init;
  };
  const Case cases[] = {
      {"mapped to a missing device", kMissingPort, 19200, -1},
      {"no device at all", 0, 19200, -2},
      {"a rate termios lacks", kSimPort, 12345, -3},
  };
  Select(1, 1, 5, 1);
  int beeps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_.shell.ComPort = c.port;
    state_.project.SystemSettings.Baudrate = c.baud;
    const TestCommandResult r = TestSelectedClock(state_, *control_, ui_);
    EXPECT_EQ(r.init, c.init);
    EXPECT_FALSE(r.sent.has_value());
    // beeps grows by one per row, so one failure that beeped twice would fail the check.
    EXPECT_EQ(ui_.beeps, ++beeps);
    EXPECT_FALSE(port_->IsOpen());
    EXPECT_FALSE(control_->TimerRunning());
  }
  // A rate above 32767 reaches the port whole.
  state_.shell.ComPort = kSimPort;
  state_.project.SystemSettings.Baudrate = 115200;
  // 115200 does not fit in 16 bits. Success here, with a frame reaching the simulator, shows that
  // the rate was not truncated on its way to the port.
  EXPECT_EQ(TestSelectedClock(state_, *control_, ui_).init, 0);
  ASSERT_TRUE(Eventually([&] { return sim_->TestFrames().size() == 1; }));
  EXPECT_EQ(ui_.beeps, beeps);
}

// The simulator's side of the dialogue, heard through the control.
TEST_F(TestButton, SimulatorAnswersGetFromItsStateAndSendsOnDemand) {
  // Opens the port directly, without the test button, so the port stays open for several requests
  // and their replies.
  ASSERT_EQ(control_->InitComm(kSimPort, 19200), 0);
  // Preloads dimmer 7 at level 127. Its Get reply then reports 127, which the receiver turns into
  // 50 %.
  sim_->SetState(2, 7, 127);
  ASSERT_EQ(control_->SetRelay(5, 1), 0);
  ASSERT_EQ(control_->GetRelayState(5), 0);
  ASSERT_EQ(control_->GetDimmerLevel(7), 0);
  ASSERT_EQ(control_->GetFunctionState(15, 1), 0);  // never set: 0
  // The replies come in the order of the requests. SetRelay is answered by an acknowledgement, and
  // each Get by a state report that raises Report and then the typed event. Flag 1 was never set,
  // so it reports 0.
  const Events replies{"ErrMsg(0,All OK)",  "Report(1,5,1)", "Relay(5,1)",  "Report(2,7,127)",
                       "Dimmer(7,50)",      "Report(15,1,0)", "Flag(1,0)"};
  ASSERT_TRUE(Pump([&] { return events_.seen.size() >= replies.size(); }));
  EXPECT_EQ(events_.seen, replies);

  events_.seen.clear();
  // These are frames the simulator sends without a request. SendSensor takes kind, sensor and raw
  // value, so (1,3,100) gives Temperature(3,10) and (3,1,52) gives Light(1,19).
  sim_->SendKey(4, 2, 1);
  sim_->SendSensor(1, 3, 100);
  sim_->SendSensor(3, 1, 52);
  ASSERT_TRUE(Pump([&] { return events_.seen.size() >= 3; }));
  EXPECT_EQ(events_.seen, (Events{"TpKey(4,2,1)", "Temperature(3,10)", "Light(1,19)"}));
  EXPECT_TRUE(sim_->Violations().empty());
}

TEST_F(TestButton, SimulatorKnobsForFaultyReplies) {
  ASSERT_EQ(control_->InitComm(kSimPort, 19200), 0);
  sim::Knobs k;
  // The garbage bytes hold no 0x02, so the receiver skips them while it looks for a start byte.
  k.testGarbage = {0x00, 0xFF, 0x05};
  // Only the first reply gets a bad checksum, so the first SetRelay raises Communication problem
  // and the second raises All OK.
  k.testBadChecksums = 1;
  sim_->SetKnobs(k);
  ASSERT_EQ(control_->SetRelay(1, 1), 0);
  ASSERT_EQ(control_->SetRelay(1, 0), 0);
  ASSERT_TRUE(Pump([&] { return events_.seen.size() >= 2; }));
  EXPECT_EQ(events_.seen, (Events{"ErrMsg(255,Communication problem)", "ErrMsg(0,All OK)"}));

  events_.seen.clear();
  // The knobs are reset first, so the garbage and bad checksum from above do not affect this
  // reply.
  k = {};
  // The simulator answers with command 9, which the receiver reports as Invalid Command.
  k.testCommand = 9;
  sim_->SetKnobs(k);
  ASSERT_EQ(control_->SetRelay(1, 1), 0);
  ASSERT_TRUE(Pump([&] { return !events_.seen.empty(); }));
  EXPECT_EQ(events_.seen, Events{"ErrMsg(9,Invalid Command)"});
}

// A frame split by a pause of two ticks is dropped; its rest is discarded.
// The simulator holds the rest until the ticks are done, so no test waits
// out real seconds.
TEST_F(TestButton, AFrameSplitByAPauseIsDropped) {
  ASSERT_EQ(control_->InitComm(kSimPort, 19200), 0);
  sim::Knobs k;
  // The simulator stops after the first three bytes of its next test frame and holds the rest
  // until ReleaseSplit.
  k.testSplitHold = true;
  sim_->SetKnobs(k);
  sim_->SendTestFrame({4, 1, 1, 1});  // held after 02 06 04; the rest holds no 02
  // The loop waits until the receiver has taken exactly the three bytes that were sent, then ticks
  // twice with nothing in between, which drops the frame.
  ASSERT_TRUE(Pump([&] { return control_->Receiver().RxCount() == 3; }));
  control_->DcuTimer_Timer();
  control_->DcuTimer_Timer();
  EXPECT_FALSE(control_->Receiver().RxInFrame());
  // The knobs are cleared before the release, so the key press sent afterwards is not held.
  sim_->SetKnobs({});
  sim_->ReleaseSplit();
  // Seven bytes is the whole held frame (02 06 04 01 01 01 and its checksum), so the rest has been
  // sent before the key press.
  ASSERT_TRUE(Eventually([&] { return FromCentral(*sim_).size() == 7; }));
  sim_->SendKey(9, 8, 1);
  ASSERT_TRUE(Pump([&] { return !events_.seen.empty(); }));
  EXPECT_EQ(events_.seen, Events{"TpKey(9,8,1)"});
}

}  // namespace
}  // namespace vendolar
