// The transfer window end to end, offscreen: real clicks on the real window,
// the real termios port mapped through [Ports] to the simulated central unit
// on a pseudo-terminal, the link's pauses shortened and its waits for an
// answer played by the simulator's events (SimLine), message boxes and beeps
// answered and counted by the scripted user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "link/all_transfer.h"
#include "link/clock_image.h"
#include "link/transfer_sequence.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "platform/string_table.h"
#include "platform/text_ids.h"
#include "project/demo_project.h"  // tests/project
#include "project/loader.h"
#include "sim/central_sim.h"
#include "tests/clocks/clock_fixture.h"
#include "tests/link/sim_fixture.h"
#include "tests/support/fake_ui.h"
#include "tests/support/id_table.h"
#include "transfer_window_support.h"
#include "ui/frm_com.h"
#include "windows_test_support.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::At;
using testing::FakeUi;
using testing::FixedClock;
using testing::Line;
using testing::WhenReady;

constexpr int kPort = 3;

template <class W>
W* Find(QWidget& root, const char* name) {
  return root.findChild<W*>(QString::fromLatin1(name));
}

class TransferWindowTest : public ::testing::Test {
 protected:
  TransferWindowTest() : texts_(BuiltInStringTable(), state_.project.SystemSettings.LanguageOffset, ui_) {}

  void SetUp() override {
    ini_ = std::make_unique<IniFile>(dir_.Path() / "Galdrin.ini");
    std::filesystem::create_directory(dev_);
    state_.project.SystemType = 0;
    state_.project.SystemSettings.Baudrate = 19200;
    state_.project.MaxClockLines = 20;
    state_.shell.ComPort = kPort;
    auto& l = state_.clocks.ClockLines;
    l[0] = Line(14, 12, 26, 7, 30, 0, 3, 1, 1, 255, 4);    // daily
    l[1] = Line(1, 1, 27, 22, 0, 3, 0, 0, 1, 255, 2);      // once, to come
    l[2] = Line(1, 1, 27, 6, 45, 1, 0, 0, 1, 255, 5);      // workday table
    l[5] = Line(1, 12, 26, 10, 0, 3, 0, 0, 1, 255, 1);     // once, already past: freed by the send
  }
  void TearDown() override {
    window_.reset();
    if (sim_) sim_->Stop();
  }

  void StartSim(const sim::Knobs& knobs = DefaultSimKnobs()) {
    line_.reset();
    sim_ = std::make_unique<sim::CentralSim>(knobs);
    ASSERT_TRUE(sim_->Start());
    ASSERT_TRUE(ini_->WriteString("Ports", "COM" + std::to_string(kPort), sim_->Path()));
    line_ = std::make_unique<testing::SimLine>(ini_.get(), *sim_);
  }

  ComLinkSetup LinkSetup() {
    ComLinkSetup s;
    s.ini = ini_.get();
    s.deviceRoot = dev_;
    s.clock = &clock_;
    s.timeScale = kTestTimeScale;
    if (line_) s.line = line_->Factory();
    return s;
  }

  // The window loaded and shown in `mode`, as the main window shows it.
  FrmCom& Open(const std::string& mode) {
    window_ = std::make_unique<FrmCom>(state_, texts_);
    window_->SetLink(LinkSetup());
    window_->SetMode(mode);
    window_->Form_Load();
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    return *window_;
  }

  QPushButton* Button(const char* name) { return Find<QPushButton>(*window_, name); }
  QCheckBox* Check(const char* name) { return Find<QCheckBox>(*window_, name); }
  // A click, and the transfer it started run to its end.
  void Click(const char* name) { testing::ClickAndAwait(*window_, Button(name)); }
  // A click while a transfer runs.
  void Press(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

  // The window idle again after a failure or a stop.
  void ExpectIdle() {
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->Busy());
    EXPECT_FALSE(window_->PortOpen());
    EXPECT_EQ(Find<QProgressBar>(*window_, "PanProgress")->value(), 0);
    EXPECT_EQ(Find<QLabel>(*window_, "lblProgress")->text().toStdString(), "Progress: 0%");
    for (const char* name : {"cmdSendOK", "CmdRcv", "cmdSendCancel", "FraCom", "FraTables", "ChkClocks"})
      EXPECT_TRUE(Find<QWidget>(*window_, name)->isEnabled()) << name;
    EXPECT_FALSE(Check("ChkAll")->isEnabled());
  }

  // The image the clock lines give now, built apart from the window.
  Bytes ExpectedImage(const ClockDoc& before, bool setTime) {
    ClockDoc doc = before;
    CentralTableStore store;
    AllocCentralTables(store, kLastTableNumber);
    EXPECT_TRUE(BuildClockImage(store, kClockTableNumber, doc, state_.project, clock_, setTime));
    TrimTables(store, kClockTableNumber, kClockTableNumber);
    const CentralTable& t = store.CentralTables[kClockTableNumber];
    return Bytes(t.SendBytes.begin(), t.SendBytes.begin() + t.SendCount);
  }

  testing::TempDir dir_;
  const std::filesystem::path dev_ = dir_.Path() / "dev";  // the machine's devices, as the window lists them
  std::unique_ptr<IniFile> ini_;
  AppState state_;
  FakeUi ui_;
  Texts texts_;
  FixedClock clock_{At(2026, 12, 17, 12, 0) + std::chrono::seconds{42}};
  std::unique_ptr<sim::CentralSim> sim_;
  std::unique_ptr<testing::SimLine> line_;  // the window's line to sim_
  std::unique_ptr<FrmCom> window_;
};

TEST_F(TransferWindowTest, OkSendsTheClockImageAndTheEndByteThenClosesAndKeepsTimeSet) {
  StartSim();
  const ClockDoc before = state_.clocks;
  FrmCom& w = Open("CLKTRANS");
  Check("ChkTimeSet")->click();  // unticked when TimeSet is 0
  Click("cmdSendOK");

  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  EXPECT_EQ(state_.clocks.TimeSet, 1);
  EXPECT_EQ(sim_->Table(kClockTableNumber), ExpectedImage(before, true));
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 1);
  // The end byte went last and came back.
  ASSERT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
  const auto trace = sim_->Trace();
  ASSERT_GE(trace.size(), 2u);
  EXPECT_TRUE(trace[trace.size() - 2].fromPc && trace[trace.size() - 2].byte == 0x60);
  EXPECT_TRUE(!trace.back().fromPc && trace.back().byte == 0x60);
  EXPECT_EQ(Find<QProgressBar>(w, "PanProgress")->value(), 100);
  EXPECT_EQ(Find<QLabel>(w, "lblProgress")->text().toStdString(), "Progress: 100%");
  EXPECT_FALSE(w.PortOpen());
  // The image freed the past one-time line without marking the lines changed.
  EXPECT_TRUE(state_.clocks.ClockLines[5].IsFree());
  EXPECT_FALSE(state_.clocks.ClocksChanged);
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(ui_.beeps, 1) << "the one beep of the accepted connection";
  EXPECT_TRUE(sim_->Violations().empty());
}

// The calls the window's thread gets from elsewhere (progress, the steps,
// the end), counted as they are delivered.
class PostedCalls : public QObject {
 public:
  explicit PostedCalls(QObject& target) { target.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    if (e->type() == QEvent::MetaCall) ++count;
    return false;
  }
};

// The run reports progress from its own thread twice a block (once a byte
// when it receives), mostly what the window shows already. Only a report
// that changes what it shows is posted, one post at a time, which shows
// the latest report when the window's thread gets to it.
TEST_F(TransferWindowTest, ProgressReportsPostOnlyWhatChangesAndTheWindowShowsTheLatest) {
  FrmCom& w = Open("CLKTRANS");
  auto* bar = Find<QProgressBar>(w, "PanProgress");
  auto* label = Find<QLabel>(w, "lblProgress");
  PostedCalls posted(w);
  const auto report = [&](const std::function<void()>& reports) {
    posted.count = 0;
    std::thread run(reports);
    run.join();
    QCoreApplication::sendPostedEvents(&w, QEvent::MetaCall);
  };

  report([&] {
    for (int i = 0; i < 500; ++i) w.Progress(40, ProgressLabel::Percent);
  });
  EXPECT_EQ(posted.count, 1);
  EXPECT_EQ(bar->value(), 40);
  EXPECT_EQ(label->text().toStdString(), "Progress: 40%");

  // Many new values before the window's thread looks: one post, the last
  // value shown (within a frame of the last one shown).
  report([&] {
    for (int p = 41; p <= 99; ++p)
      for (int i = 0; i < 3; ++i) w.Progress(p, ProgressLabel::Percent);
    w.Progress(99, ProgressLabel::ModemCallbackWait);
  });
  EXPECT_LE(posted.count, 1);
  const std::string modem = "Progress: " + texts_.LoadText(kTextModemCallbackWait);
  EXPECT_TRUE(Eventually([&] {
    QCoreApplication::processEvents();
    return label->text().toStdString() == modem;
  }));
  EXPECT_EQ(bar->value(), 99);

  // The same report again: nothing posted, nothing changed.
  report([&] { w.Progress(99, ProgressLabel::ModemCallbackWait); });
  EXPECT_EQ(posted.count, 0);
  EXPECT_EQ(label->text().toStdString(), modem);
}

TEST_F(TransferWindowTest, ReceiveReplacesTheLinesWithTheCentralUnitsTableWithoutAnEndByte) {
  // The central unit holds the image of other lines.
  ClockDoc theirs;
  theirs.ClockLines[0] = Line(20, 12, 26, 18, 15, 4, 4, 1, 1, 255, 9);
  theirs.ClockLines[3] = Line(21, 12, 26, 5, 0, 2, 3, 2, 1, 255, 7);
  sim::Knobs knobs = DefaultSimKnobs();
  StartSim(knobs);
  sim_->SetTable(kClockTableNumber, ExpectedImage(theirs, false));
  state_.clocks.ClocksChanged = true;  // unsaved edits: the flag stays as it was

  FrmCom& w = Open("CLKRCV");
  EXPECT_FALSE(Button("cmdSendOK")->isVisible());
  Click("CmdRcv");

  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Received);
  ClockDoc expected = theirs;
  CentralTableStore store;
  AllocCentralTables(store, kLastTableNumber);
  BuildClockImage(store, kClockTableNumber, expected, state_.project, clock_, false);
  for (int i = 0; i < 20; ++i) {
    ClockLine line = expected.ClockLines[static_cast<std::size_t>(i)];
    if (i >= kClockTableCount) line.TableHead = 0;  // only lines 0..4 carry a table head
    EXPECT_EQ(state_.clocks.ClockLines[static_cast<std::size_t>(i)], line) << i;
  }
  EXPECT_EQ(state_.clocks.ClockLines[0].FunctionNumber, 9);
  EXPECT_EQ(state_.clocks.ClockLines[3].FunctionNumber, 7);
  EXPECT_TRUE(state_.clocks.ClockLines[1].IsFree());
  EXPECT_TRUE(state_.clocks.ClocksChanged);
  EXPECT_EQ(sim_->EndBytes(), 0);
  EXPECT_TRUE(ui_.boxes.empty()) << "no save question, no message";
  EXPECT_FALSE(w.PortOpen());
}

struct EndCase {
  const char* name;
  bool silent;
  std::optional<std::uint8_t> reply;
  const char* text;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndByteTest : public TransferWindowTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndByteTest, FailureBeepsFiveTimesShowsTheMessageOffersRetryAndTheRetrySucceeds) {
  const EndCase& c = GetParam();
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.endSilent = c.silent;
  knobs.endReply = c.reply;
  StartSim(knobs);
  FrmCom& w = Open("CLKTRANS");
  Click("cmdSendOK");

  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, std::string("Communication problem:\n") + c.text);
  EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Critical);
  EXPECT_EQ(ui_.boxes[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(ui_.boxes[0].title, "DUVANTOR Domotic systems");
  EXPECT_EQ(ui_.beeps, 1 + 5) << "the connection's beep, then five for the failure";
  EXPECT_EQ(Button("cmdSendOK")->text().toStdString(), "Retry");
  ExpectIdle();
  EXPECT_TRUE(Button("cmdSendOK")->hasFocus());

  // Retry, with the central unit answering now.
  sim_->SetKnobs(DefaultSimKnobs());
  Click("cmdSendOK");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  EXPECT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 2);
}

INSTANTIATE_TEST_SUITE_P(Echo, EndByteTest,
                         ::testing::Values(EndCase{"NoEcho", true, std::nullopt, "No ending"},
                                           EndCase{"WrongEcho", false, std::uint8_t{0x61}, "Wrong ending"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferWindowTest, WithNothingButTheEndByteOnlyTheConnectionAndTheEndByteGoOverTheLine) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.challenge = 0x5A;
  StartSim(knobs);
  // The bytes of a bare connection, from the link itself on the window's line.
  Bytes connection;
  {
    RecordingObserver observer;
    const LinkConstants constants = DefaultLinkConstants();
    LinkSession session{line_->Port(), line_->Waits(), observer, constants};
    ASSERT_EQ(ConnectCentral(session, state_.project, kPort, false), LinkResult::Ok);
    line_->Port().Close();
    ASSERT_TRUE(Eventually([&] { return sim_->Connections() == 1; }));
    connection = sim_->BytesFromPc();
    sim_->ClearTrace();
  }
  FrmCom& w = Open("CLKTRANS");
  Check("ChkClocks")->click();
  ASSERT_FALSE(Check("ChkClocks")->isChecked());
  Click("cmdSendOK");
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  connection.push_back(0x60);
  EXPECT_EQ(sim_->BytesFromPc(), connection);
  EXPECT_EQ(sim_->BlocksSeen(), 0);
}

// How the user asks a running transfer to stop.
enum class StopBy { CancelButton, EscapeKey, CloseBox };

class StopTest : public TransferWindowTest, public ::testing::WithParamInterface<StopBy> {};

TEST_P(StopTest, StopDuringATableEndsTheWaitUnderWaySilentlyAndLeavesTheWindowIdle) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.slowAckBlock = 2;
  knobs.slowAckDelayMs = 20000;  // the third block hangs on its acknowledgement
  StartSim(knobs);
  FrmCom& w = Open("CLKTRANS");

  bool checkedBusy = false;
  // The bytes the central unit has sent.
  const auto fromCentral = [&] {
    const auto trace = sim_->Trace();
    return std::count_if(trace.begin(), trace.end(), [](const sim::TraceByte& t) { return !t.fromPc; });
  };
  std::ptrdiff_t answersAtStop = 0;
  WhenReady(&w, [&] { return sim_->BlocksSeen() >= 3; }, [&] {
    // Busy: every control but Cancel disabled.
    for (const char* name : {"cmdSendOK", "CmdRcv", "FraCom", "FraTables", "ChkClocks", "cboPort", "ChkModem"})
      EXPECT_FALSE(Find<QWidget>(w, name)->isEnabled()) << name;
    EXPECT_TRUE(Button("cmdSendCancel")->isEnabled());
    EXPECT_TRUE(w.PortOpen());
    checkedBusy = true;
    answersAtStop = fromCentral();
    switch (GetParam()) {
      case StopBy::CancelButton: Press("cmdSendCancel"); break;
      case StopBy::EscapeKey: QTest::keyClick(&w, Qt::Key_Escape); break;
      case StopBy::CloseBox: w.close(); break;
    }
    EXPECT_TRUE(w.isVisible()) << "a stop request never closes the window";
    EXPECT_TRUE(w.StopComm());
  });
  Click("cmdSendOK");

  ASSERT_TRUE(checkedBusy);
  // The stop, not an answer or a time-out, ended the wait for the
  // acknowledgement, which the central unit still holds back.
  EXPECT_EQ(fromCentral(), answersAtStop);
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(ui_.beeps, 1) << "only the connection's beep";
  EXPECT_EQ(Button("cmdSendOK")->text().toStdString(), "OK");
  ExpectIdle();
  // Idle, Cancel closes the window.
  Click("cmdSendCancel");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Cancelled);
}

INSTANTIATE_TEST_SUITE_P(Ways, StopTest,
                         ::testing::Values(StopBy::CancelButton, StopBy::EscapeKey, StopBy::CloseBox),
                         [](const auto& info) {
                           switch (info.param) {
                             case StopBy::CancelButton: return std::string("CancelButton");
                             case StopBy::EscapeKey: return std::string("EscapeKey");
                             case StopBy::CloseBox: return std::string("CloseBox");
                           }
                           return std::string("Unknown");
                         });

TEST_F(TransferWindowTest, CancelWhileWaitingForTheEndEchoStopsWithoutAMessage) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.endSilent = true;
  StartSim(knobs);
  line_->WaitForTheStop();
  FrmCom& w = Open("CLKTRANS");
  bool cancelled = false;
  WhenReady(&w, [&] { return sim_->EndBytes() >= 1; }, [&] {
    cancelled = true;
    Press("cmdSendCancel");
  });
  Click("cmdSendOK");
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(Button("cmdSendOK")->text().toStdString(), "OK");
  ExpectIdle();
}

// A stop belongs to the transfer it was asked of: OK after a Cancel sends
// afresh, and the stop of the one before does not end it.
TEST_F(TransferWindowTest, OkAfterACancelSendsTheTableAfresh) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.endSilent = true;
  StartSim(knobs);
  line_->WaitForTheStop();
  FrmCom& w = Open("CLKTRANS");
  WhenReady(&w, [&] { return sim_->EndBytes() >= 1; }, [&] { Press("cmdSendCancel"); });
  Click("cmdSendOK");
  ASSERT_TRUE(w.isVisible());
  ASSERT_EQ(sim_->TablesReceived(kClockTableNumber), 1);

  sim_->SetKnobs(DefaultSimKnobs());
  line_->ByEvents();
  Click("cmdSendOK");
  EXPECT_FALSE(w.StopComm());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 2);
  EXPECT_TRUE(Eventually([&] { return sim_->EndBytes() == 2; }));
  EXPECT_TRUE(ui_.boxes.empty());
}

TEST_F(TransferWindowTest, ThePortGoneDuringATableEndsWithCommunicationProblem) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.slowAckBlock = 1;
  knobs.slowAckDelayMs = 20000;
  StartSim(knobs);
  FrmCom& w = Open("CLKTRANS");
  WhenReady(&w, [&] { return sim_->BlocksSeen() >= 2; }, [&] { sim_->Stop(); });
  Click("cmdSendOK");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Communication problem:\nCommunication problem");
  ExpectIdle();
}

TEST_F(TransferWindowTest, APortThatCannotBeOpenedShowsTheMessageWithTheSystemsReasonOnce) {
  ASSERT_TRUE(ini_->WriteString("Ports", "COM5", (dir_.Path() / "ttyUSB9").string()));
  state_.shell.ComPort = 5;
  FrmCom& w = Open("CLKRCV");
  Click("CmdRcv");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Select other communication port\n" + (dir_.Path() / "ttyUSB9").string() +
                                   ": No such file or directory");
  EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Critical);
  EXPECT_EQ(ui_.beeps, 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.Busy());
}

TEST_F(TransferWindowTest, ShowTransferWindowRunsModallyAndSaysWhatHappened) {
  StartSim();
  testing::WhenModalOf<FrmCom>([](FrmCom* w) { QTest::mouseClick(Find<QPushButton>(*w, "cmdSendOK"), Qt::LeftButton); });
  EXPECT_EQ(SendClocks(state_, texts_, LinkSetup()), TransferOutcome::Sent);
  testing::WhenModalOf<FrmCom>([](FrmCom* w) { QTest::mouseClick(Find<QPushButton>(*w, "CmdRcv"), Qt::LeftButton); });
  EXPECT_EQ(ReceiveClocks(state_, texts_, LinkSetup()), TransferOutcome::Received);
  testing::WhenModalOf<FrmCom>([](FrmCom* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(ShowTransferWindow(state_, texts_, LinkSetup(), "CLKRCV"), TransferOutcome::Cancelled);
}

TEST_F(TransferWindowTest, TheProgramsLinkTakesTheHandshakeOfTheSettingsFile) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.idConstantA = "QWERTY12";
  knobs.idConstantB = "ASDFGH34";
  knobs.handshakeMask = 0x3C;
  StartSim(knobs);
  ASSERT_TRUE(ini_->WriteString("Link", "IdConstantA", "QWERTY12"));
  ASSERT_TRUE(ini_->WriteString("Link", "IdConstantB", "ASDFGH34"));
  ASSERT_TRUE(ini_->WriteString("Link", "HandshakeMask", "0x3C"));
  ComLinkSetup setup = ProgramLinkSetup(*ini_, clock_);
  setup.timeScale = kTestTimeScale;
  setup.line = line_->Factory();
  testing::WhenModalOf<FrmCom>([](FrmCom* w) { QTest::mouseClick(Find<QPushButton>(*w, "cmdSendOK"), Qt::LeftButton); });
  EXPECT_EQ(SendClocks(state_, texts_, setup), TransferOutcome::Sent);
  EXPECT_TRUE(ui_.boxes.empty());
}

// ---- The window's set-up, without a transfer --------------------------------

TEST_F(TransferWindowTest, PortsShowTheirDeviceAndKeepTheNumberAsData) {
  ASSERT_TRUE(ini_->WriteString("Ports", "COM1", "/dev/ttyUSB0"));
  state_.shell.ComPort = 2;
  Open("CLKTRANS");
  auto* ports = Find<QComboBox>(*window_, "cboPort");
  ASSERT_EQ(ports->count(), 8);
  EXPECT_EQ(ports->itemText(0).toStdString(), "COM1 (/dev/ttyUSB0)");
  EXPECT_EQ(ports->itemText(1).toStdString(), "COM2 (/dev/ttyS1)");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ports->itemData(i).toInt(), i + 1);
  EXPECT_EQ(ports->currentIndex(), 1);
  // Another port chosen, then Cancel: the choice stays.
  ports->setCurrentIndex(4);
  Click("cmdSendCancel");
  EXPECT_EQ(state_.shell.ComPort, 5);
}

// The buttons at the foot fit their captions in every language, OK's
// caption after a failure ("Erneut versuchen", "Tentar novamente") too,
// and stay apart from each other inside the window.
TEST_F(TransferWindowTest, TheButtonsFitTheirCaptionsInEveryLanguage) {
  for (std::int32_t offset : testing::kBlockOffsets) {
    SCOPED_TRACE(offset);
    state_.project.SystemSettings.LanguageOffset = offset;
    Open("ALL");
    for (bool failed : {false, true}) {
      // The caption OK takes after a failure, set as the window sets it.
      if (failed) Button("cmdSendOK")->setText(ToQ(texts_.LoadText(kTextRetry)));
      QCoreApplication::sendPostedEvents(window_.get(), QEvent::LayoutRequest);
      int right = 0;
      for (const char* name : {"cmdSendOK", "CmdRcv", "cmdSendCancel"}) {
        const QPushButton* b = Button(name);
        ASSERT_TRUE(b->isVisible()) << name;
        EXPECT_GE(b->width(), b->sizeHint().width()) << name << " \"" << b->text().toStdString() << "\"";
        EXPECT_GE(b->width(), 110) << name;
        EXPECT_GT(b->x(), right) << name << " touches the button before it";
        right = b->geometry().right();
      }
      EXPECT_LT(right, window_->width());
    }
  }
}

// The text of `label` when it does not show whole inside the label: laid
// out as the label lays it out (wrapped or on one line), wider or taller
// than its contents; "" when it shows whole.
std::string CutOff(const QLabel& label) {
  const QRect room = label.contentsRect();
  const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
  const QRect need = label.fontMetrics().boundingRect(room, flags, label.text());
  if (need.width() <= room.width() && need.height() <= room.height()) return {};
  return label.text().toStdString();
}

// Every text the progress label shows, whole on it in every language: its
// caption, a percentage, the tables being built and each of the modem's
// steps ("Progreso: Esperando la devolución de llamada del módem" is wider
// than the label).
TEST_F(TransferWindowTest, TheProgressLabelShowsEveryProgressTextWholeInEveryLanguage) {
  const struct {
    ProgressLabel label;
    int percent;
    int step;  // the text after "Progress: "; 0: the percentage
  } reports[] = {
      {ProgressLabel::Percent, 100, 0},
      {ProgressLabel::ModemInit, 0, kTextModemInit},
      {ProgressLabel::ModemCarrierWait, 0, kTextModemCarrierWait},
      {ProgressLabel::ModemCallbackWait, 0, kTextModemCallbackWait},
  };
  for (std::int32_t offset : testing::kBlockOffsets) {
    SCOPED_TRACE(offset);
    state_.project.SystemSettings.LanguageOffset = offset;
    FrmCom& w = Open("ALL");
    auto* label = Find<QLabel>(w, "lblProgress");
    EXPECT_EQ(CutOff(*label), "");
    const auto shown = [&](const std::string& step) {
      return LabelTextFromCaption(ToQ(texts_.LoadText(kTextProgress) + ": " + step));
    };
    // As the run reports them, through the window's observer.
    for (const auto& r : reports) {
      const QString text = shown(r.step ? texts_.LoadText(r.step) : std::to_string(r.percent) + "%");
      w.Progress(r.percent, r.label);
      ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() == text; }, testing::kEventPatienceMs))
          << text.toStdString();
      EXPECT_EQ(CutOff(*label), "");
    }
    // As the window sets it when a transfer starts, while the tables are built.
    label->setText(shown(texts_.LoadText(kTextCreatingTables)));
    EXPECT_EQ(CutOff(*label), "");
    // The progress bar keeps its place below the label, above the buttons.
    const QRect bar = Find<QProgressBar>(w, "PanProgress")->geometry();
    EXPECT_GT(bar.top(), label->geometry().bottom());
    EXPECT_LT(bar.bottom(), Button("cmdSendOK")->geometry().top());
  }
}

// The progress bar's percentage can be read from 0 % on, beside the fill and
// over it, in Hebrew (the bar fills from the right) as in English: the
// pixels the text changes stand out from what lies under them.
TEST_F(TransferWindowTest, TheProgressBarsPercentageCanBeReadFromZeroInHebrew) {
  for (std::int32_t offset : {5000, 0}) {
    state_.project.SystemSettings.LanguageOffset = offset;
    FrmCom& w = Open("CLKTRANS");
    auto* bar = Find<QProgressBar>(w, "PanProgress");
    ASSERT_EQ(bar->layoutDirection(), offset == 5000 ? Qt::RightToLeft : Qt::LeftToRight);
    for (int percent : {0, 20, 50, 80, 100}) {
      bar->setValue(percent);
      bar->setTextVisible(false);
      const QImage plain = bar->grab().toImage();
      bar->setTextVisible(true);
      const QImage text = bar->grab().toImage();
      ASSERT_EQ(plain.size(), text.size());
      int clear = 0;  // text pixels far from the background's lightness
      for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
          if (std::abs(text.pixelColor(x, y).lightness() - plain.pixelColor(x, y).lightness()) >= 100) ++clear;
      EXPECT_GE(clear, 15) << offset << ": " << percent << "%";
    }
  }
}

// A failed send in German: OK becomes "Erneut versuchen", and shows it whole.
TEST_F(TransferWindowTest, RetryCaptionAfterAFailureFitsItsButton) {
  sim::Knobs knobs = DefaultSimKnobs();
  knobs.endSilent = true;
  StartSim(knobs);
  state_.project.SystemSettings.LanguageOffset = 30000;
  Open("CLKTRANS");
  Click("cmdSendOK");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  const QPushButton* ok = Button("cmdSendOK");
  EXPECT_EQ(ok->text().toStdString(), "Erneut versuchen");
  EXPECT_GE(ok->width(), ok->sizeHint().width());
  EXPECT_LT(ok->geometry().right(), Button("cmdSendCancel")->x());
}

// ---- The machine's serial devices in the port list ---------------------------

// The whole text of each port entry (its tooltip), in list order.
std::vector<std::string> PortTexts(QComboBox& ports) {
  std::vector<std::string> texts;
  for (int i = 0; i < ports.count(); ++i) texts.push_back(ports.itemData(i, Qt::ToolTipRole).toString().toStdString());
  return texts;
}

// A USB adapter (the simulated central unit behind /dev/ttyUSB0 of the
// window's device folder) is listed with no number; choosing it maps the
// lowest number from 9 up that has no [Ports] line, writes that line at
// once, and the send goes out through it.
TEST_F(TransferWindowTest, AMachinesDeviceIsListedAndChoosingItMapsTheNextFreeNumberAndSendsThroughIt) {
  StartSim();
  ASSERT_TRUE(ini_->WriteString("Ports", "COM" + std::to_string(kPort), (dir_.Path() / "unplugged").string()));
  ASSERT_TRUE(ini_->WriteString("Ports", "COM9", "/dev/ttyUSB5"));
  const std::string usb = (dev_ / "ttyUSB0").string();
  std::filesystem::create_symlink(sim_->Path(), usb);
  FrmCom& w = Open("CLKTRANS");
  auto* ports = Find<QComboBox>(w, "cboPort");
  std::vector<std::string> expected;
  for (int n = 1; n <= 8; ++n)
    expected.push_back("COM" + std::to_string(n) + " (" +
                       (n == kPort ? (dir_.Path() / "unplugged").string() : "/dev/ttyS" + std::to_string(n - 1)) + ")");
  expected.push_back("COM9 (/dev/ttyUSB5)");
  expected.push_back(usb);
  EXPECT_EQ(PortTexts(*ports), expected);
  EXPECT_EQ(ports->currentIndex(), kPort - 1);

  ports->setFocus();
  QTest::keyClick(ports, Qt::Key_End);
  ASSERT_EQ(ports->currentIndex(), 9);
  EXPECT_EQ(state_.shell.ComPort, 10);
  EXPECT_EQ(IniFile(ini_->Path()).GetString("Ports", "COM10", "", 4096), usb) << "on disk at once";
  EXPECT_EQ(ports->itemData(9).toInt(), 10);
  EXPECT_EQ(ports->itemData(9, Qt::ToolTipRole).toString().toStdString(), "COM10 (" + usb + ")");
  EXPECT_EQ(ports->toolTip().toStdString(), "COM10 (" + usb + ")");

  Click("cmdSendOK");
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 1);
  EXPECT_TRUE(ui_.boxes.empty());

  // The next opening shows the device under its number, once.
  expected[9] = "COM10 (" + usb + ")";
  Open("CLKTRANS");
  EXPECT_EQ(PortTexts(*Find<QComboBox>(*window_, "cboPort")), expected);
  EXPECT_EQ(Find<QComboBox>(*window_, "cboPort")->currentIndex(), 9);
}

TEST_F(TransferWindowTest, APortsLineWrittenOnDiskWhileTheProgramRunsShowsAtTheNextOpening) {
  Open("CLKTRANS");
  EXPECT_EQ(Find<QComboBox>(*window_, "cboPort")->itemData(3, Qt::ToolTipRole).toString().toStdString(),
            "COM4 (/dev/ttyS3)");
  Click("cmdSendCancel");
  // Another editor changes the file; the program's own copy knows nothing of it.
  IniFile editor(ini_->Path());
  ASSERT_TRUE(editor.WriteString("Ports", "COM4", "/dev/ttyUSB7"));
  ASSERT_TRUE(editor.WriteString("Ports", "COM12", "/dev/ttyACM3"));
  state_.shell.ComPort = 12;
  Open("CLKTRANS");
  auto* ports = Find<QComboBox>(*window_, "cboPort");
  const std::vector<std::string> texts = PortTexts(*ports);
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[3], "COM4 (/dev/ttyUSB7)");
  EXPECT_EQ(texts[8], "COM12 (/dev/ttyACM3)");
  EXPECT_EQ(ports->currentIndex(), 8);
}

// The run opens the device the list shows: the settings read when the
// window opened, not the file as another program changed it since (which
// choosing a new device reads, to find a free number).
TEST_F(TransferWindowTest, TheRunOpensTheDeviceTheListShowsThoughTheFileChangedSinceTheOpening) {
  StartSim();
  std::filesystem::create_symlink(sim_->Path(), dev_ / "ttyUSB0");
  FrmCom& w = Open("CLKTRANS");
  auto* ports = Find<QComboBox>(w, "cboPort");
  ASSERT_EQ(ports->currentData(Qt::ToolTipRole).toString().toStdString(), "COM3 (" + sim_->Path() + ")");

  IniFile editor(ini_->Path());
  ASSERT_TRUE(editor.WriteString("Ports", "COM" + std::to_string(kPort), (dir_.Path() / "unplugged").string()));
  ports->setFocus();
  QTest::keyClick(ports, Qt::Key_End);  // the device: COM9, written at once
  ASSERT_EQ(state_.shell.ComPort, 9);
  ports->setCurrentIndex(kPort - 1);
  ASSERT_EQ(state_.shell.ComPort, kPort);
  EXPECT_EQ(ports->toolTip().toStdString(), "COM3 (" + sim_->Path() + ")");

  Click("cmdSendOK");
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 1);
}

TEST_F(TransferWindowTest, AStableNameTooLongForTheListIsElidedInTheMiddleWithTheWholeTextAsTooltip) {
  StartSim();
  std::filesystem::create_symlink(sim_->Path(), dev_ / "ttyUSB0");
  std::filesystem::create_directories(dev_ / "serial" / "by-id");
  const auto byId = dev_ / "serial" / "by-id" / "usb-Maker_Serial_Adapter_Long_Name_0123456789ABCDEF-if00-port0";
  std::filesystem::create_symlink("../../ttyUSB0", byId);
  ASSERT_TRUE(ini_->WriteString("Ports", "COM" + std::to_string(kPort), byId.string()));
  Open("CLKTRANS");
  auto* ports = Find<QComboBox>(*window_, "cboPort");
  const QString whole = ToQ("COM3 (" + byId.string() + " -> " + sim_->Path() + ")");
  const int entry = kPort - 1;
  EXPECT_EQ(ports->itemData(entry, Qt::ToolTipRole).toString(), whole);
  EXPECT_EQ(ports->toolTip(), whole) << "the chosen port's whole text";
  const QString shown = ports->itemText(entry);
  EXPECT_NE(shown, whole);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("COM3 (/"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(ToQ(sim_->Path() + ")"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(ports->fontMetrics().horizontalAdvance(shown), ports->width());
  // The adapter's own name is not mapped by a number: listed apart.
  EXPECT_EQ(PortTexts(*ports).back(), (dev_ / "ttyUSB0").string());
}

// The characters of a text from left to right as a paragraph of the given
// direction lays them out (the isolates, which show nothing, left out).
QString ShownLeftToRight(const QString& text, Qt::LayoutDirection paragraph, const QFont& font) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(paragraph);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine().setLineWidth(100000);
  layout.endLayout();
  std::multimap<qreal, QChar> at;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i].category() == QChar::Other_Format) continue;
    const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
    if (runs.isEmpty() || runs.front().positions().isEmpty()) continue;
    at.emplace(runs.front().positions().front().x(), text[i]);
  }
  QString out;
  for (const auto& [x, c] : at) out += c;
  return out;
}

// In Hebrew the window lays out right to left; each port entry, with a
// number or without, still reads "COM9 (/dev/ttyUSB7)", "/dev/ttyUSB7".
TEST_F(TransferWindowTest, PortEntriesKeepTheirOrderInHebrew) {
  state_.project.SystemSettings.LanguageOffset = 5000;
  ASSERT_TRUE(ini_->WriteString("Ports", "COM9", "/dev/ttyUSB7"));
  std::filesystem::create_symlink("/dev/null", dev_ / "ttyUSB0");  // a device no number maps
  Open("CLKTRANS");
  auto* ports = Find<QComboBox>(*window_, "cboPort");
  ASSERT_EQ(ports->count(), 10);
  std::vector<std::string> shown;
  for (int i = 0; i < ports->count(); ++i) {
    for (const QString& text : {ports->itemText(i), ports->itemData(i, Qt::ToolTipRole).toString()}) {
      QString logical = text;
      logical.remove(QChar(0x2066)).remove(QChar(0x2069));
      EXPECT_EQ(ShownLeftToRight(text, Qt::RightToLeft, ports->font()).toStdString(), logical.toStdString());
    }
    shown.push_back(ShownLeftToRight(ports->itemText(i), Qt::RightToLeft, ports->font()).toStdString());
  }
  EXPECT_EQ(shown[8], "COM9 (/dev/ttyUSB7)");
  EXPECT_EQ(shown[9], (dev_ / "ttyUSB0").string());
}

TEST_F(TransferWindowTest, ADeviceGoneBeforeItIsChosenIsToldWithItsReasonAndNothingIsMapped) {
  const auto usb = dev_ / "ttyUSB0";
  std::filesystem::create_symlink("/dev/null", usb);  // a character device: listed by its name
  Open("CLKTRANS");
  auto* ports = Find<QComboBox>(*window_, "cboPort");
  ASSERT_EQ(ports->count(), 9);
  std::filesystem::remove(usb);  // unplugged
  ports->setFocus();
  QTest::keyClick(ports, Qt::Key_End);

  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Select other communication port\n" + usb.string() + ": No such file or directory");
  EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Critical);
  EXPECT_EQ(state_.shell.ComPort, kPort);
  EXPECT_EQ(ports->currentIndex(), kPort - 1);
  EXPECT_EQ(ports->count(), 8) << "the device is gone from the list";
  EXPECT_EQ(IniFile(ini_->Path()).GetString("Ports", "COM9", "none", 4096), "none");
}

// Another program holds the line: the port message with the system's
// reason, and not one byte goes out.
TEST_F(TransferWindowTest, AHeldPortIsRefusedAsBusyAndNothingIsWritten) {
  StartSim();
  TermiosPort holder(PortMap::Read(ini_.get()));
  holder.SetPortNumber(kPort);
  ASSERT_TRUE(holder.Open());
  FrmCom& w = Open("CLKTRANS");
  Click("cmdSendOK");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Select other communication port\n" + sim_->Path() + ": Device or resource busy");
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.Busy());
  EXPECT_TRUE(sim_->BytesFromPc().empty());
  holder.Close();
  Click("cmdSendOK");
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
}

struct RateCase {
  std::int32_t project;
  int selected;           // index in the list, -1 for none
  std::int32_t iniAfter;  // IniBaudrate after opening (it starts at 1200)
};

TEST_F(TransferWindowTest, BaudRatePresetFromTheProjectAndWrittenBackAtOnce) {
  for (const RateCase& c : {RateCase{19200, 3, 19200}, RateCase{2400, 0, 2400}, RateCase{38400, -1, 1200},
                            RateCase{115200, -1, 1200}}) {
    SCOPED_TRACE(c.project);
    state_.project.SystemSettings.Baudrate = c.project;
    state_.shell.IniBaudrate = 1200;
    Open("CLKTRANS");
    auto* rates = Find<QComboBox>(*window_, "cboBaudrate");
    EXPECT_EQ(rates->currentIndex(), c.selected);
    EXPECT_EQ(state_.shell.IniBaudrate, c.iniAfter);
    EXPECT_EQ(state_.project.SystemSettings.Baudrate, c.project);
    rates->setCurrentIndex(2);
    EXPECT_EQ(state_.project.SystemSettings.Baudrate, 9600);
    EXPECT_EQ(state_.shell.IniBaudrate, 9600);
  }
}

struct ModeCase {
  const char* mode;
  bool okVisible, rcvVisible;
  bool allEnabled, allChecked, pellonEnabled, pellonChecked, listEnabled, clocksEnabled, clocksChecked;
};

TEST_F(TransferWindowTest, EachModeSetsItsControlsAndListsTheTouchScreens) {
  Project& p = state_.project;
  p.MaxInterfaces = 6;
  for (int i : {2, 4, 5, 7}) {
    p.Interfaces[static_cast<std::size_t>(i)].Name.Assign("Panel " + std::to_string(i));
    p.Interfaces[static_cast<std::size_t>(i)].Type = 29;
  }
  p.Interfaces[4].Type = 3;                    // not a touch screen
  p.Interfaces[3].Type = 29;                   // free: its name is EmptyName
  state_.project.ModemSettings.UseModem = 1;
  state_.clocks.TimeSet = 1;
  for (const ModeCase& c : {
           ModeCase{"CLKTRANS", true, false, false, false, false, false, false, true, true},
           ModeCase{"CLKRCV", false, true, false, false, false, false, false, true, true},
           ModeCase{"ALL", true, true, true, true, true, true, true, false, false},
           ModeCase{"clktrans", true, true, false, true, false, true, true, true, false},
       }) {
    SCOPED_TRACE(c.mode);
    Open(c.mode);
    EXPECT_EQ(Button("cmdSendOK")->isVisible(), c.okVisible);
    EXPECT_EQ(Button("CmdRcv")->isVisible(), c.rcvVisible);
    EXPECT_EQ(Check("ChkAll")->isEnabled(), c.allEnabled);
    EXPECT_EQ(Check("ChkAll")->isChecked(), c.allChecked);
    EXPECT_EQ(Check("ChkPellon")->isEnabled(), c.pellonEnabled);
    EXPECT_EQ(Check("ChkPellon")->isChecked(), c.pellonChecked);
    EXPECT_EQ(Check("ChkClocks")->isEnabled(), c.clocksEnabled);
    EXPECT_EQ(Check("ChkClocks")->isChecked(), c.clocksChecked);
    EXPECT_TRUE(Check("ChkModem")->isChecked());
    EXPECT_TRUE(Check("ChkTimeSet")->isChecked());
    EXPECT_TRUE(Check("ChkTimeSet")->isVisible());
    auto* list = Find<QListWidget>(*window_, "LstDisp");
    EXPECT_EQ(list->isEnabled(), c.listEnabled);
    ASSERT_EQ(list->count(), 2) << "interfaces 2 and 5; 7 lies past MaxInterfaces";
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), 5);
    EXPECT_EQ(list->selectedItems().size(), 2);
    if (std::string(c.mode) == "CLKRCV") EXPECT_TRUE(Button("CmdRcv")->hasFocus());
  }
}

TEST_F(TransferWindowTest, WithoutTouchScreensDisplaysIsUncheckedAndDisabledEvenInAll) {
  Open("ALL");
  EXPECT_EQ(Find<QListWidget>(*window_, "LstDisp")->count(), 0);
  EXPECT_FALSE(Check("ChkPellon")->isChecked());
  EXPECT_FALSE(Check("ChkPellon")->isEnabled());
  EXPECT_TRUE(Check("ChkAll")->isChecked());
}

// ---- The mode "ALL": every memory table and the touch screens' images ------

// The demo installation (system type 1, a touch screen at interface 2) with
// a second touch screen at interface 5, loaded as the program loads it.
class AllModeTest : public TransferWindowTest {
 protected:
  void SetUp() override {
    TransferWindowTest::SetUp();
    const auto nbt = dir_.Path() / "demo.nbt";
    testing::NbtFile file = testing::DemoProject();
    file.SetText("Interfaces", 5, "Name", "Touch screen kitchen");
    file.SetU8("Interfaces", 5, "Type", 29);
    file.Save(nbt);
    state_.project.NbtPath = nbt;
    LoadNbt(state_.project, state_.codes, state_.shell, texts_);
    ASSERT_EQ(state_.project.SystemType, 1);
    state_.shell.ComPort = kPort;
    state_.clocks.ClockLines[0] = Line(14, 12, 26, 7, 30, 0, 3, 1, 1, 255, 4);
  }

  sim::Knobs Knobs() {
    sim::Knobs k = DefaultSimKnobs();
    k.systemType = 1;
    return k;
  }

  QListWidget* List() { return Find<QListWidget>(*window_, "LstDisp"); }
  std::vector<int> Selected() {
    std::vector<int> selected;
    for (int row = 0; row < List()->count(); ++row)
      if (List()->item(row)->isSelected()) selected.push_back(List()->item(row)->data(Qt::UserRole).toInt());
    return selected;
  }

  // The tables and the image of this project, built apart from the window.
  std::unique_ptr<CentralTableStore> Built() {
    auto store = std::make_unique<CentralTableStore>();
    AllocCentralTables(*store, kLastTableNumber);
    VariationPools pools;
    DisplayRoomLists lists;
    const AllTransferBuild build = PrepareAllTransfer({state_.project, state_.codes, texts_}, *store, pools, ".",
                                                      lists, AllTransferChoice{true, true, {2}});
    EXPECT_EQ(build.display.result, DisplayImageResult::Ok);
    return store;
  }
  static Bytes Sent(const CentralTable& t) { return Bytes(t.SendBytes.begin(), t.SendBytes.begin() + t.SendCount); }

  static std::vector<int> MemoryTables() {
    std::vector<int> t;
    for (int i = 0; i <= 21; ++i)
      if (i != kClockTableNumber) t.push_back(i);
    return t;
  }
};

TEST_F(AllModeTest, OkSendsEveryMemoryTableInOrderThenTwoImagesThenTheEndByte) {
  StartSim(Knobs());
  const ClockDoc before = state_.clocks;
  FrmCom& w = Open("ALL");
  ASSERT_EQ(List()->count(), 2);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 5}));
  // The progress bar, looked at while the transfer runs.
  std::vector<int> progress;
  auto* bar = Find<QProgressBar>(w, "PanProgress");
  QObject::connect(bar, &QProgressBar::valueChanged, &w, [&](int v) { progress.push_back(v); });
  Click("cmdSendOK");

  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  std::vector<int> order = MemoryTables();
  order.push_back(100 + 2);
  order.push_back(100 + 5);
  EXPECT_EQ(sim_->Received(), order);
  const auto built = Built();
  for (int t : MemoryTables()) {
    SCOPED_TRACE(t);
    EXPECT_EQ(sim_->Table(t), Sent(built->CentralTables[static_cast<std::size_t>(t)]));
  }
  const Bytes image = Sent(built->DisplayImage);
  EXPECT_EQ(Bytes(image.begin(), image.begin() + 3), (Bytes{0x55, 0xAA, 101}));
  EXPECT_EQ(sim_->Image(2), image);
  EXPECT_EQ(sim_->Image(5), image);
  EXPECT_EQ(sim_->TablesReceived(kClockTableNumber), 0);
  ASSERT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
  EXPECT_TRUE(sim_->Violations().empty()) << sim_->Violations().front();
  EXPECT_EQ(state_.clocks.ClockLines, before.ClockLines);
  EXPECT_TRUE(ui_.boxes.empty());
  // One run, one bar: it never goes back and ends full.
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin() + 1, progress.end())) << "after the reset to 0 at the start";
  EXPECT_EQ(progress.back(), 100);
}

TEST_F(AllModeTest, AFailedSecondImageLeavesOnlyItToDoAndRetrySendsOnlyItAndTheEndByte) {
  sim::Knobs k = Knobs();
  k.refuseImage = 1;  // the second image
  StartSim(k);
  FrmCom& w = Open("ALL");
  Click("cmdSendOK");

  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Communication problem:\nNo Ack");
  EXPECT_EQ(Button("cmdSendOK")->text().toStdString(), "Retry");
  ExpectIdle();
  // The to-do list: the tables and the first touch screen have gone.
  EXPECT_FALSE(Check("ChkAll")->isChecked());
  EXPECT_TRUE(Check("ChkPellon")->isChecked());
  EXPECT_FALSE(Check("ChkPellon")->isEnabled());
  EXPECT_EQ(Selected(), std::vector<int>{5});
  EXPECT_EQ(sim_->ImagesReceived(2), 1);
  EXPECT_EQ(sim_->ImagesReceived(5), 0);
  EXPECT_EQ(sim_->EndBytes(), 0);

  const std::size_t before = sim_->Received().size();
  Click("cmdSendOK");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  const std::vector<int> received = sim_->Received();
  EXPECT_EQ(std::vector<int>(received.begin() + static_cast<std::ptrdiff_t>(before), received.end()),
            std::vector<int>{105});
  for (int t : MemoryTables()) EXPECT_EQ(sim_->TablesReceived(t), 1) << t;
  EXPECT_EQ(sim_->Image(5), Sent(Built()->DisplayImage));
  EXPECT_TRUE(Eventually([&] { return sim_->EndBytes() == 1; }));
  EXPECT_EQ(ui_.boxes.size(), 1u);
}

TEST_F(AllModeTest, AFailedConnectionLeavesEverythingToDo) {
  sim::Knobs k = Knobs();
  k.systemType = 0;  // a central unit of another type
  StartSim(k);
  FrmCom& w = Open("ALL");
  List()->item(0)->setSelected(false);  // the user's choice: screen 5 alone
  Click("cmdSendOK");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "Communication problem:\nWrong central");
  ExpectIdle();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(Check("ChkAll")->isChecked());
  EXPECT_TRUE(Check("ChkPellon")->isChecked());
  EXPECT_EQ(Selected(), std::vector<int>{5});
  EXPECT_EQ(sim_->Received(), std::vector<int>{});
}

TEST_F(AllModeTest, ReceiveFetchesTheMemoryTablesAndLeavesTheClockLinesAsTheyWere) {
  StartSim(Knobs());
  for (int t : MemoryTables()) sim_->SetTable(t, Bytes(static_cast<std::size_t>(t + 5), static_cast<std::uint8_t>(t + 1)));
  sim_->SetTable(kClockTableNumber, Bytes(40, 0x18));
  const ClockDoc before = state_.clocks;
  FrmCom& w = Open("ALL");
  Click("CmdRcv");

  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.Outcome(), TransferOutcome::Received);
  // The simulator counts a table as given once it has read the PC's last
  // acceptance, which may still be on its way when the window is done.
  EXPECT_TRUE(Eventually([&] { return sim_->TablesGiven(MemoryTables().back()) == 1; }));
  for (int t : MemoryTables()) EXPECT_EQ(sim_->TablesGiven(t), 1) << t;
  EXPECT_EQ(sim_->TablesGiven(kClockTableNumber), 0);
  EXPECT_EQ(state_.clocks.ClockLines, before.ClockLines);
  EXPECT_EQ(sim_->EndBytes(), 0);
  EXPECT_TRUE(ui_.boxes.empty());
}

struct CollisionCase {
  int index;
  MsgResult answer;
  const char* says;
};

TEST_F(AllModeTest, ATouchScreenWhoseImageCommandIsAnotherCommandIsAskedAboutFirst) {
  for (const CollisionCase& c : {CollisionCase{32, MsgResult::No, "command byte 60 hex, the byte that ends a transfer"},
                                 CollisionCase{66, MsgResult::Yes, "command byte 42 hex, the same byte as the display image of interface 2"},
                                 CollisionCase{96, MsgResult::Yes, "command byte 60 hex, the byte that ends a transfer"}}) {
    SCOPED_TRACE(c.index);
    Project& p = state_.project;
    p.MaxInterfaces = 99;
    InterfaceRec& rec = p.Interfaces[static_cast<std::size_t>(c.index)];
    rec.Name.Assign("Panel far");
    rec.Type = 29;
    StartSim(Knobs());
    ui_.boxes.clear();
    ui_.boxAnswers = {c.answer};
    FrmCom& w = Open("ALL");
    Check("ChkAll")->click();  // the far panel's image alone
    for (int row = 0; row < 2; ++row) List()->item(row)->setSelected(false);
    ASSERT_EQ(Selected(), std::vector<int>{c.index});
    Click("cmdSendOK");
    ASSERT_GE(ui_.boxes.size(), 1u);
    EXPECT_NE(ui_.boxes[0].text.find("Interface " + std::to_string(c.index) + " receives its display image with the " + c.says),
              std::string::npos)
        << ui_.boxes[0].text;
    EXPECT_EQ(ui_.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui_.boxes[0].defaultButton, 1) << "No is the default";
    switch (c.index) {
      case 32:  // No: nothing goes over the line
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.Busy());
        EXPECT_EQ(sim_->Connections(), 0);
        EXPECT_EQ(Button("cmdSendOK")->text().toStdString(), "OK");
        break;
      case 66:  // what the user was warned of: interface 2 gets the image again
        EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
        EXPECT_EQ(sim_->ImagesReceived(2), 1);
        EXPECT_EQ(sim_->ImagesReceived(66), 0);
        break;
      case 96:  // the central unit takes the command for the end of the transfer
        ASSERT_EQ(ui_.boxes.size(), 2u);
        EXPECT_EQ(ui_.boxes[1].text.rfind("Communication problem:", 0), 0u);
        EXPECT_EQ(sim_->EndBytes(), 1);
        EXPECT_EQ(sim_->ImagesReceived(96), 0);
        break;
    }
    rec = InterfaceRec{};
    rec.Name = p.EmptyName;
    sim_->Stop();
  }
}

TEST_F(AllModeTest, APoolThatRanOutIsToldOnceAndTheTablesGoWithWhatItHeld) {
  // Ten members in each of the 100 local moods: one more than the pool's 999.
  Project& p = state_.project;
  for (int m = 0; m < p.MaxLocalMoods; ++m) {
    LocalMoodRec& mood = p.LocalMoods[static_cast<std::size_t>(m)];
    if (mood.Name == p.EmptyName) mood.Name.Assign("Mood " + std::to_string(m));
    for (auto& member : mood.Members) member = {1, 1, 255};
  }
  StartSim(Knobs());
  FrmCom& w = Open("ALL");
  Check("ChkPellon")->click();
  Click("cmdSendOK");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].text, "To many variations in LM: 1 left out");
  EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::None);
  EXPECT_EQ(ui_.boxes[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  EXPECT_EQ(sim_->Table(14), Sent(Built()->CentralTables[14]));
}

TEST_F(AllModeTest, AnImageThatCannotBeBuiltIsToldAndNothingGoesOverTheLine) {
  // 101 lights in the living room (room 1): more than one room list holds.
  Project& p = state_.project;
  int lights = 0;
  for (std::size_t m = 0; m < p.OutputModules.size() && lights < 101; ++m) {
    OutputModuleRec& module = p.OutputModules[m];
    if (module.Name == p.EmptyName) {
      module.Name.Assign("Relays " + std::to_string(m));
      module.Type = 111;
      module.Address = static_cast<std::uint8_t>(m);
    }
    if (module.Type != 111) continue;
    for (ChannelRec& ch : module.Channels) {
      if (lights == 101) break;
      ch.Name.Assign("Light " + std::to_string(++lights));
      ch.Room = 1;
      ch.Kind = 2;
    }
  }
  StartSim(Knobs());
  FrmCom& w = Open("ALL");
  Click("cmdSendOK");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].text.find("Room 1 has more than 100 functions in one list"), std::string::npos)
      << ui_.boxes[0].text;
  EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Critical);
  EXPECT_EQ(sim_->Connections(), 0);
  ExpectIdle();
  EXPECT_TRUE(Check("ChkAll")->isChecked()) << "nothing went, so everything is still to do";
  EXPECT_EQ(Selected(), (std::vector<int>{2, 5}));
  EXPECT_EQ(Button("cmdSendOK")->text().toStdString(), "OK");
  // Without the images the tables go.
  Check("ChkPellon")->setEnabled(true);
  Check("ChkPellon")->click();
  Click("cmdSendOK");
  EXPECT_EQ(w.Outcome(), TransferOutcome::Sent);
  EXPECT_EQ(sim_->TablesReceived(21), 1);
}

}  // namespace
}  // namespace vendolar
