// Feeds arbitrary bytes as the central unit's side of the link: the
// handshake, the receive of one table or of all memory tables, the send of
// one table in short or long blocks, the send of all tables with the clock
// table and the end byte, and the end byte alone. A received clock table is
// read into the clock lines and built again, as the next send would.
//
// The port and the waits are stand-ins that never sleep. The central unit
// answers from a script (the input after its header), one step each time
// the link looks for a byte: a literal byte, the echo of what the link
// wrote last, or silence (that one wait times out). The header also picks a
// wait or a write at which the user stops the transfer, the port dies or
// the block-sequence timer runs out.
//
// The tables to send are built once, from a small project, into a pristine
// store; each input works on that store and afterwards puts back only what
// it could have changed, so an input costs what it exercises and no more.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "clocks/clock_doc.h"
#include "link/all_transfer.h"
#include "link/block_transfer.h"
#include "link/central_tables.h"
#include "link/clock_image.h"
#include "link/connect.h"
#include "link/display_image.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/transfer_sequence.h"
#include "link/variation_pools.h"
#include "link/waits.h"
#include "platform/serial_port.h"
#include "platform/string_table.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/levels.h"
#include "project/new_project.h"
#include "project/system_limits.h"
#include "project/project.h"
#include "fixed_clock.h"
#include "silent_ui.h"

namespace {

using vendolar::fuzzing::FixedClock;

using vendolar::LinkResult;

// Script bytes: any byte but kEscape is sent as it is; kEscape starts a
// step of two bytes.
constexpr std::uint8_t kEscape = 0xF5;
constexpr std::uint8_t kStepEcho = 0x00;     // the byte the link wrote last
constexpr std::uint8_t kStepSilence = 0x01;  // nothing: the wait times out
// kEscape followed by any other byte sends that byte (kEscape kEscape: 0xF5).

// What happens at the chosen operation (a wait or a write) of the link.
enum class Fault : std::uint8_t { Stop, PortDead, SequenceTimer, None };

// The central unit behind a port that takes every byte at once.
class ScriptPort : public vendolar::SerialPort {
 public:
  void Reset(std::span<const std::uint8_t> script, bool carrier) {
    script_ = script;
    pos_ = 0;
    pending_.reset();
    lastWritten_ = 0;
    open_ = false;
    dead_ = false;
    carrier_ = carrier;
  }

  // The next step of the script when no byte waits: true when a byte now
  // waits, false for silence (one step) or the end of the script.
  bool Fill() {
    if (dead_ || !open_) return false;
    if (pending_) return true;
    if (pos_ >= script_.size()) return false;
    std::uint8_t b = script_[pos_++];
    if (b == kEscape) {
      if (pos_ >= script_.size()) return false;
      const std::uint8_t step = script_[pos_++];
      if (step == kStepSilence) return false;
      b = step == kStepEcho ? lastWritten_ : step;
    }
    pending_ = b;
    return true;
  }
  void Kill() { dead_ = true; }
  bool Dead() const { return dead_; }

  void SetPortNumber(int) override {}
  int PortNumber() const override { return 1; }
  bool SetSettings(std::string_view) override { return !dead_; }
  bool Open() override {
    if (dead_) return false;
    open_ = true;
    return true;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_ && !dead_; }
  bool Output(std::string_view bytes) override;
  std::optional<std::uint8_t> Input() override {
    if (!Fill()) return std::nullopt;
    const std::uint8_t b = *pending_;
    pending_.reset();
    return b;
  }
  int InBufferCount() const override { return IsOpen() ? (pending_ ? 1 : 0) : -1; }
  int OutBufferCount() const override { return IsOpen() ? 0 : -1; }
  void ClearInput() override { pending_.reset(); }
  void ClearOutput() override {}
  bool CarrierDetect() const override { return IsOpen() && carrier_; }
  vendolar::PortWake WaitInput(std::chrono::milliseconds, int) override {
    return Fill() ? vendolar::PortWake::Input : vendolar::PortWake::Timeout;
  }
  bool Drain(std::chrono::nanoseconds) override { return true; }

  // Counts the link's waits and writes; at the chosen one the fault
  // happens.
  struct Trigger {
    unsigned at = 0;  // 0: never
    Fault fault = Fault::None;
    unsigned count = 0;
    bool stopped = false;
    bool sequenceElapsed = false;
  } trigger;
  // Counts one operation; true when the fault happens now.
  bool Tick() { return trigger.at != 0 && ++trigger.count == trigger.at; }

 private:
  std::span<const std::uint8_t> script_;
  std::size_t pos_ = 0;
  std::optional<std::uint8_t> pending_;
  std::uint8_t lastWritten_ = 0;
  bool open_ = false;
  bool dead_ = false;
  bool carrier_ = false;
};

bool ScriptPort::Output(std::string_view bytes) {
  if (Tick() && trigger.fault == Fault::PortDead) dead_ = true;
  if (dead_ || !open_) return false;
  if (!bytes.empty()) lastWritten_ = static_cast<std::uint8_t>(bytes.back());
  return true;
}

// Waits that return at once, as the script and the trigger say.
class ScriptWaits : public vendolar::Waits {
 public:
  explicit ScriptWaits(ScriptPort& port) : port_(port) {}

  LinkResult Wait(int) override { return Common().value_or(LinkResult::Ok); }
  LinkResult WaitTillReceive(int) override {
    if (auto r = Common()) return *r;
    return port_.Fill() ? LinkResult::Ok : LinkResult::NoAnswer;
  }
  LinkResult WaitTillCD(int) override {
    if (auto r = Common()) return *r;
    return port_.CarrierDetect() ? LinkResult::Ok : LinkResult::NoCarrier;
  }
  LinkResult WaitTillSend() override {
    if (auto r = Common()) return *r;
    if (armed_ && port_.trigger.sequenceElapsed) return LinkResult::TooLong;
    return LinkResult::Ok;
  }
  void ArmSequenceTimer() override {
    armed_ = true;
    port_.trigger.sequenceElapsed = false;
  }
  void DisableSequenceTimer() override { armed_ = false; }
  void BytePause() override {}
  void HeaderPause(int) override {}

  void Reset() { armed_ = false; }

 private:
  // A stop or a dead port, which every wait from then on reports.
  std::optional<LinkResult> Common() {
    ScriptPort::Trigger& t = port_.trigger;
    if (port_.Tick()) {
      if (t.fault == Fault::Stop) t.stopped = true;
      if (t.fault == Fault::PortDead) port_.Kill();
      if (t.fault == Fault::SequenceTimer) t.sequenceElapsed = true;
    }
    if (t.stopped) return LinkResult::StoppedByUser;
    if (!port_.IsOpen()) return LinkResult::CommunicationProblem;
    return std::nullopt;
  }

  ScriptPort& port_;
  bool armed_ = false;
};

// Progress outside 0..100 is a fault of the link.
class CheckingObserver : public vendolar::LinkObserver {
 public:
  void Progress(int percent, vendolar::ProgressLabel) override {
    if (percent < 0 || percent > 100) std::abort();
  }
};

// Everything an input starts from, built once.
struct State {
  vendolar::fuzzing::SilentUi ui;
  vendolar::Project project;
  vendolar::Project pristineProject;
  vendolar::CodeTables codes;
  vendolar::ClockDoc doc;
  vendolar::ClockDoc pristineDoc;
  vendolar::CentralTableStore store;
  vendolar::CentralTableStore pristine;
  vendolar::LinkConstants constants = vendolar::DefaultLinkConstants();
};

// Two touch screens, rooms, a few outputs and moods, and clock lines: every
// table and the display image have bytes to send.
void BuildProject(State& s) {
  using namespace vendolar;
  Project& p = s.project;
  const Texts texts(BuiltInStringTable(), p.SystemSettings.LanguageOffset, s.ui);
  SetLanguageTables(s.codes, texts);
  p.EmptyName.Assign("");
  InitLevelTable(p);
  NewProject(p, ProjectSettings{"Vendolar", 0, 19200}, texts);
  SetSystemLimits(p, s.codes, texts, 0);
  p.SystemSettings.Baudrate = 19200;
  p.SystemSettings.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
  for (int r = 1; r <= 3; ++r) p.Rooms[static_cast<std::size_t>(r)].Name.Assign("Room " + std::to_string(r));
  AddModule(p, texts, kKindTouchPanel, 3, "Panel 3", 0, true);
  AddModule(p, texts, kKindTouchPanel, 7, "Panel 7", 0, true);
  AddModule(p, texts, kKindRelayModule, 1, "Relays", 0, true);
  AddModule(p, texts, kKindDimmerModule, 2, "Dimmers", 0, true);
  for (std::size_t m = 1; m <= 2; ++m)
    for (std::size_t c = 0; c < 6; ++c) {
      ChannelRec& ch = p.OutputModules[m].Channels[c];
      ch.Name.Assign("Output " + std::to_string(m * 10 + c));
      ch.Room = static_cast<std::uint8_t>(1 + c % 3);
      ch.Kind = static_cast<std::uint8_t>(c % 3 == 0 ? 7 : 2);
    }
  for (std::size_t i = 0; i < 4; ++i) {
    p.LocalMoods[i].Name.Assign("Mood " + std::to_string(i));
    p.LocalMoods[i].Room = static_cast<std::uint8_t>(1 + i % 3);
    p.LocalMoods[i].OutputKind = 7;
  }
  for (std::size_t i = 0; i < 30; ++i) {
    ClockLine& l = s.doc.ClockLines[i];
    l.Hour = static_cast<std::uint8_t>(i % 24);
    l.Minute = static_cast<std::uint8_t>((i * 15) % 60);
    l.Day = static_cast<std::uint8_t>(1 + i % 28);
    l.Month = 12;
    l.Year = 26;
    l.Table = static_cast<std::uint8_t>(i % 5);
    l.RepeatUnit = static_cast<std::uint8_t>(i % 8);
    l.RepeatCount = static_cast<std::uint8_t>(1 + i % 3);
    l.FunctionType = 1;
    l.FunctionNumber = static_cast<std::uint8_t>(1 + i % 12);
    l.Level = 100;
  }

  VariationPools pools;
  DisplayRoomLists lists;
  const DisplaySource src{p, s.codes, texts};
  TransferChoices choices;
  choices.clocks = true;
  const AllTransferChoice all{true, true, {3, 7}};
  PrepareSend(s.store, s.doc, src, pools, ".", lists, FixedClock(std::chrono::seconds{42}), choices, all);
  s.pristine = s.store;
  s.pristineProject = p;
  s.pristineDoc = s.doc;
}

State& TheState() {
  static State* state = [] {
    auto* s = new State;
    BuildProject(*s);
    return s;
  }();
  return *state;
}

// Puts back what an input with a script of `scriptSize` bytes could have
// changed: the counts, the received bytes it could have reached, the clock
// table it may have rebuilt, the project's modem texts and limits.
void Restore(State& s, std::size_t scriptSize, bool clockRebuilt) {
  using namespace vendolar;
  CentralTableStore& w = s.store;
  const CentralTableStore& p = s.pristine;
  const std::size_t reach = std::min(scriptSize + kShortBlockMax + 1, kTableAreaSize);
  for (std::size_t t = 0; t < w.CentralTables.size(); ++t) {
    CentralTable& table = w.CentralTables[t];
    const CentralTable& clean = p.CentralTables[t];
    table.SendCount = clean.SendCount;
    table.RawCount = clean.RawCount;
    table.RecvCount = clean.RecvCount;
    std::fill_n(table.RecvBytes.begin(), reach, std::uint8_t{0});
  }
  if (clockRebuilt) {
    CentralTable& clock = w.CentralTables[kClockTableNumber];
    const CentralTable& clean = p.CentralTables[kClockTableNumber];
    clock.RawBytes = clean.RawBytes;
    clock.SendBytes = clean.SendBytes;
    s.doc = s.pristineDoc;
  }
  w.DisplayImage.SendCount = p.DisplayImage.SendCount;
  w.CentralTableCount = p.CentralTableCount;
  w.TotalSendBytes = p.TotalSendBytes;
  w.SentBytes = p.SentBytes;
  s.project.ModemSettings = s.pristineProject.ModemSettings;
  s.project.SystemType = s.pristineProject.SystemType;
  s.project.MaxClockLines = s.pristineProject.MaxClockLines;
}

// Header of an input (the script follows it).
struct Header {
  std::uint8_t mode;     // bits 0-2: what runs; 3: connect first; 4: modem;
                         // 5: a call-back text; 6: carrier; 7: time set
  std::uint8_t table;    // table, touch screen or table count
  std::uint8_t choice;   // bit 0: tables; 1: displays; 2-3: touch screens;
                         // 4: clock table; 5-7: system type
  std::uint16_t count;   // send count of the tables sent; 0xFFFF: as built
  std::uint16_t fault;   // bits 0-13: the operation; 14-15: the fault
};
constexpr std::size_t kHeaderBytes = 7;

enum What : std::uint8_t {
  kReceiveOne, kSendOne, kSendImage, kSendAll, kReceiveAll, kEndByteAlone, kSendClocks, kReceiveOneAgain
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vendolar;
  if (size < kHeaderBytes) return 0;
  State& s = TheState();
  const Header h{data[0], data[1], data[2], static_cast<std::uint16_t>(data[3] | (data[4] << 8)),
                 static_cast<std::uint16_t>(data[5] | (data[6] << 8))};
  const std::span<const std::uint8_t> script(data + kHeaderBytes, size - kHeaderBytes);

  ScriptPort port;
  port.Reset(script, (h.mode & 0x40) != 0);
  port.trigger.at = h.fault & 0x3FFF;
  port.trigger.fault = static_cast<Fault>(h.fault >> 14);
  ScriptWaits waits(port);
  CheckingObserver observer;
  LinkSession link{port, waits, observer, s.constants};

  Project& project = s.project;
  CentralTableStore& store = s.store;
  project.SystemType = static_cast<std::uint8_t>((h.choice >> 5) % 5);
  project.ModemSettings.CallBack.Assign((h.mode & 0x20) ? "1" : "");
  const bool connect = (h.mode & 0x08) != 0;
  const bool modem = (h.mode & 0x10) != 0;
  TransferChoices choices;
  choices.clocks = (h.choice & 0x10) != 0;
  choices.useModem = modem;
  AllTransferChoice all;
  all.centralTables = (h.choice & 0x01) != 0;
  all.displays = (h.choice & 0x02) != 0;
  const int screens[3] = {3, 7, h.table & 0x7F};
  for (int i = 0; i < ((h.choice >> 2) & 3); ++i) all.touchScreens.push_back(screens[i]);
  if (h.count != 0xFFFF) {
    const auto count = static_cast<std::int16_t>(std::min<int>(h.count, kDisplayImageSize));
    for (CentralTable& t : store.CentralTables) t.SendCount = std::min<std::int16_t>(count, kTableAreaSize - 1);
    store.DisplayImage.SendCount = count;
  }

  bool clockRebuilt = false;
  LinkResult r = LinkResult::Ok;
  const What what = static_cast<What>(h.mode & 0x07);
  if (connect && what != kSendAll && what != kReceiveAll) r = ConnectCentral(link, project, 1, modem);
  else port.Open();
  if (r == LinkResult::Ok) {
    switch (what) {
      case kReceiveOne:
      case kReceiveOneAgain: {
        store.CentralTableCount = static_cast<std::int16_t>(h.table % 23);
        const int table = h.table % 22;
        r = ReceiveTable(link, store, table, store.CentralTables[static_cast<std::size_t>(table)]);
        if (table == kClockTableNumber) {
          // Whatever arrived, complete or not.
          project.MaxClockLines = project.SystemType == 3 ? 50 : 100;
          clockRebuilt = true;
          ParseClockImage(store, table, s.doc, project);
          BuildClockImage(store, table, s.doc, project, FixedClock(std::chrono::seconds{42}), (h.mode & 0x80) != 0);
        }
        break;
      }
      case kSendOne: {
        const int table = h.table % 22;
        r = SendTable(link, store, table, store.CentralTables[static_cast<std::size_t>(table)]);
        break;
      }
      case kSendImage:
        r = SendTable(link, store, h.table & 0x7F, store.DisplayImage, BlockMode::Long);
        break;
      case kSendAll:
        if (connect) {
          r = SendOverLine(link, store, project, 1, choices, all);
        } else {
          // The same steps after the connection.
          CentralTable& clock = store.CentralTables[kClockTableNumber];
          r = SendAllTransfer(link, store, all, choices.clocks ? clock.SendCount : 0);
          if (r == LinkResult::Ok && choices.clocks) r = SendTable(link, store, kClockTableNumber, clock);
          if (r == LinkResult::Ok) r = SendEndByte(link);
        }
        break;
      case kReceiveAll:
        if (connect) {
          r = ReceiveOverLine(link, store, project, 1, choices, all);
        } else {
          r = ReceiveAllTables(link, store, all);
          if (r == LinkResult::Ok && choices.clocks) {
            store.CentralTableCount = 0;
            r = ReceiveTable(link, store, kClockTableNumber, store.CentralTables[kClockTableNumber]);
          }
        }
        if (r == LinkResult::Ok && choices.clocks) {
          clockRebuilt = true;
          FinishReceive(store, s.doc, project, choices);
        }
        break;
      case kEndByteAlone:
        r = SendEndByte(link);
        break;
      case kSendClocks:
        r = SendTable(link, store, kClockTableNumber, store.CentralTables[kClockTableNumber]);
        break;
    }
  }
  Restore(s, script.size(), clockRebuilt);
  return 0;
}
