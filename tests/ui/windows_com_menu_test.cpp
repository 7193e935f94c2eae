// The Communication menu's installation command and the main window's
// status line, against the simulated central unit on a pseudo-terminal: the
// demo project's memory tables and touch-screen image go as the builders
// make them apart; every transfer and every press of the test button leaves
// word of its outcome on the status line, a failure or a stop never as a
// success.
#include <sys/ioctl.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <vector>

#include "clocks_window_fixture.h"
#include "link/all_transfer.h"
#include "link/central_tables.h"
#include "sim/central_sim.h"
#include "testcontrol/dcu_events.h"
#include "tests/link/sim_fixture.h"
#include "transfer_window_support.h"
#include "ui/frm_com.h"
#include "ui/test_ocx.h"

namespace vendolar::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kSimPort = 3;

class ComMenuWindow : public ClockWindowTest {
 protected:
  ComMenuWindow() {
    sim_ = std::make_unique<sim::CentralSim>(Knobs());
    EXPECT_TRUE(sim_->Start());
    EXPECT_TRUE(ini_.WriteString("Ports", "COM3", sim_->Path()));
    EXPECT_TRUE(ini_.WriteString("Ports", "COM4", (dir_.Path() / "no-such-device").string()));
    state_.shell.ComPort = kSimPort;
    state_.project.SystemSettings.Baudrate = 19200;
    UseSimLine();
  }
  ~ComMenuWindow() override { sim_->Stop(); }

  sim::Knobs Knobs() const {
    sim::Knobs k = DefaultSimKnobs();
    k.systemType = state_.project.SystemType;
    return k;
  }

  // A fresh central unit on COM3 (one held in a long pause answers nothing).
  void RestartSim(const sim::Knobs& knobs) {
    sim_->Stop();
    sim_ = std::make_unique<sim::CentralSim>(knobs);
    ASSERT_TRUE(sim_->Start());
    ASSERT_TRUE(ini_.WriteString("Ports", "COM3", sim_->Path()));
    UseSimLine();
  }

  // The program's link to the simulator, its waits played by events.
  void UseSimLine() {
    line_ = std::make_unique<SimLine>(&ini_, *sim_);
    ComLinkSetup setup = ProgramLinkSetup(ini_, clock_);
    setup.timeScale = kTestTimeScale;
    setup.line = line_->Factory();
    window_->SetLinkSetup(setup);
  }

  std::string Status() const { return window_->StatusText().toStdString(); }
  QAction* Command(const char* name) { return Find<QAction>(*window_, name); }

  // Shows the transfer window through `command` and runs `act` in it.
  void Run(const char* command, std::function<void(FrmCom*)> act) {
    bool shown = false;
    WhenModalOf<FrmCom>([&](FrmCom* w) {
      shown = true;
      act(w);
      if (w->isVisible() && !w->Busy()) w->close();  // whatever came of it: no hang
    });
    Command(command)->trigger();
    EXPECT_TRUE(shown) << command;
  }
  // A click, and the transfer it started run to its end.
  static void Click(FrmCom* w, const char* name) { ClickAndAwait(*w, Find<QPushButton>(*w, name)); }
  // A click while a transfer runs.
  static void Press(FrmCom* w, const char* name) { QTest::mouseClick(Find<QPushButton>(*w, name), Qt::LeftButton); }

  // Repeat markers of line i on the week (the week was redrawn with it).
  int RepeatMarkersOf(int i) const {
    int n = 0;
    for (const Marker& m : window_->Layout().KlokR) n += m.Visible && m.ClkIndex == -2 - i ? 1 : 0;
    return n;
  }

  std::unique_ptr<sim::CentralSim> sim_;
  std::unique_ptr<SimLine> line_;  // the windows' line to sim_
};

// The command sits after Receive and Transmit, with its access key, and
// needs a project.
TEST_F(ComMenuWindow, InstallationCommandFollowsTransmitAndNeedsAProject) {
  auto* menu = Find<QMenu>(*window_, "mmuCom");
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[0], Command("mmuComGet"));
  EXPECT_EQ(menu->actions()[1], Command("mmuComSend"));
  EXPECT_EQ(menu->actions()[2], Command("mmuComAll"));
  EXPECT_EQ(Command("mmuComAll")->text().toStdString(), "&Installation...");
  EXPECT_TRUE(Command("mmuComAll")->isEnabled());

  // A project that failed to load leaves none: the command is disabled and
  // its shortcut-free trigger does nothing.
  const auto path = state_.project.NbtPath;
  state_.project.NbtPath.clear();
  window_->GlobalTimer_Timer();
  EXPECT_FALSE(Command("mmuComAll")->isEnabled());
  window_->mmuComAll_Click();  // called directly: still nothing is shown
  EXPECT_EQ(sim_->Connections(), 0);
  state_.project.NbtPath = path;
  window_->GlobalTimer_Timer();
  EXPECT_TRUE(Command("mmuComAll")->isEnabled());
}

// The demo installation from the menu: every memory table and the image of
// its touch screen, byte for byte as built apart from the window; the week
// redrawn after, the outcome on the status line, no box.
TEST_F(ComMenuWindow, InstallationFromTheMenuSendsTheDemoProjectsTablesAndImage) {
  L(0) = WorkdayLine(7, 0);
  ASSERT_EQ(L(0).Day, 14);
  Run("mmuComAll", [&](FrmCom* w) {
    EXPECT_EQ(w->Mode(), "ALL");
    Click(w, "cmdSendOK");
    EXPECT_EQ(w->Outcome(), TransferOutcome::Sent);
  });

  auto built = std::make_unique<CentralTableStore>();
  AllocCentralTables(*built, kLastTableNumber);
  VariationPools pools;
  auto lists = std::make_unique<DisplayRoomLists>();
  const AllTransferBuild build = PrepareAllTransfer({state_.project, state_.codes, texts_}, *built, pools, ".",
                                                    *lists, AllTransferChoice{true, true, {2}});
  ASSERT_EQ(build.display.result, DisplayImageResult::Ok);
  const auto sent = [](const CentralTable& t) { return Bytes(t.SendBytes.begin(), t.SendBytes.begin() + t.SendCount); };
  std::vector<int> order;
  for (int t = 0; t <= kLastTableNumber; ++t) {
    if (t == kClockTableNumber) continue;
    order.push_back(t);
    EXPECT_EQ(sim_->Table(t), sent(built->CentralTables[static_cast<std::size_t>(t)])) << "table " << t;
    EXPECT_EQ(sim_->TablesReceived(t), 1) << t;
  }
  order.push_back(100 + 2);  // the touch screen at interface 2
  EXPECT_EQ(sim_->Received(), order);
  EXPECT_EQ(sim_->Image(2), sent(built->DisplayImage));
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 0);
  ASSERT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
  EXPECT_TRUE(sim_->Violations().empty());

  EXPECT_EQ(Status(), "Installation sent to COM3: 21 tables, 1 touch screen");
  EXPECT_TRUE(ui_.boxes.empty());
  // Redrawn as after a send: the line put in since the last redraw has the
  // redraw's date (the Sunday before this week) and its markers.
  EXPECT_EQ(L(0).Day, 13);
  EXPECT_EQ(RepeatMarkersOf(0), 5);

  // Receive in the same window fetches the same tables back.
  Run("mmuComAll", [&](FrmCom* w) { Click(w, "CmdRcv"); });
  EXPECT_EQ(Status(), "Installation received from COM3: 21 tables");
  // The central unit counts a table given once the PC has taken its end.
  for (int t : order)
    if (t < 100) EXPECT_TRUE(Eventually([&] { return sim_->TablesGiven(t) == 1; })) << t;
}

// "Clocks", ticked for the retry of an installation that failed after its
// tables: the retry sends the image and the clock table, and the status
// line names the clock table beside the tables and the touch screen.
TEST_F(ComMenuWindow, AnInstallationRetriedWithClocksNamesTheClockTable) {
  L(0) = WorkdayLine(7, 15);
  sim::Knobs k = Knobs();
  k.refuseImage = 0;  // the first image only: the retry's goes through
  RestartSim(k);
  Run("mmuComAll", [&](FrmCom* w) {
    Click(w, "cmdSendOK");
    ASSERT_EQ(w->State(), ComState::Failed);
    auto* clocks = Find<QCheckBox>(*w, "ChkClocks");
    ASSERT_TRUE(clocks->isEnabled());
    ASSERT_FALSE(clocks->isChecked());
    clocks->click();
    Click(w, "cmdSendOK");
    EXPECT_EQ(w->Outcome(), TransferOutcome::Sent);
  });
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 1);
  EXPECT_EQ(sim_->ImagesReceived(2), 1);
  EXPECT_EQ(Status(), "Installation sent to COM3: 21 tables, 1 touch screen and the clock table");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Communication problem:\nNo Ack");
}

TEST_F(ComMenuWindow, StatusLineAfterSendAndReceiveOfTheClockTable) {
  EXPECT_EQ(Status(), "");
  L(0) = WorkdayLine(7, 15);
  L(1) = WorkdayLine(8, 30);
  Run("mmuComSend", [&](FrmCom* w) { Click(w, "cmdSendOK"); });
  EXPECT_EQ(Status(), "Clock table sent to COM3: 2 lines");
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 1);

  L(1) = ClockLine{};
  Run("mmuComGet", [&](FrmCom* w) { Click(w, "CmdRcv"); });
  EXPECT_EQ(L(1).Hour, 8);
  EXPECT_EQ(Status(), "Clock table received from COM3: 2 lines");

  // The window closed without a transfer.
  Run("mmuComSend", [&](FrmCom* w) { Click(w, "cmdSendCancel"); });
  EXPECT_EQ(Status(), "Nothing was sent or received");
  EXPECT_TRUE(ui_.boxes.empty());

  // Once a line: the word's singular.
  L(1) = ClockLine{};
  Run("mmuComSend", [&](FrmCom* w) { Click(w, "cmdSendOK"); });
  EXPECT_EQ(Status(), "Clock table sent to COM3: 1 line");
}

// A stop says so, and for a send that the central unit may hold part of a
// table; a failure says what failed (its box is shown as well); a port that
// does not open names its reason. None of them reads as a success, also
// when a success was on the line before.
TEST_F(ComMenuWindow, StatusLineAfterCancelFailureAndARefusedPort) {
  L(0) = WorkdayLine(7, 15);
  Run("mmuComSend", [&](FrmCom* w) { Click(w, "cmdSendOK"); });
  ASSERT_EQ(Status(), "Clock table sent to COM3: 1 line");

  // A send stopped while a block of the table waits for its acknowledgement.
  sim::Knobs k = Knobs();
  k.slowAckBlock = 0;
  k.slowAckDelayMs = 20000;
  sim_->SetKnobs(k);
  const int blocks = sim_->BlocksSeen();
  Run("mmuComSend", [&](FrmCom* w) {
    WhenReady(w, [&] { return sim_->BlocksSeen() > blocks; }, [&] { Press(w, "cmdSendCancel"); });
    Click(w, "cmdSendOK");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Busy());
    Click(w, "cmdSendCancel");
  });
  EXPECT_EQ(Status(), "Sending to COM3 cancelled; the central unit may hold part of a table");
  RestartSim(Knobs());  // it still holds the block's acknowledgement

  // A receive stopped while it waits for the modem's carrier (a
  // pseudo-terminal never raises it).
  const ClockLine before = L(0);
  line_->WaitForTheStop();  // the carrier never comes: only the stop ends its wait
  Run("mmuComGet", [&](FrmCom* w) {
    Find<QCheckBox>(*w, "ChkModem")->setChecked(true);
    auto* progress = Find<QLabel>(*w, "lblProgress");
    WhenReady(w, [&] { return progress->text().contains(QStringLiteral("Carrier wait")); },
              [&] { Press(w, "cmdSendCancel"); });
    Click(w, "CmdRcv");
    EXPECT_FALSE(w->Busy());
    Click(w, "cmdSendCancel");
  });
  state_.project.ModemSettings.UseModem = 0;
  EXPECT_EQ(Status(), "Receiving from COM3 cancelled; nothing was changed");
  EXPECT_EQ(L(0), before);
  EXPECT_TRUE(ui_.boxes.empty()) << "a stop shows no box";

  // A failure after the connection: the end byte never comes back.
  k = Knobs();
  k.endSilent = true;
  RestartSim(k);  // without the modem's commands
  Run("mmuComSend", [&](FrmCom* w) { Click(w, "cmdSendOK"); });
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Communication problem:\nNo ending");
  EXPECT_EQ(Status(), "Sending to COM3 failed: No ending; the central unit may hold part of a table");

  // A failure before anything went: a central unit of another type.
  k = Knobs();
  k.systemType = 0;  // the demo project's is 1
  sim_->SetKnobs(k);
  Run("mmuComGet", [&](FrmCom* w) { Click(w, "CmdRcv"); });
  EXPECT_EQ(Status(), "Receiving from COM3 failed: Wrong central");

  // The port does not open.
  state_.shell.ComPort = 4;
  Run("mmuComSend", [&](FrmCom* w) { Click(w, "cmdSendOK"); });
  EXPECT_EQ(Status(), "COM4 cannot be opened: " + (dir_.Path() / "no-such-device").string() +
                          ": No such file or directory");

  // A failed try and then a retry that works: the last attempt counts.
  state_.shell.ComPort = kSimPort;
  k = Knobs();
  k.endSilent = true;
  sim_->SetKnobs(k);
  Run("mmuComSend", [&](FrmCom* w) {
    Click(w, "cmdSendOK");
    sim_->SetKnobs(Knobs());
    Click(w, "cmdSendOK");
  });
  EXPECT_EQ(Status(), "Clock table sent to COM3: 1 line");
}

// [Link] and [Ports] count as the settings file holds them on disk when the
// transfer window opens, and again at a retry in the same window: another
// editor's change reaches the next transfer, not only the one after.
TEST_F(ComMenuWindow, TheLinkSettingsOnDiskAtTheWindowsOpeningAndAtARetryAreTheOnesUsed) {
  L(0) = WorkdayLine(7, 15);
  IniFile editor(ini_.Path());  // another program's copy of the file
  struct Identity {
    const char* a;
    const char* b;
    const char* mask;
    std::uint8_t maskValue;
  };
  const auto centralWith = [&](const Identity& id) {
    sim::Knobs k = Knobs();
    k.idConstantA = id.a;
    k.idConstantB = id.b;
    k.handshakeMask = id.maskValue;
    RestartSim(k);
  };
  const auto writeOnDisk = [&](const Identity& id) {
    ASSERT_TRUE(editor.WriteStrings({{"Link", "IdConstantA", id.a},
                                     {"Link", "IdConstantB", id.b},
                                     {"Link", "HandshakeMask", id.mask}}));
  };
  const auto sentIdentity = [&](const Identity& id) {
    const Bytes pc = sim_->BytesFromPc();
    const std::string text(pc.begin(), pc.end());
    return text.find(id.a) != std::string::npos && text.find(id.b) != std::string::npos;
  };

  // Between two openings: the first finds no [Link] and fails against a
  // central unit of its own identity; the file gets it; the next sends.
  const Identity first{"QWERTY12", "ASDFGH34", "0x3C", 0x3C};
  centralWith(first);
  Run("mmuComSend", [&](FrmCom* w) { Click(w, "cmdSendOK"); });
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 0);
  writeOnDisk(first);
  Run("mmuComSend", [&](FrmCom* w) {
    Click(w, "cmdSendOK");
    EXPECT_EQ(w->Outcome(), TransferOutcome::Sent);
  });
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 1);
  EXPECT_TRUE(sentIdentity(first));
  EXPECT_EQ(Status(), "Clock table sent to COM3: 1 line");

  // Within one window: the send fails, the file is mended, Retry sends.
  const Identity second{"ZXCVBN56", "POIUYT78", "201", 201};
  centralWith(second);
  ui_.boxes.clear();
  Run("mmuComSend", [&](FrmCom* w) {
    Click(w, "cmdSendOK");
    ASSERT_EQ(w->State(), ComState::Failed);
    writeOnDisk(second);
    Click(w, "cmdSendOK");
    EXPECT_EQ(w->Outcome(), TransferOutcome::Sent);
  });
  EXPECT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 1);
  EXPECT_TRUE(sentIdentity(second));

  // The same for the port: COM3 leads nowhere, the file is mended, Retry
  // opens the device the list now shows.
  ASSERT_TRUE(ini_.WriteString("Ports", "COM3", (dir_.Path() / "no-such-device").string()));
  ui_.boxes.clear();
  Run("mmuComSend", [&](FrmCom* w) {
    Click(w, "cmdSendOK");
    ASSERT_EQ(w->State(), ComState::Failed);
    ASSERT_TRUE(editor.WriteString("Ports", "COM3", sim_->Path()));
    Click(w, "cmdSendOK");
    EXPECT_EQ(w->Outcome(), TransferOutcome::Sent);
    EXPECT_EQ(Find<QComboBox>(*w, "cboPort")->currentData(Qt::ToolTipRole).toString().toStdString(),
              "COM3 (" + sim_->Path() + ")");
  });
  EXPECT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 2);
}

// The test control's host for one press: it lets the send's wait read only
// once the central unit's answer is waiting at the port, so the answer is
// raised while the port is open.
class AnswerWaitingHost : public DcuHost {
 public:
  void PortDescriptor(int descriptor) override { fd_ = descriptor; }
  bool WaitSlice(std::chrono::milliseconds) override {
    if (fd_ >= 0 && !waited_) {
      waited_ = true;
      EXPECT_TRUE(Eventually([&] {
        int waiting = 0;
        return ::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting >= 4;  // 02 03 00 05
      }));
    }
    return false;
  }

 private:
  int fd_ = -1;
  bool waited_ = false;
};

TEST_F(ComMenuWindow, StatusLineForEachOutcomeOfTheTestButton) {
  const auto click = [&] { QTest::mouseClick(Find<QPushButton>(*window_, "CmdTest"), Qt::LeftButton); };
  sim::Knobs k = Knobs();
  k.testSilent = true;  // no answer to race with the closing of the port
  sim_->SetKnobs(k);

  state_.clocks.SelectedClock = 0;
  click();
  EXPECT_EQ(Status(), "Test: select a clock line first");
  EXPECT_EQ(ui_.beeps, 0);

  L(0).FunctionType = 1;
  L(0).FunctionNumber = 5;
  L(0).Level = 1;
  state_.clocks.SelectedClock = 1;
  click();
  ASSERT_TRUE(Eventually([&] { return sim_->TestFrames().size() == 1; }));
  EXPECT_EQ(Status(), "Test: sent to COM3");

  // A number the control refuses: nothing goes.
  L(0).FunctionNumber = 181;
  click();
  EXPECT_EQ(Status(), "Test: refused: number or level out of range");
  L(0).FunctionNumber = 5;

  state_.shell.ComPort = 4;
  click();
  EXPECT_EQ(Status(), "Test: COM4 cannot be opened: " + (dir_.Path() / "no-such-device").string() +
                          ": No such file or directory");
  EXPECT_EQ(ui_.beeps, 1) << "the beep stays";
  // A number no device answers to.
  state_.shell.ComPort = 200;
  click();
  EXPECT_EQ(Status(), "Test: COM200 cannot be opened: /dev/ttyS199: No such file or directory");
  EXPECT_EQ(ui_.beeps, 2);
  state_.shell.ComPort = kSimPort;

  // The central unit's acknowledgement, raised while the port was open.
  sim_->SetKnobs(Knobs());
  Duvantor& control = window_->TestControl()->Control();
  AnswerWaitingHost host;
  control.SetHost(&host);
  click();
  control.SetHost(nullptr);
  EXPECT_EQ(Status(), "Test: sent to COM3; the central unit acknowledged");
  EXPECT_EQ(sim_->TestFrames().size(), 2u);
  EXPECT_TRUE(ui_.boxes.empty());
}

}  // namespace
}  // namespace vendolar::testing
