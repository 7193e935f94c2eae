#pragma once
// FrmCom: the transfer window (port and baud rate, modem, what to transfer,
// progress). A transfer is a TransferRun (shell/transfer_run.h): the window
// starts it and goes back to its own event loop; Cancel, Escape and the
// close box ask it to stop (which wakes the link's wait in progress); the
// run's reports reach the window on its own thread, the last one its end.
// What the window shows follows its state, set in one place (UpdateState).
#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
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
#include "shell/transfer_run.h"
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
class QTimer;

namespace vendolar {

class IniFile;

// What a showing of the window came to.
enum class TransferOutcome { Cancelled, Sent, Received };

// Where the window is: nothing started yet; a transfer under way; a stop
// asked of it; the last one failed or was stopped (the to-do list kept, a
// retry possible); the last one succeeded (the window closes).
enum class ComState { Idle, Running, Stopping, Failed, Done };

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

  // A stop was asked of the transfer under way (or of the last one).
  bool StopComm() const;
  ComState State() const { return comState_; }
  // A transfer is under way: Running or Stopping.
  bool Busy() const;
  TransferOutcome Outcome() const { return outcome_; }
  // What this showing came to, for the main window's status line.
  const TransferReport& Report() const { return report_; }
  // The port is open (only while a transfer runs).
  bool PortOpen() const;

  std::string WindowName() const override { return "FrmCom"; }
  void SetTitle(const std::string& text) override;
  void SetCaption(const std::string& control, int index, const std::string& text) override;

  // LinkObserver: called from the transfer's thread, each moved onto the
  // window's. A progress report that shows nothing new posts nothing; the
  // window shows the latest report at most once a frame of its screen.
  void Progress(int percent, ProgressLabel label) override;
  void PortRefused() override;
  void Beep() override;
  void AllTransferStepDone(AllTransferStep step, int interfaceIndex) override;
  void RunEnded(LinkResult result) override;

 signals:
  // The state changed (UpdateState).
  void StateChanged(vendolar::ComState state);

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Run(TransferDirection direction);
  // The controls as the state has them; every change of state goes here.
  void UpdateState(ComState state);
  void Stop();
  // On the window's thread once the run has ended.
  void Ended(LinkResult result);
  // A failure as the user learns of it: five beeps, each followed by its
  // pause (comtimer1), then the message; then the state Failed.
  void NextFailureBeep();
  void EndFailed();
  void ShowProgress(int percent, const std::string& suffix);
  // The latest progress the run reported, if not shown yet, unless the
  // frame timer runs (its end shows it); the timer then starts.
  void ShowLatestProgress();
  // A progress report as the bar and the label show it.
  void ShowReport(int percent, ProgressLabel label);
  void FitButtons();
  // The settings read afresh (settings_), and the port list from them:
  // COM1 to COM8 and every higher number [Ports] maps, each with its
  // device, then the machine's serial devices no number maps.
  void FillPortList();
  void SetPortEntry(int index, int number, const std::filesystem::path& device);
  void SelectPortInForce();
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

  AppState& state_;
  const Texts& texts_;
  ActivationCaptions captions_;
  ComLinkSetup setup_;
  // [Ports] and [Link] as read when the window opened (or at the last
  // retry): the port list shows them and the run goes by them.
  LinkSettings settings_;
  std::unique_ptr<TransferRun> run_;
  std::vector<SerialDevice> devices_;  // as listed at the opening
  std::string mode_;
  ComState comState_ = ComState::Idle;
  TransferOutcome outcome_ = TransferOutcome::Cancelled;
  TransferReport report_;
  // The run under way: its direction, the choices it started with.
  TransferDirection direction_ = TransferDirection::Send;
  TransferChoices choices_;
  AllTransferChoice before_;
  // The failure being told, and the beeps still to give.
  LinkResult failure_ = LinkResult::Ok;
  int beepsLeft_ = 0;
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
  QTimer* comtimer1_;
  // The run's progress on its way to the window's thread: the latest
  // report, and whether a post or the frame timer is to show it. Guarded by
  // progressMutex_ (the run reports from its own thread).
  struct ProgressReport {
    int percent = -1;
    ProgressLabel label = ProgressLabel::Percent;
    bool operator==(const ProgressReport&) const = default;
  };
  std::mutex progressMutex_;
  ProgressReport reported_;
  bool progressPending_ = false;
  // One frame of the screen after each progress shown.
  QTimer* progressFrame_;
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
