// The command side of the test control: the frames it sends, the arguments
// it refuses, opening the port, and the wait after a send.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/version.h"
#include "platform/serial_port.h"
#include "sim/central_sim.h"
#include "support/temp_dir.h"
#include "support/uart_double.h"
#include "testcontrol/dcu_events.h"
#include "testcontrol/duvantor.h"
#include "testcontrol/recording_events.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Accepts any port number from 1 up as naming a device, so InitComm(1, ...) succeeds on the
// double.
bool AnyPort(int n) { return n >= 1; }

class DcuCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(control.InitComm(1, 9600), 0); }
  Bytes Written() const { return AsBytes(port.Written()); }

  testing::UartDouble port;
  // port is declared before control, so the control's reference is valid from construction until
  // destruction.
  Duvantor control{port, AnyPort};
};

// Each case uses a fresh port and control, so Written holds only that case's frame.
TEST_F(DcuCommands, FramesOnTheWire) {
  struct Case {
    const char* what;
    std::function<std::int16_t(Duvantor&)> call;
    Bytes frame;
  };
  const Case cases[] = {
      {"SetRelay(5,1)", [](Duvantor& c) { return c.SetRelay(5, 1); }, {0x02, 0x06, 0x01, 0x01, 0x05, 0x01, 0x10}},
      {"SetGeneralMood(3)", [](Duvantor& c) { return c.SetGeneralMood(3); }, {0x02, 0x06, 0x01, 0x0A, 0x03, 0xFF, 0x15}},
      {"GetDimmerLevel(255)", [](Duvantor& c) { return c.GetDimmerLevel(255); }, {0x02, 0x05, 0x02, 0x02, 0xFF, 0x0A}},
      {"KeyPress(100,8)", [](Duvantor& c) { return c.KeyPress(100, 8); }, {0x02, 0x06, 0x01, 0x34, 0x64, 0x08, 0xA9}},
      {"SetDimmer(10,255)", [](Duvantor& c) { return c.SetDimmer(10, 255); }, {0x02, 0x06, 0x01, 0x02, 0x0A, 0xFF, 0x14}},
      {"SetDimmer(120,100)", [](Duvantor& c) { return c.SetDimmer(120, 100); }, {0x02, 0x06, 0x01, 0x02, 0x78, 0x64, 0xE7}},
      {"SetLocalMood(0,1)", [](Duvantor& c) { return c.SetLocalMood(0, 1); }, {0x02, 0x06, 0x01, 0x08, 0x00, 0x01, 0x12}},
      {"SetTimedLocalMood(9,255)", [](Duvantor& c) { return c.SetTimedLocalMood(9, 255); }, {0x02, 0x06, 0x01, 0x09, 0x09, 0xFF, 0x1A}},
      {"SetFunction(54,180,255)", [](Duvantor& c) { return c.SetFunction(54, 180, 255); }, {0x02, 0x06, 0x01, 0x36, 0xB4, 0xFF, 0xF2}},
      {"SetFunction(0,0,0)", [](Duvantor& c) { return c.SetFunction(0, 0, 0); }, {0x02, 0x06, 0x01, 0x00, 0x00, 0x00, 0x09}},
      {"GetRelayState(255)", [](Duvantor& c) { return c.GetRelayState(255); }, {0x02, 0x05, 0x02, 0x01, 0xFF, 0x09}},
      {"GetRelayState(172)", [](Duvantor& c) { return c.GetRelayState(172); }, {0x02, 0x05, 0x02, 0x01, 0xAC, 0xB6}},
      {"GetFunctionState(15,1)", [](Duvantor& c) { return c.GetFunctionState(15, 1); }, {0x02, 0x05, 0x02, 0x0F, 0x01, 0x19}},
  };
  for (const Case& c : cases) {
    testing::UartDouble p;
    Duvantor d(p, AnyPort);
    ASSERT_EQ(d.InitComm(1, 9600), 0);
    EXPECT_EQ(c.call(d), 0) << c.what;
    EXPECT_EQ(AsBytes(p.Written()), c.frame) << c.what;
  }
}

// Refused calls return their code and write nothing, also on a closed port
// (the range is tested before the port).
TEST_F(DcuCommands, RefusalsWriteNothing) {
  // Each case gives the call and the code it must return without writing any byte.
  struct Case {
    const char* what;
    std::function<std::int16_t(Duvantor&)> call;
    std::int16_t result;
  };
  const Case cases[] = {
      {"KeyPress(101,9): number first", [](Duvantor& c) { return c.KeyPress(101, 9); }, -2},
      {"KeyPress(-1,1)", [](Duvantor& c) { return c.KeyPress(-1, 1); }, -2},
      {"KeyPress(1,0)", [](Duvantor& c) { return c.KeyPress(1, 0); }, -3},
      {"KeyPress(1,9)", [](Duvantor& c) { return c.KeyPress(1, 9); }, -3},
      {"SetDimmer(10,101)", [](Duvantor& c) { return c.SetDimmer(10, 101); }, -3},
      {"SetDimmer(0,50)", [](Duvantor& c) { return c.SetDimmer(0, 50); }, -2},
      {"SetDimmer(121,50)", [](Duvantor& c) { return c.SetDimmer(121, 50); }, -2},
      {"SetDimmer(1,-1)", [](Duvantor& c) { return c.SetDimmer(1, -1); }, -3},
      {"SetRelay(1,2)", [](Duvantor& c) { return c.SetRelay(1, 2); }, -3},
      {"SetRelay(173,1)", [](Duvantor& c) { return c.SetRelay(173, 1); }, -2},
      {"SetRelay(0,1)", [](Duvantor& c) { return c.SetRelay(0, 1); }, -2},
      {"SetLocalMood(100,1)", [](Duvantor& c) { return c.SetLocalMood(100, 1); }, -2},
      {"SetLocalMood(1,254)", [](Duvantor& c) { return c.SetLocalMood(1, 254); }, -3},
      {"SetGeneralMood(20)", [](Duvantor& c) { return c.SetGeneralMood(20); }, -2},
      {"SetTimedLocalMood(10,1)", [](Duvantor& c) { return c.SetTimedLocalMood(10, 1); }, -2},
      {"GetRelayState(0)", [](Duvantor& c) { return c.GetRelayState(0); }, -2},
      {"GetRelayState(173)", [](Duvantor& c) { return c.GetRelayState(173); }, -2},
      {"GetDimmerLevel(121)", [](Duvantor& c) { return c.GetDimmerLevel(121); }, -2},
      {"GetFunctionState(1,0)", [](Duvantor& c) { return c.GetFunctionState(1, 0); }, -2},
      {"SetFunction(2,181,10)", [](Duvantor& c) { return c.SetFunction(2, 181, 10); }, -2},
      {"SetFunction(2,0,256)", [](Duvantor& c) { return c.SetFunction(2, 0, 256); }, -3},
      // The function type is checked with the whole frame, before any byte.
      {"SetFunction(256,1,1)", [](Duvantor& c) { return c.SetFunction(256, 1, 1); }, -1},
      {"SetFunction(-1,1,1)", [](Duvantor& c) { return c.SetFunction(-1, 1, 1); }, -1},
      {"GetFunctionState(300,1)", [](Duvantor& c) { return c.GetFunctionState(300, 1); }, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(control), c.result) << c.what;
    // The fixture's port is open here, so an empty Written shows the refusal came before any
    // output.
    EXPECT_TRUE(port.Written().empty()) << c.what;
  }
  control.EndComm();
  // After EndComm the same codes come back, and none turns into -1. The range checks run before
  // the port check; the function-type cases return -1 in both passes.
  for (const Case& c : cases) EXPECT_EQ(c.call(control), c.result) << c.what << " (port closed)";
  EXPECT_TRUE(port.Written().empty());
}

// In-range calls return -1 with no open port, both before InitComm and after EndComm. A second
// EndComm still returns 0.
TEST(DcuCommandsClosed, InRangeCommandsNeedAnOpenPort) {
  testing::UartDouble port;
  Duvantor control(port, AnyPort);
  EXPECT_EQ(control.SetRelay(5, 1), -1) << "before InitComm";
  ASSERT_EQ(control.InitComm(1, 9600), 0);
  EXPECT_EQ(control.EndComm(), 0);
  EXPECT_EQ(control.GetRelayState(255), -1) << "after EndComm";
  EXPECT_EQ(control.EndComm(), 0) << "twice";
  EXPECT_TRUE(port.Written().empty());
}

TEST(DcuVersion, NamesTheProgramAndItsVersion) {
  // The version text is built from the three version constants, joined with dots.
  EXPECT_EQ(Duvantor::GetVersion(), "Vendolar version " + std::to_string(kVersionMajor) + "." +
                                        std::to_string(kVersionMinor) + "." + std::to_string(kVersionRevision));
}

// ---------------------------------------------------------------------------
// Opening the port

class RecordingHost : public DcuHost {
 public:
  // Records each call in order, so a test can check what was reported and in which sequence.
  void TimerRunning(bool running) override { timer.push_back(running); }
  void PortDescriptor(int descriptor) override { descriptors.push_back(descriptor); }
  std::vector<bool> timer;
  std::vector<int> descriptors;
};

class DcuInitComm : public ::testing::Test {
 protected:
  // COM3 names the simulator's device, COM4 a path that does not exist, and COM5 an ordinary file
  // that is not a serial line.
  void SetUp() override {
    ini_ = std::make_unique<IniFile>(dir_ / "Galdrin.ini");
    sim_ = std::make_unique<sim::CentralSim>(sim::Knobs{});
    ASSERT_TRUE(sim_->Start());
    std::ofstream(dir_ / "plain-file") << "not a serial line";
    ASSERT_TRUE(ini_->WriteString("Ports", "COM3", sim_->Path()));
    ASSERT_TRUE(ini_->WriteString("Ports", "COM4", (dir_ / "no-such-device").string()));
    ASSERT_TRUE(ini_->WriteString("Ports", "COM5", (dir_ / "plain-file").string()));
    port_ = std::make_unique<TermiosPort>(PortMap::Read(ini_.get()));
    // The control's device check reads the ini file again on each call, while the TermiosPort gets
    // the map read once here.
    control_ = std::make_unique<Duvantor>(*port_, [this](int n) { return PortNamesDevice(PortMap::Read(ini_.get()), n); });
    control_->SetHost(&host_);
  }
  // The control is reset before the port it refers to, and the simulator is stopped last.
  void TearDown() override {
    control_.reset();
    port_.reset();
    sim_->Stop();
  }

  testing::TempDir temp_;
  std::filesystem::path dir_ = temp_.Path();
  std::unique_ptr<IniFile> ini_;
  std::unique_ptr<sim::CentralSim> sim_;
  std::unique_ptr<TermiosPort> port_;
  RecordingHost host_;
  std::unique_ptr<Duvantor> control_;
};

// -2 (no device) before -3 (a rate termios lacks) before -1 (no open).
TEST_F(DcuInitComm, FirstFailingCheckWins) {
  // A number with neither a [Ports] entry nor a /dev/ttyS device.
  const int unnamed = 250;
  // The case list relies on port 250 naming no device, so the test stops if /dev/ttyS249 exists.
  ASSERT_FALSE(std::filesystem::exists("/dev/ttyS249"));
  struct Case {
    std::int16_t port;
    std::int32_t baud;
    std::int16_t result;
  };
  // Cases run in order on one control. {unnamed, 12345} gives -2 because the device check comes
  // first, and {4, 12345} gives -3 although COM4 cannot be opened. Only {4, 9600} and {5, 9600}
  // reach the open and fail it.
  const Case cases[] = {
      {0, 9600, -2},      {-1, 9600, -2},     {unnamed, 9600, -2}, {unnamed, 12345, -2},
      {3, 12345, -3},     {3, -9600, -3},     {3, 0, -3},          {4, 12345, -3},
      {4, 9600, -1},      {5, 9600, -1},      {3, 19200, 0},       {3, 115200, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(control_->InitComm(c.port, c.baud), c.result) << c.port << " at " << c.baud;
    // After every case, the port being open and the timer running must both match success.
    EXPECT_EQ(control_->PortOpen(), c.result == 0) << c.port << " at " << c.baud;
    EXPECT_EQ(control_->TimerRunning(), c.result == 0) << c.port << " at " << c.baud;
  }
}

TEST_F(DcuInitComm, OpenPortAndTimerGoToTheHost) {
  ASSERT_EQ(control_->InitComm(3, 19200), 0);
  // A successful InitComm reports one descriptor of 0 or more and starts the timer once.
  ASSERT_EQ(host_.descriptors.size(), 1u);
  EXPECT_GE(host_.descriptors[0], 0);
  EXPECT_EQ(host_.timer, std::vector<bool>{true});
  // A failing InitComm closes the port it found open.
  EXPECT_EQ(control_->InitComm(4, 9600), -1);
  EXPECT_FALSE(port_->IsOpen());
  EXPECT_EQ(host_.timer, (std::vector<bool>{true, false}));
  // A failed InitComm reports the descriptor as -1 after the earlier valid one.
  EXPECT_EQ(host_.descriptors, (std::vector<int>{host_.descriptors[0], -1}));
  // Destroying the control closes the port.
  ASSERT_EQ(control_->InitComm(3, 19200), 0);
  control_.reset();
  EXPECT_FALSE(port_->IsOpen());
}

// ---------------------------------------------------------------------------
// The wait after a send

// A container whose clock moves only with the control's pauses (the line
// of the port double moves with it), and whose event loop runs `during` in
// each pause.
class LoopHost : public DcuHost {
 public:
  explicit LoopHost(testing::UartDouble& line) : line_(line) {}
  // The host's clock starts at zero and moves only in WaitSlice.
  std::chrono::steady_clock::time_point Now() override { return now; }
  bool WaitSlice(std::chrono::milliseconds slice) override {
    now += slice;
    // The line's virtual time moves by the same slice. The wake descriptor -1 means the sleep is
    // never cut short.
    line_.SleepUntil(line_.Now() + slice, -1);
    ++slices;
    if (during) during();
    return true;
  }
  std::chrono::steady_clock::time_point now{};
  int slices = 0;
  std::function<void()> during;

 private:
  testing::UartDouble& line_;
};

TEST(DcuSendWait, OutputThatDoesNotDrainFailsAfterOneSecond) {
  testing::UartDouble port;  // its line held still: the output queue does not move
  LoopHost host(port);
  Duvantor control(port, AnyPort);
  control.SetHost(&host);
  ASSERT_EQ(control.InitComm(1, 9600), 0);
  port.HoldOutput(true);
  EXPECT_EQ(control.SetRelay(5, 1), -1);
  // The wait is measured on the host clock in slices that add up to exactly one second.
  EXPECT_EQ(host.now - std::chrono::steady_clock::time_point{}, std::chrono::milliseconds(1000));
  // Written includes the held bytes, so all seven bytes were handed to the port although none
  // reached the line.
  EXPECT_EQ(port.Written().size(), 7u);  // the bytes went to the port
  EXPECT_FALSE(control.Sending());

  // Draining after a while, within the second, is a success.
  host.during = [&] {
    // The hold set earlier is still on. This releases it at 1500 ms, half a second into the second
    // send, which is within its second.
    if (host.now - std::chrono::steady_clock::time_point{} >= std::chrono::milliseconds(1500)) port.HoldOutput(false);
  };
  EXPECT_EQ(control.SetRelay(5, 0), 0);
}

TEST(DcuSendWait, CallsFromTheEventLoopDuringASendAreRefused) {
  testing::UartDouble port;  // its line held still: the output queue does not move
  LoopHost host(port);
  Duvantor control(port, AnyPort);
  control.SetHost(&host);
  ASSERT_EQ(control.InitComm(1, 9600), 0);
  port.HoldOutput(true);
  std::vector<int> nested;
  // The first slice makes the nested calls. A later slice lets the line go so the outer send can
  // finish.
  host.during = [&] {
    if (!nested.empty()) {
      port.HoldOutput(false);
      return;
    }
    nested.push_back(control.SetRelay(6, 1));
    nested.push_back(control.GetDimmerLevel(2));
    nested.push_back(control.InitComm(1, 9600));
    // The range check precedes the busy check, so this still gives -2 during a send.
    nested.push_back(control.SetRelay(0, 1));  // out of range: -2 as always
  };
  EXPECT_EQ(control.SetRelay(5, 1), 0);
  EXPECT_EQ(nested, (std::vector<int>{-1, -1, -1, -2}));
  // Only the outer frame was written, and the nested InitComm did not close the port.
  EXPECT_EQ(AsBytes(port.Written()), (Bytes{0x02, 0x06, 0x01, 0x01, 0x05, 0x01, 0x10}));
  EXPECT_TRUE(port.IsOpen());
  // Once the send is over, calls are taken again.
  EXPECT_EQ(control.SetRelay(6, 1), 0);
}

TEST(DcuSendWait, AFrameCutOffByClosingThePortIsNotSent) {
  testing::UartDouble port;  // its line held still: the output queue does not move
  LoopHost host(port);
  Duvantor control(port, AnyPort);
  control.SetHost(&host);
  ASSERT_EQ(control.InitComm(1, 9600), 0);
  port.HoldOutput(true);
  // EndComm in the first slice closes the port while the send waits, so the send fails.
  host.during = [&] { control.EndComm(); };
  EXPECT_EQ(control.SetRelay(5, 1), -1);
  EXPECT_FALSE(control.PortOpen());
  EXPECT_FALSE(control.TimerRunning());
}

// Without a container's loop the control reads what arrives while it
// waits: the answer to a SET is raised before the SET returns.
TEST(DcuSendWait, RepliesArrivingDuringTheWaitAreRaised) {
  testing::UartDouble port;
  testing::RecordingEvents ev;
  Duvantor control(port, AnyPort);
  control.SetEvents(&ev);
  ASSERT_EQ(control.InitComm(1, 9600), 0);
  std::size_t arrived = 0;  // at the far end
  // The peer counts the frame's bytes at the far end. When the seventh has passed its stop bit it
  // makes a four-byte reply readable, so the reply arrives inside SetRelay's wait on the double's
  // time.
  port.SetPeer([&](std::uint8_t) {
    if (++arrived == 7) port.PushInput(std::string("\x02\x03\x00\x05", 4));
  });
  EXPECT_EQ(control.SetRelay(5, 1), 0);
  EXPECT_EQ(ev.seen, std::vector<std::string>{"ErrMsg(0,All OK)"});
}

// An event handler may call the control when no send waits: its frame
// follows the one whose answer it saw.
TEST(DcuSendWait, AnEventHandlerMaySendWhenNoSendWaits) {
  testing::UartDouble port;
  LoopHost host(port);  // its pauses let the frame leave the line
  Duvantor control(port, AnyPort);
  control.SetHost(&host);
  struct Chain : DcuEvents {
    Duvantor* control = nullptr;
    std::vector<int> results;
    // The handler answers the reported relay with SetRelay of the opposite state, called from
    // within DcuComm_OnComm.
    void Relay(std::int16_t nbr, std::int16_t state) override { results.push_back(control->SetRelay(nbr, state ? 0 : 1)); }
  } chain;
  chain.control = &control;
  control.SetEvents(&chain);
  ASSERT_EQ(control.InitComm(1, 9600), 0);
  port.PushInput(std::string("\x02\x06\x08\x01\x05\x01\x17", 7));
  // DcuComm_OnComm reads the pushed input and raises Relay. The handler's SetRelay returns 0
  // because no send waits, and its frame is the only one written.
  control.DcuComm_OnComm();
  EXPECT_EQ(chain.results, std::vector<int>{0});
  EXPECT_EQ(AsBytes(port.Written()), (Bytes{0x02, 0x06, 0x01, 0x01, 0x05, 0x00, 0x0F}));
}

}  // namespace
}  // namespace vendolar
