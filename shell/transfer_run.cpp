/*
 * Builds the link setup and settings a transfer window needs, and runs one transfer at a time on a
 * worker thread. The caller prepares the store with PrepareSend or PrepareReceive, then Start
 * launches the worker. The worker reports through the private LinkObserver overrides, which pass
 * each event on to the window. Finish joins the worker and hands back the remaining choice.
 */
#include "shell/transfer_run.h"

#include "link/variation_pools.h"
#include "platform/ini_file.h"

namespace vendolar {

ComLinkSetup ProgramLinkSetup(IniFile& ini, const Clock& clock) {
  ComLinkSetup setup;
  // Only the file and the clock are set; the time scale stays 1 and the line stays null, so the
  // run gets a termios line.
  setup.ini = &ini;
  setup.clock = &clock;
  return setup;
}

LinkSettings ReadLinkSettings(const ComLinkSetup& setup) {
  LinkSettings settings;
  // Without a file the port map stays default-constructed and the setup's constants are used as
  // they are.
  if (!setup.ini) {
    settings.constants = setup.constants;
    return settings;
  }
  // One reading of the file for both sections.
  setup.ini->Reload();
  settings.ports = PortMap::Read(setup.ini);
  settings.constants = ReadLinkConstants(*setup.ini);
  return settings;
}

LinkLine TermiosLine() {
  LinkLine line;
  line.port = std::make_shared<TermiosPort>();
  // waits stays null, so LinkWaits falls back to this stopper and a stop wakes the link's own
  // wait.
  line.stopper = std::make_shared<PollWaits>(*line.port);
  return line;
}

namespace {

const Clock& RealTime() {
  static const RealClock clock;
  return clock;
}

}  // namespace

TransferRun::TransferRun(const ComLinkSetup& setup, LinkObserver& window)
    : clock_(setup.clock ? setup.clock : &RealTime()),
      window_(window),
      line_(setup.line ? setup.line() : TermiosLine()),
      displayLists_(std::make_unique<DisplayRoomLists>()) {
  line_.stopper->SetTimeScale(setup.timeScale);
}

TransferRun::~TransferRun() {
  // Stopping before the join keeps the worker, which uses this object, from outliving it.
  if (worker_.joinable()) {
    RequestStop();
    worker_.join();
  }
}

AllTransferBuild TransferRun::PrepareSend(AppState& state, const Texts& texts, std::string_view decimalSeparator,
                                          const TransferChoices& choices, const AllTransferChoice& all) {
  LinkWaits().ArmSequenceTimer();
  VariationPools pools;
  return vendolar::PrepareSend(store_, state.clocks, DisplaySource{state.project, state.codes, texts}, pools,
                               decimalSeparator, *displayLists_, *clock_, choices, all);
}

void TransferRun::PrepareReceive() {
  LinkWaits().ArmSequenceTimer();
  vendolar::PrepareReceive(store_);
}

void TransferRun::Abandon() { LinkWaits().DisableSequenceTimer(); }

bool TransferRun::Start(TransferDirection direction, Project& project, int comPort, const LinkSettings& settings,
                        const TransferChoices& choices, const AllTransferChoice& all) {
  // A worker that has ended stays joinable until Finish joins it, so a Start before Finish is
  // refused.
  if (worker_.joinable()) return false;
  line_.port->SetPortMap(settings.ports);
  constants_ = settings.constants;
  // A stop asked of the run before (or of none) does not stop this one.
  line_.stopper->ClearStop();
  connected_ = false;
  portRefused_ = false;
  all_ = all;
  // project is captured by reference and must outlive the run; choices is copied; all_ is read by
  // the worker, and by Finish only after the join.
  worker_ = std::thread([this, direction, &project, comPort, choices] {
    LinkSession session{*line_.port, LinkWaits(), *this, constants_};
    const LinkResult result = direction == TransferDirection::Send
                                  ? SendOverLine(session, store_, project, comPort, choices, all_)
                                  : ReceiveOverLine(session, store_, project, comPort, choices, all_);
    // Called on the worker thread as its last act; Finish may then join without waiting on line
    // work.
    window_.RunEnded(result);
  });
  return true;
}

AllTransferChoice TransferRun::Finish() {
  if (worker_.joinable()) worker_.join();
  return all_;
}

void TransferRun::RequestStop() { line_.stopper->RequestStop(); }

void TransferRun::PortRefused() {
  // Set before the window hears of it, so PortWasRefused already holds when the window asks.
  portRefused_ = true;
  window_.PortRefused();
}

void TransferRun::Beep() {
  connected_ = true;  // the beep of an accepted connection
  window_.Beep();
}

}  // namespace vendolar
