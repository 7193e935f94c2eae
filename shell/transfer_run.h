#pragma once
// One transfer of the transfer window, run off the window's thread: the
// store, the port and the waits the link talks through, the line work on a
// worker thread (the only thread that touches the port while it runs), and
// the stop. Progress, the steps of the all-tables transfer and the end are
// reported through the window's LinkObserver, from the worker thread; the
// window moves them onto its own thread.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "link/all_transfer.h"
#include "link/central_tables.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/transfer_sequence.h"
#include "link/waits.h"
#include "platform/serial_port.h"
#include "platform/system.h"
#include "shell/app_state.h"

namespace vendolar {

class IniFile;

// The port and the waits one window's transfers go through. `stopper` is
// the waits that a stop wakes (RequestStop); the link waits through
// `waits`, which is `stopper` itself unless a test plays the line by events.
struct LinkLine {
  std::shared_ptr<SerialPort> port;
  std::shared_ptr<PollWaits> stopper;
  std::shared_ptr<Waits> waits;  // null: stopper
};
using LinkLineFactory = std::function<LinkLine()>;

// Where the window's link goes and how fast its time runs.
struct ComLinkSetup {
  // The settings file (null: none): its [Ports] and [Link] are read afresh
  // by the window (ReadLinkSettings); choosing a device no number maps
  // writes its line.
  IniFile* ini = nullptr;
  std::filesystem::path deviceRoot = "/dev";  // where the machine's serial devices are listed from
  LinkConstants constants = DefaultLinkConstants();  // without a settings file
  const Clock* clock = nullptr;  // null: the real clock
  double timeScale = 1.0;        // every time-out and pause multiplied by it
  // The port and waits (null: the termios port and its poll waits). Tests
  // put in a line they can count and play by events.
  LinkLineFactory line;
};

// The program's link: the settings file for ports and handshake, the
// program's clock, real time.
ComLinkSetup ProgramLinkSetup(IniFile& ini, const Clock& clock);

// What a transfer takes from the settings file, read at one moment: the
// devices of the port numbers ([Ports]) and the handshake constants
// ([Link]). The run gets them whole; it never reads the settings file.
struct LinkSettings {
  PortMap ports;
  LinkConstants constants = DefaultLinkConstants();
};

// [Ports] and [Link] as the settings file holds them on disk now, from one
// reading of it; without a settings file no number is mapped and the
// setup's constants hold.
LinkSettings ReadLinkSettings(const ComLinkSetup& setup);

// The line as the program has it: a termios port and its poll waits.
LinkLine TermiosLine();

enum class TransferDirection { Send, Receive };

class TransferRun : private LinkObserver {
 public:
  // `window` hears progress, the steps, the refused port, the beep and the
  // end (LinkObserver::RunEnded), on the worker thread.
  TransferRun(const ComLinkSetup& setup, LinkObserver& window);
  // A run under way is stopped and waited for.
  ~TransferRun() override;
  TransferRun(const TransferRun&) = delete;
  TransferRun& operator=(const TransferRun&) = delete;

  // Before the line work, on the caller's thread: the block-sequence timer
  // armed and the store prepared (and, for a send, the images built) as
  // PrepareSend and PrepareReceive do.
  AllTransferBuild PrepareSend(AppState& state, const Texts& texts, std::string_view decimalSeparator,
                               const TransferChoices& choices, const AllTransferChoice& all);
  void PrepareReceive();
  // A build that stopped the send: the timer off again.
  void Abandon();

  // The line work on the worker thread: connect on `comPort`, whose device
  // and handshake are those of `settings`, the tables of `all` and the
  // clock table of `choices`. A stop asked before is forgotten: each run
  // starts unstopped. False when a run is under way.
  bool Start(TransferDirection direction, Project& project, int comPort, const LinkSettings& settings,
             const TransferChoices& choices, const AllTransferChoice& all);
  // Once the end was reported: the worker is gone; what is still to do of
  // the choice the run started with.
  AllTransferChoice Finish();

  // Any thread: the wait in progress wakes at once and the run ends with
  // StoppedByUser.
  void RequestStop();
  bool StopRequested() override { return line_.stopper->StopComm(); }
  bool Running() const { return worker_.joinable(); }

  CentralTableStore& Store() { return store_; }
  bool PortOpen() const { return line_.port && line_.port->IsOpen(); }
  void ClosePort() { line_.port->Close(); }
  std::string LastOpenError() const { return line_.port->LastOpenError(); }
  // What the run that ended saw: the central unit accepted the connection;
  // the port did not open.
  bool Connected() const { return connected_.load(); }
  bool PortWasRefused() const { return portRefused_.load(); }

 private:
  void Progress(int percent, ProgressLabel label) override { window_.Progress(percent, label); }
  void PortRefused() override;
  void Beep() override;
  void AllTransferStepDone(AllTransferStep step, int interfaceIndex) override {
    window_.AllTransferStepDone(step, interfaceIndex);
  }
  Waits& LinkWaits() { return line_.waits ? *line_.waits : *line_.stopper; }

  // Of the setup only the clock and the line: the run has no settings file.
  const Clock* clock_;
  LinkObserver& window_;
  LinkLine line_;
  LinkConstants constants_;  // the worker's while it runs
  CentralTableStore store_;
  std::unique_ptr<DisplayRoomLists> displayLists_;
  std::atomic<bool> connected_{false};
  std::atomic<bool> portRefused_{false};
  AllTransferChoice all_;  // the worker's while it runs
  std::thread worker_;
};

}  // namespace vendolar
