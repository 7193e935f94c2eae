// The main window's test button against the simulated central unit on a
// pseudo-terminal: the selected line's function goes out as one frame and
// the port is closed again; no line, nothing; a port that cannot be opened,
// one beep.
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <filesystem>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "clocks_window_fixture.h"
#include "sim/central_sim.h"
#include "tests/clocks/clock_fixture.h"
#include "tests/link/sim_fixture.h"
#include "transfer_window_support.h"
#include "ui/frm_com.h"
#include "ui/test_ocx.h"

namespace vendolar::testing {
namespace {

constexpr int kSimPort = 3;

class TestButtonWindow : public ClockWindowTest {
 protected:
  TestButtonWindow() {
    sim_ = std::make_unique<sim::CentralSim>(sim::Knobs{});
    EXPECT_TRUE(sim_->Start());
    EXPECT_TRUE(ini_.WriteString("Ports", "COM3", sim_->Path()));
    EXPECT_TRUE(ini_.WriteString("Ports", "COM4", (dir_.Path() / "no-such-device").string()));
    state_.shell.ComPort = kSimPort;
    state_.project.SystemSettings.Baudrate = 19200;
    line_ = std::make_unique<SimLine>(&ini_, *sim_);
  }
  ~TestButtonWindow() override { sim_->Stop(); }

  void ClickTest() { QTest::mouseClick(Find<QPushButton>(*window_, "CmdTest"), Qt::LeftButton); }
  // The program's link to the simulator, its waits played by events.
  ComLinkSetup SimSetup() {
    ComLinkSetup setup = ProgramLinkSetup(ini_, clock_);
    setup.timeScale = kTestTimeScale;
    setup.line = line_->Factory();
    return setup;
  }
  static void ClickOn(FrmCom* w, const char* name) { ClickAndAwait(*w, Find<QPushButton>(*w, name)); }

  std::unique_ptr<sim::CentralSim> sim_;
  std::unique_ptr<SimLine> line_;
};

TEST_F(TestButtonWindow, SendsTheSelectedRelayLineAndClosesThePort) {
  ClockLine& line = L(0);
  line.FunctionType = 1;
  line.FunctionNumber = 5;
  line.Level = 1;
  state_.clocks.SelectedClock = 1;
  ClickTest();
  ASSERT_TRUE(Eventually([&] { return sim_->TestFrames().size() == 1; }));
  // SET, relay 5, level 1, and the checksum of every byte before it.
  const std::vector<std::uint8_t> expected{0x02, 0x06, 0x01, 0x01, 0x05, 0x01, 0x10};
  EXPECT_EQ(sim_->TestFrames().front().bytes, expected);
  EXPECT_EQ(sim_->State(1, 5), 1);
  EXPECT_EQ(ui_.beeps, 0);
  // The port is closed again: a second press opens it anew and sends again.
  ClickTest();
  EXPECT_TRUE(Eventually([&] { return sim_->TestFrames().size() == 2; }));
}

TEST_F(TestButtonWindow, NothingSelectedSendsNothingAndAMissingPortBeeps) {
  state_.clocks.SelectedClock = 0;
  ClickTest();
  EXPECT_EQ(ui_.beeps, 0);

  L(0).FunctionType = 1;
  L(0).FunctionNumber = 5;
  L(0).Level = 1;
  state_.clocks.SelectedClock = 1;
  state_.shell.ComPort = 4;  // mapped to a device that does not exist
  ClickTest();
  EXPECT_EQ(ui_.beeps, 1);

  // Then a press that does send: it is the only thing the line ever carried.
  state_.shell.ComPort = kSimPort;
  ClickTest();
  ASSERT_TRUE(Eventually([&] { return sim_->TestFrames().size() == 1; }));
  EXPECT_EQ(sim_->BytesFromPc(), (std::vector<std::uint8_t>{0x02, 0x06, 0x01, 0x01, 0x05, 0x01, 0x10}));
}

// Each press reads [Ports] as it is on disk: a line another program wrote
// while the program runs is the device the press opens.
TEST_F(TestButtonWindow, EachPressOpensThePortAsTheSettingsFileOnDiskMapsIt) {
  L(0).FunctionType = 1;
  L(0).FunctionNumber = 5;
  L(0).Level = 1;
  state_.clocks.SelectedClock = 1;
  state_.shell.ComPort = 5;
  IniFile editor(ini_.Path());
  ASSERT_TRUE(editor.WriteString("Ports", "COM5", sim_->Path()));
  ClickTest();
  ASSERT_TRUE(Eventually([&] { return sim_->TestFrames().size() == 1; }));
  EXPECT_EQ(ui_.beeps, 0);

  ASSERT_TRUE(editor.WriteString("Ports", "COM5", (dir_.Path() / "unplugged").string()));
  ClickTest();
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(window_->StatusText().toStdString(),
            "Test: COM5 cannot be opened: " + (dir_.Path() / "unplugged").string() + ": No such file or directory");
  EXPECT_EQ(sim_->TestFrames().size(), 1u);
}

// The communication menu's Transmit and Receive: the transfer window opens
// modally over the main window in its mode, and the week is redrawn after.
TEST_F(TestButtonWindow, TransmitAndReceiveFromTheMenuRunTheTransferWindow) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.systemType = state_.project.SystemType;
  sim_->SetKnobs(knobs);
  ComLinkSetup setup = SimSetup();
  window_->SetLinkSetup(setup);
  L(0) = WorkdayLine(7, 15);

  bool shown = false;
  WhenModalOf<FrmCom>([&](FrmCom* w) {
    shown = true;
    EXPECT_EQ(w->Mode(), "CLKTRANS");
    ClickOn(w, "cmdSendOK");
    if (w->isVisible()) w->close();  // a failure: no hang
  });
  Find<QAction>(*window_, "mmuComSend")->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(sim_->TablesReceived(18), 1);
  EXPECT_TRUE(ui_.boxes.empty());

  // Receive replaces the lines with the central unit's table.
  L(0) = ClockLine{};
  shown = false;
  WhenModalOf<FrmCom>([&](FrmCom* w) {
    shown = true;
    EXPECT_EQ(w->Mode(), "CLKRCV");
    ClickOn(w, "CmdRcv");
  });
  Find<QAction>(*window_, "mmuComGet")->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(L(0).Hour, 7);
  EXPECT_EQ(L(0).Minute, 15);
  EXPECT_TRUE(ui_.boxes.empty());
}

// Receive replaces the lines, so changed lines get the save question
// first, as New and Open ask it: Yes saves and goes on, No goes on, Cancel
// opens no transfer window and leaves the lines as they are.
TEST_F(TestButtonWindow, ReceiveWithChangedLinesAsksTheSaveQuestionFirst) {
  const struct {
    MsgResult answer;
    bool windowOpens;
    bool saved;
  } cases[] = {{MsgResult::Cancel, false, false}, {MsgResult::No, true, false}, {MsgResult::Yes, true, true}};
  for (const auto& c : cases) {
    const auto file = dir_.Path() / "house.clk";
    std::filesystem::remove(file);
    state_.clocks.ClkPath = file;
    state_.clocks.ClkVersion = 1;
    L(0) = WorkdayLine(7, 15);
    const ClockLine before = L(0);
    state_.clocks.ClocksChanged = true;
    ui_.boxes.clear();
    ui_.boxAnswers = {c.answer};

    // Any transfer window that opens is seen and closed at once.
    int opened = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* w = qobject_cast<FrmCom*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible()) return;
      ++opened;
      QTest::mouseClick(Find<QPushButton>(*w, "cmdSendCancel"), Qt::LeftButton);
    });
    watch.start();
    Find<QAction>(*window_, "mmuComGet")->trigger();
    watch.stop();

    ASSERT_EQ(ui_.boxes.size(), 1u) << static_cast<int>(c.answer);
    EXPECT_EQ(ui_.boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_NE(ui_.boxes[0].text.find(file.string()), std::string::npos);
    EXPECT_EQ(opened, c.windowOpens ? 1 : 0) << static_cast<int>(c.answer);
    EXPECT_EQ(std::filesystem::exists(file), c.saved) << static_cast<int>(c.answer);
    EXPECT_EQ(state_.clocks.ClocksChanged, !c.saved) << static_cast<int>(c.answer);
    if (!c.windowOpens) {
      EXPECT_EQ(L(0), before);
    }
  }
  EXPECT_EQ(sim_->Connections(), 0);
}

// With "now" on Wednesday 9 January 2030, a clock file's one-time line of
// Thursday 10 January 2030 and its weekly line from Monday 7 January 2030
// show on Thursday and Monday, are found there, and go to the central unit
// with their dates (year byte 30), the one-time line not freed.
TEST_F(TestButtonWindow, AClockFileWithLinesIn2030ShowsAndSendsThemOnTheirDays) {
  using namespace std::chrono;
  clock_.Set(local_days{2030y / January / 9} + 10h);
  const auto clk = dir_.Path() / "y2030.clk";
  //                Min Hour Day Mon Year Tab Unit Cnt Type Nr  Lvl  Next Head
  WriteBytes(clk, ClkFile(1, state_.project.SystemType,
                          {{0, 10, 10, 1, 30, 0, 0, 0, 1, 1, 255, 0xFF, 0xFE},
                           {0, 7, 7, 1, 30, 0, 4, 1, 1, 2, 255, 0xFF, 0xFE}}));
  ui_.AnswerOpen(clk);
  Find<QAction>(*window_, "mmuFileOpenCLK")->trigger();
  ASSERT_EQ(L(0).Year, 30);
  EXPECT_EQ(state_.clocks.WeekStart, local_days{2030y / January / 7});
  const Marker& once = window_->Layout().Klok[0];
  EXPECT_TRUE(once.Visible);
  EXPECT_EQ(once.Top, 3 * 70 + 15) << "Thursday";
  std::vector<int> weeklyTops;
  for (const Marker& m : window_->Layout().KlokR)
    if (m.Visible && m.ClkIndex == -3) weeklyTops.push_back(m.Top);
  EXPECT_EQ(weeklyTops, std::vector<int>{15}) << "Monday only";
  QTest::mouseClick(pic(), Qt::LeftButton, {}, At(220, 3 * 70 + 40));
  EXPECT_EQ(state_.clocks.SelectedClock, 1);
  QTest::mouseClick(pic(), Qt::LeftButton, {}, At(160, 40));
  EXPECT_EQ(state_.clocks.SelectedClock, 2);

  sim::Knobs knobs = DefaultSimKnobs();
  knobs.systemType = state_.project.SystemType;
  sim_->SetKnobs(knobs);
  ComLinkSetup setup = SimSetup();
  window_->SetLinkSetup(setup);
  WhenModalOf<FrmCom>([&](FrmCom* w) {
    ClickOn(w, "cmdSendOK");
    if (w->isVisible()) w->close();  // a failure: no hang
  });
  Find<QAction>(*window_, "mmuComSend")->trigger();
  ASSERT_EQ(sim_->TablesReceived(18), 1);
  // The image as documented: per line hour, minute, day, month, 0, year,
  // table; then a column each of repeat unit, count, function type, ...
  const std::vector<std::uint8_t> image = sim_->Table(18);
  const std::size_t n = static_cast<std::size_t>(state_.project.MaxClockLines);
  ASSERT_GE(image.size(), 10 * n);
  auto date = [&](std::size_t i) {
    return std::vector<int>{image[7 * i + 2], image[7 * i + 3], image[7 * i + 5]};
  };
  EXPECT_EQ(date(0), (std::vector<int>{10, 1, 30}));
  EXPECT_EQ(date(1), (std::vector<int>{7, 1, 30})) << "the latest occurrence before now";
  EXPECT_EQ(image[9 * n + 0], 1) << "the one-time line is sent, not freed";
  EXPECT_EQ(image[9 * n + 1], 1);
  EXPECT_FALSE(L(0).IsFree());
  EXPECT_TRUE(ui_.boxes.empty());
}

// A receive the user cancels still redraws the week when the transfer
// window closes: closed at once, and closed after stopping a receive under
// way (a central unit that falls silent in the middle of its table). Each
// time a workday line put in after the last redraw gets the redraw's date
// (the Sunday before this week) and its markers; the lines are not replaced.
TEST_F(TestButtonWindow, ACancelledReceiveStillRedrawsTheWeek) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.systemType = state_.project.SystemType;
  knobs.silentAfterBytes = 20;
  sim_->SetKnobs(knobs);
  sim_->SetTable(18, std::vector<std::uint8_t>(60, 0x11));
  ComLinkSetup setup = SimSetup();
  window_->SetLinkSetup(setup);
  const auto repeatMarkersOf = [&](int i) {
    int n = 0;
    for (const Marker& m : window_->Layout().KlokR) n += m.Visible && m.ClkIndex == -2 - i ? 1 : 0;
    return n;
  };

  line_->WaitForTheStop();  // the silent central unit: only the stop ends the wait
  L(0) = WorkdayLine(7, 0);
  ASSERT_EQ(L(0).Day, 14);
  bool closed = false;
  WhenModalOf<FrmCom>([&](FrmCom* w) {
    QTest::mouseClick(Find<QPushButton>(*w, "cmdSendCancel"), Qt::LeftButton);
    closed = !w->isVisible();
  });
  Find<QAction>(*window_, "mmuComGet")->trigger();
  ASSERT_TRUE(closed);
  EXPECT_EQ(sim_->Connections(), 0);
  EXPECT_EQ(L(0).Day, 13);
  EXPECT_EQ(repeatMarkersOf(0), 5);

  L(1) = WorkdayLine(9, 0);
  const ClockLine first = L(0);
  bool stopped = false;
  WhenModalOf<FrmCom>([&](FrmCom* w) {
    // Cancel as soon as the link is made, while the table comes in.
    auto* poll = new QTimer(w);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, w, [&, poll, w] {
      if (!w->Busy() || sim_->Connections() < 1) return;
      poll->stop();
      QTest::mouseClick(Find<QPushButton>(*w, "cmdSendCancel"), Qt::LeftButton);
    });
    poll->start();
    ClickOn(w, "CmdRcv");
    stopped = w->isVisible() && !w->Busy();
    QTest::mouseClick(Find<QPushButton>(*w, "cmdSendCancel"), Qt::LeftButton);
  });
  Find<QAction>(*window_, "mmuComGet")->trigger();
  ASSERT_TRUE(stopped) << "the receive ended by the stop, the window idle";
  EXPECT_TRUE(ui_.boxes.empty()) << "a stop, not a failure";
  EXPECT_EQ(sim_->TablesGiven(18), 0);
  EXPECT_EQ(L(0), first);
  EXPECT_EQ(L(1).Day, 13);
  EXPECT_EQ(repeatMarkersOf(1), 5);
}

// A USB adapter chosen in the transfer window gets a port number of its own;
// the test button then opens that same device.
TEST_F(TestButtonWindow, TheTestButtonOpensTheDeviceChosenInTheTransferWindow) {
  const auto dev = dir_.Path() / "dev";
  std::filesystem::create_directory(dev);
  std::filesystem::create_symlink(sim_->Path(), dev / "ttyACM0");
  ComLinkSetup setup = ProgramLinkSetup(ini_, clock_);
  setup.deviceRoot = dev;
  window_->SetLinkSetup(setup);
  bool chosen = false;
  WhenModalOf<FrmCom>([&](FrmCom* w) {
    auto* ports = Find<QComboBox>(*w, "cboPort");
    ports->setFocus();
    QTest::keyClick(ports, Qt::Key_End);
    chosen = ports->currentData().toInt() == 9;
    QTest::mouseClick(Find<QPushButton>(*w, "cmdSendCancel"), Qt::LeftButton);
  });
  Find<QAction>(*window_, "mmuComSend")->trigger();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(state_.shell.ComPort, 9);
  ASSERT_TRUE(ini_.WriteString("Ports", "COM3", (dir_.Path() / "no-such-device").string()));

  L(0).FunctionType = 1;
  L(0).FunctionNumber = 5;
  L(0).Level = 1;
  state_.clocks.SelectedClock = 1;
  ClickTest();
  ASSERT_TRUE(Eventually([&] { return sim_->TestFrames().size() == 1; }));
  EXPECT_EQ(ui_.beeps, 0);
}

}  // namespace
}  // namespace vendolar::testing
