#pragma once
// FrmCom: the transfer window (port and baud rate, modem, what to transfer,
// progress) and the link's home while a transfer runs: its port, its waits,
// the stop request, the progress shown, the port-refused message.
//
// A transfer runs the line work on a worker thread while the window's own
// event loop goes on, so Cancel, Escape and the close box are seen at once
// (they set StopComm, which wakes the link's wait in progress).
#include <QDialog>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "link/all_transfer.h"
#include "link/central_tables.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/transfer_sequence.h"
#include "platform/serial_devices.h"
#include "platform/system.h"
#include "shell/app_state.h"
#include "shell/captions.h"
#include "shell/status_texts.h"
#include "platform/texts.h"
#include "ui/window_support.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vendolar {

class IniFile;
class PollWaits;
class TermiosPort;

// Where the window's link goes and how fast its time runs.
struct ComLinkSetup {
  // The [Ports] mapping (null: /dev/ttyS<n-1>), read afresh at each opening
  // of the window; choosing a device no number maps writes its line.
  IniFile* ini = nullptr;
  std::filesystem::path deviceRoot = "/dev";  // where the machine's serial devices are listed from
  LinkConstants constants = DefaultLinkConstants();
  const Clock* clock = nullptr;  // null: the real clock
  double timeScale = 1.0;        // every time-out and pause multiplied by it
};

// The program's link: ports mapped by the settings file, the handshake
// constants from its [Link] section, the program's clock, real time.
ComLinkSetup ProgramLinkSetup(IniFile& ini, const Clock& clock);

// What a showing of the window came to.
enum class TransferOutcome { Cancelled, Sent, Received };

class FrmCom : public QDialog, public CaptionTarget, public LinkObserver {
  Q_OBJECT
 public:
  FrmCom(AppState& state, const Texts& texts, QWidget* parent = nullptr);
  ~FrmCom() override;

  void SetLink(const ComLinkSetup& setup);
  // The mode string: "CLKRCV", "CLKTRANS" or "ALL" (exactly), set before
  // the window is shown.
  void SetMode(const std::string& mode) { mode_ = mode; }
  const std::string& Mode() const { return mode_; }

  // The load handler: centring, captions, the port and rate lists preset
  // from ComPort and SystemSettings.Baudrate, the modem and time-set boxes.
  void Form_Load();
  // Activation: captions again, from the language block in force now (once
  // per showing unless the block changed).
  void Form_Activate();
  // At each showing: the controls set up for the mode, the display list.
  void SetUpMode();

  // The chosen port into ComPort. A device no number maps gets the lowest
  // number from 9 up without a [Ports] line, written at once; a device gone
  // since the list was made is told, and the choice goes back.
  void cboPort_Change();
  void cboBaudrate_Change();
  void cmdSendOK_Click();
  void CmdRcv_Click();
  void cmdSendCancel_Click();

  bool StopComm() const { return stopComm_.load(); }
  bool Busy() const;
  TransferOutcome Outcome() const { return outcome_; }
  // What this showing came to, for the main window's status line.
  const TransferReport& Report() const { return report_; }
  // The port is open (only while a transfer runs).
  bool PortOpen() const;

  std::string WindowName() const override { return "FrmCom"; }
  void SetTitle(const std::string& text) override;
  void SetCaption(const std::string& control, int index, const std::string& text) override;

  // LinkObserver: called from the transfer's thread.
  void Progress(int percent, ProgressLabel label) override;
  void PortRefused() override;
  void Beep() override;
  void AllTransferStepDone(AllTransferStep step, int interfaceIndex) override;
  bool StopRequested() override { return stopComm_.load(); }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  enum class Direction { Send, Receive };
  void Run(Direction direction);
  void StartSteps();
  void Succeeded();
  void Failed(LinkResult result);
  void RestoreSteps();
  void ShowProgress(int percent, const std::string& suffix);
  void Pause(int ms);  // the window's event loop goes on meanwhile
  // The port list: COM1 to COM8 and every higher number [Ports] maps, each
  // with its device, then the machine's serial devices no number maps.
  void FillPortList();
  void SetPortEntry(int index, int number, const std::filesystem::path& device);
  void RefusePortChoice();
  TransferChoices Choices() const;
  // The mode "ALL"'s part of the choice: the two boxes and the touch
  // screens selected in the display list, in list order.
  AllTransferChoice AllChoice() const;
  // Before images go to interfaces whose long-block command is another
  // command: the user is asked whether to go on. True: go on.
  bool ConfirmLongBlockCommands(const AllTransferChoice& all);
  // What the build found: the pool warnings shown; a build that cannot be
  // sent told, and false.
  bool ReportBuild(const AllTransferBuild& build);
  void BuildStopped();

  AppState& state_;
  const Texts& texts_;
  ActivationCaptions captions_;
  ComLinkSetup setup_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<TermiosPort> port_;
  std::unique_ptr<PollWaits> waits_;
  CentralTableStore store_;
  std::unique_ptr<DisplayRoomLists> displayLists_;
  std::vector<SerialDevice> devices_;  // as listed at the opening
  std::string mode_;
  std::atomic<bool> stopComm_{false};
  TransferOutcome outcome_ = TransferOutcome::Cancelled;
  TransferReport report_;
  // Set by the link's thread during a transfer: the central unit accepted
  // the connection; the port did not open.
  std::atomic<bool> connected_{false};
  std::atomic<bool> portRefused_{false};
  void RecordAttempt(bool send, LinkResult result, const TransferChoices& choices, const AllTransferChoice& before,
                     const AllTransferChoice& after);

  QComboBox* cboPort_;
  QComboBox* cboBaudrate_;
  QCheckBox* chkModem_;
  QCheckBox* chkTimeSet_;
  QCheckBox* chkClocks_;
  QCheckBox* chkAll_;
  QCheckBox* chkPellon_;
  QListWidget* lstDisp_;
  QGroupBox* fraCom_;
  QGroupBox* fraTables_;
  QLabel* lblProgress_;
  QProgressBar* panProgress_;
  QPushButton* cmdSendOK_;
  QPushButton* cmdRcv_;
  QPushButton* cmdSendCancel_;
};

// The transfer window in `mode` shown modally over `parent`. The main
// window's receive, send and installation commands show it in "CLKRCV",
// "CLKTRANS" or "ALL"; after it closes they redraw the week (a receive
// replaced the lines; a send may have freed past one-time lines) and put
// `report` on the status line.
TransferOutcome ShowTransferWindow(AppState& state, const Texts& texts, const ComLinkSetup& setup,
                                   const std::string& mode, QWidget* parent = nullptr,
                                   TransferReport* report = nullptr);
inline TransferOutcome ReceiveClocks(AppState& state, const Texts& texts, const ComLinkSetup& setup,
                                     QWidget* parent = nullptr) {
  return ShowTransferWindow(state, texts, setup, "CLKRCV", parent);
}
inline TransferOutcome SendClocks(AppState& state, const Texts& texts, const ComLinkSetup& setup,
                                  QWidget* parent = nullptr) {
  return ShowTransferWindow(state, texts, setup, "CLKTRANS", parent);
}

}  // namespace vendolar
