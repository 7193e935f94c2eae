// The link against the simulated central unit over a pseudo-terminal: a
// clock-table send paced at 19,200 baud and the same unpaced, each beside a
// minimal sender on the same connection; the CPU and wake-ups a silent
// connection attempt costs against a whole-sleep ideal. On the modelled UART
// (virtual time, tests/support/uart_double.h): the clock send and the
// all-tables send of the largest project (every memory table, the display
// image to two touch screens, the clock table) against a reference sender
// written apart from the link, at two rates and two adapter latencies.
// Each figure is a ratio of two sends measured in the same run. The modelled
// adapter sends each write up to 1 ms late, so a gap is measured on the
// line, not at write(). Senders that move different bytes stop the run with
// an error, and so does a documented pause on the modelled line that is
// shorter than documented (left out, cut, or timed from write()); the data
// bytes of a long block only must not overlap. The program's exit status
// tells whether any benchmark stopped with an error.
// The clock table is a real one: 100 used lines built into table 18 with
// the PC's time. Building it is measured on its own as well.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "link/all_transfer.h"
#include "link/block_transfer.h"
#include "link/central_builders.h"
#include "link/central_tables.h"
#include "link/display_image.h"
#include "link/clock_image.h"
#include "link/connect.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/transfer_sequence.h"
#include "link/waits.h"
#include "platform/ini_file.h"
#include "platform/string_table.h"
#include "platform/texts.h"
#include "platform/serial_port.h"
#include "platform/system.h"
#include "project/levels.h"
#include "project/loader.h"
#include "shell/app_state.h"
#include "project/project.h"
#include "sim/central_sim.h"
#include "support/fake_ui.h"
#include "support/nbt_writer.h"
#include "support/uart_double.h"
#include "largest_project.h"
#include "support/temp_dir.h"

namespace {

using namespace vendolar;
using Steady = std::chrono::steady_clock;

// ---------------------------------------------------------------------------
// A reference sender, written from the wire format on its own: it shares no
// code with the link (framing, block limits, pauses are its own), so a
// figure against it says something about the link.
//
// What it sends: each table as its command byte (echoed), 20 ms, then
// numbered blocks each closed by its checksum and acknowledged. Memory tables
// go in short blocks: header (block And 15) × 16 + n, n <= 15 data bytes,
// checksum (header + data) And 255, blocks counted from 0. Display images go
// in long blocks: block number (1..255, then 1 again), count n <= 255, the
// data, checksum (number + n + data) And 255; 1900 ms after the echo, 1 ms
// after the number and after the count, a gap after each data byte, 100 ms
// after each accepted block, 2500 ms after the image. A table whose last block
// is full gets an empty block after it. Between images: 2000 ms after each,
// 3000 ms more before the next, 1500 ms after the last. The end byte 0x60 is
// echoed.
//
// How it sends: one write for each run of back-to-back bytes, one drain
// before each answer wait, each 1 ms pause of a long block and the close, no
// other: an adapter puts a byte on the line some time after the write, so
// only a drain tells when its stop bit has passed. The gap after a long
// block's data byte is timed from the bytes' time, without a drain. It notes
// each documented pause after the byte it follows.
namespace reference {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr std::uint8_t kAccepted = 0xC0;
constexpr std::uint8_t kEnd = 0x60;
constexpr std::size_t kShortData = 15;
constexpr std::size_t kLongData = 255;
// The gap a touch screen's receiver gets after each data byte of a long
// block, beyond the byte's own time (the program promises at least this).
constexpr nanoseconds kLongDataGap = microseconds(50);
// The protocol's limits for the echo, a block's acknowledgement and the end
// byte's echo (they play no part while every answer comes).
constexpr milliseconds kEchoLimit(480);
constexpr milliseconds kAckLimit(3800);
constexpr milliseconds kEndLimit(2800);

std::uint8_t ShortCommand(int table) { return static_cast<std::uint8_t>(0xA0 | table); }
std::uint8_t LongCommand(int interface) { return static_cast<std::uint8_t>(0x40 | interface); }

// A short block as it goes on the wire.
Bytes ShortFrame(unsigned block, const std::uint8_t* data, std::size_t n) {
  Bytes frame{static_cast<std::uint8_t>((block & 15u) << 4 | n)};
  frame.insert(frame.end(), data, data + n);
  unsigned sum = 0;
  for (const std::uint8_t b : frame) sum += b;
  frame.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  return frame;
}

// A memory table: its number and bytes.
struct Table {
  int number;
  Bytes data;
};

class Sender {
 public:
  explicit Sender(testing::UartDouble& line) : line_(line) {}

  // The memory tables, the image to each touch screen, the clock table, the
  // end byte, the close. False when an answer was not the one expected.
  bool Run(const std::vector<Table>& tables, const Bytes& image, const std::vector<int>& screens,
           const Table& clock) {
    pauses.clear();
    for (const Table& t : tables)
      if (!ShortTable(t)) return false;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      if (i > 0) Pause(milliseconds(3000));
      if (!Image(screens[i], image)) return false;
      Pause(milliseconds(2000));
    }
    if (!screens.empty()) Pause(milliseconds(1500));
    if (!ShortTable(clock)) return false;
    Write({kEnd});
    const bool ended = Answer(kEndLimit) == kEnd;
    line_.Drain();
    line_.Close();
    return ended;
  }

  // The documented pause after each byte written (zero: none).
  std::vector<nanoseconds> pauses;

 private:
  void Write(const Bytes& bytes) {
    line_.Output(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    lineFree_ = std::max(line_.Now(), lineFree_) + static_cast<long>(bytes.size()) * line_.ByteTime();
    pauses.insert(pauses.end(), bytes.size(), nanoseconds::zero());
  }
  // One drain, then a sleep until a byte is there.
  std::optional<std::uint8_t> Answer(milliseconds limit) {
    line_.Drain();
    const WaitTime::TimePoint deadline = line_.Now() + limit;
    while (line_.InBufferCount() == 0 && line_.Now() < deadline)
      line_.WaitInput(std::chrono::ceil<milliseconds>(deadline - line_.Now()), -1);
    return line_.InBufferCount() > 0 ? line_.Input() : std::nullopt;
  }
  // A documented pause, after the bytes' answer or after their drain.
  void Pause(nanoseconds d) {
    line_.SleepUntil(line_.Now() + d, -1);
    if (!pauses.empty()) pauses.back() += d;
  }
  void PauseOnLine(nanoseconds d) {
    line_.Drain();
    Pause(d);
  }
  // The gap after a long block's data byte: from the byte's stop bit as
  // the bytes' time tells it.
  void DataGap() { line_.SleepUntil(std::max(line_.Now(), lineFree_ + kLongDataGap), -1); }

  bool Command(std::uint8_t command) {
    Write({command});
    if (Answer(kEchoLimit) != command) return false;
    Pause(milliseconds(20));
    return true;
  }

  bool ShortTable(const Table& t) {
    if (!Command(ShortCommand(t.number))) return false;
    std::size_t position = 0;
    std::size_t n = 0;
    unsigned block = 0;
    do {
      n = std::min(kShortData, t.data.size() - position);
      Write(ShortFrame(block++, t.data.data() + position, n));
      if (Answer(kAckLimit) != kAccepted) return false;
      position += n;
    } while (position < t.data.size());
    if (n == kShortData) {
      Write(ShortFrame(block, nullptr, 0));
      if (Answer(kAckLimit) != kAccepted) return false;
    }
    return true;
  }

  // One long block; `closing`: the empty block after a full one, whose
  // checksum has its pause too and whose acceptance none.
  bool LongBlock(unsigned block, const std::uint8_t* data, std::size_t n, bool closing) {
    unsigned sum = block + static_cast<unsigned>(n);
    Write({static_cast<std::uint8_t>(block)});
    PauseOnLine(milliseconds(1));
    Write({static_cast<std::uint8_t>(n)});
    PauseOnLine(milliseconds(1));
    for (std::size_t i = 0; i < n; ++i) {
      sum += data[i];
      Write({data[i]});
      DataGap();
    }
    Write({static_cast<std::uint8_t>(sum & 0xFF)});
    if (closing) PauseOnLine(milliseconds(1));
    if (Answer(kAckLimit) != kAccepted) return false;
    if (!closing) Pause(milliseconds(100));
    return true;
  }

  bool Image(int screen, const Bytes& image) {
    if (!Command(LongCommand(screen))) return false;
    Pause(milliseconds(1900));
    std::size_t position = 0;
    std::size_t n = 0;
    unsigned block = 1;
    do {
      n = std::min(kLongData, image.size() - position);
      if (!LongBlock(block, image.data() + position, n, false)) return false;
      block = block == 255 ? 1 : block + 1;
      position += n;
    } while (position < image.size());
    if (n == kLongData && !LongBlock(block, nullptr, 0, true)) return false;
    Pause(milliseconds(2500));
    line_.ClearInput();
    return true;
  }

  testing::UartDouble& line_;
  WaitTime::TimePoint lineFree_{};
};

}  // namespace reference

// 100 used lines of every clock table and repeat unit, dated years back
// (a line repeating every minute since 1990 among them), with dimmer and
// other levels.
ClockDoc HundredLines() {
  ClockDoc doc;
  for (int i = 0; i < 100; ++i) {
    ClockLine& l = doc.ClockLines[static_cast<std::size_t>(i)];
    l.Minute = static_cast<std::uint8_t>(i * 7 % 60);
    l.Hour = static_cast<std::uint8_t>(i % 24);
    l.Day = static_cast<std::uint8_t>(i % 28 + 1);
    l.Month = static_cast<std::uint8_t>(i % 12 + 1);
    l.Year = static_cast<std::uint8_t>(90 + i % 10);
    l.Table = static_cast<std::uint8_t>(i % 5);
    l.RepeatUnit = static_cast<std::uint8_t>(i % 7 + 1);
    l.RepeatCount = static_cast<std::uint8_t>(i % 5 + 1);
    l.FunctionType = static_cast<std::uint8_t>(i % 3 == 0 ? 2 : 1);
    l.FunctionNumber = static_cast<std::uint8_t>(i + 1);
    l.Level = static_cast<std::uint8_t>(i % 3 == 0 ? 127 : 255);
  }
  return doc;
}

// A project of the largest clock table, with its level table.
std::unique_ptr<Project> ClockProject() {
  auto p = std::make_unique<Project>();
  p->MaxClockLines = 100;
  InitLevelTable(*p);
  return p;
}

// The port of the pseudo-terminal runs, counting the writes handed to it.
class CountingPort : public TermiosPort {
 public:
  using TermiosPort::TermiosPort;
  bool Output(std::string_view bytes) override {
    ++writes;
    return TermiosPort::Output(bytes);
  }
  int writes = 0;
};

struct Rig {
  explicit Rig(int baud, bool silent = false) {
    ini = std::make_unique<IniFile>(dir / "Galdrin.ini");
    sim::Knobs k;
    k.idConstantA = std::string(constants.A());
    k.idConstantB = std::string(constants.B());
    k.handshakeMask = constants.HandshakeMask;
    k.baud = baud;
    k.silent = silent;
    central = std::make_unique<sim::CentralSim>(k);
    central->Start();
    ini->WriteString("Ports", "COM1", central->Path());
    port = std::make_unique<CountingPort>(PortMap::Read(ini.get()));
    waits = std::make_unique<PollWaits>(*port, &observer);
    project = ClockProject();
    project->SystemSettings.Baudrate = 19200;
    session = std::make_unique<LinkSession>(LinkSession{*port, *waits, observer, constants});
    AllocCentralTables(store, kLastTableNumber);
    doc = std::make_unique<ClockDoc>(HundredLines());
    BuildClockImage(store, kClockTableNumber, *doc, *project, clock, true);
    TrimTables(store, kClockTableNumber, kClockTableNumber);
  }
  ~Rig() {
    port->Close();
    central->Stop();
  }

  vendolar::testing::TempDir dir;
  std::unique_ptr<IniFile> ini;
  LinkConstants constants = DefaultLinkConstants();
  LinkObserver observer;
  std::unique_ptr<sim::CentralSim> central;
  std::unique_ptr<CountingPort> port;
  std::unique_ptr<PollWaits> waits;
  std::unique_ptr<Project> project;
  std::unique_ptr<LinkSession> session;
  std::unique_ptr<ClockDoc> doc;
  RealClock clock;
  CentralTableStore store;
};

// A minimal sender of one memory table on the pseudo-terminal, framed on its
// own: the command and its echo, 20 ms, each block in one write and one
// poll for its acknowledgement, the empty block after a full one. No drain:
// a pseudo-terminal has no line to empty.
bool MinimalTableSend(SerialPort& port, int table, const std::uint8_t* data, std::size_t size) {
  auto write = [&](const std::vector<std::uint8_t>& bytes) {
    return port.Output(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
  auto answer = [&](std::uint8_t expected) {
    const auto deadline = Steady::now() + std::chrono::milliseconds(3800);
    while (port.InBufferCount() == 0 && Steady::now() < deadline)
      port.WaitInput(std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()), -1);
    return port.InBufferCount() > 0 && port.Input() == expected;
  };
  const std::uint8_t command = reference::ShortCommand(table);
  if (!write({command}) || !answer(command)) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::size_t position = 0;
  std::size_t n = 0;
  unsigned block = 0;
  do {
    n = std::min(reference::kShortData, size - position);
    if (!write(reference::ShortFrame(block++, data + position, n)) || !answer(reference::kAccepted)) return false;
    position += n;
  } while (position < size);
  return n < reference::kShortData ||
         (write(reference::ShortFrame(block, nullptr, 0)) && answer(reference::kAccepted));
}

// The CPU and the sleeps (voluntary context switches) of the calling thread.
struct ThreadUse {
  double cpu = 0;
  long wakeUps = 0;
  static ThreadUse Now() {
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    timespec cpu{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return {static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9, u.ru_nvcsw};
  }
};

// What the simulated central unit saw of a send: every byte, each way.
std::vector<std::pair<bool, std::uint8_t>> Seen(const sim::CentralSim& central) {
  std::vector<std::pair<bool, std::uint8_t>> seen;
  for (const sim::TraceByte& b : central.Trace()) seen.emplace_back(b.fromPc, b.byte);
  return seen;
}

// The clock table sent by the link and by the minimal sender, one after the
// other on the same connection to the simulated central unit, paced at the
// baud rate or not: their times, their ratio, their writes, the CPU of the
// sending thread. Both must move the same bytes each way. Drains and gaps
// are not looked at here (real time on a pseudo-terminal has no line; the
// modelled line counts and checks them).
void ClockTableSend(benchmark::State& state, int baud) {
  Rig rig(baud);
  if (ConnectCentral(*rig.session, *rig.project, 1, false) != LinkResult::Ok) {
    state.SkipWithError("no connection");
    return;
  }
  const CentralTable& table = rig.store.CentralTables[kClockTableNumber];
  double linkSeconds = 0;
  double minimalSeconds = 0;
  double linkCpu = 0;
  double minimalCpu = 0;
  int linkWrites = 0;
  int minimalWrites = 0;
  double wireBytes = 0;
  int sends = 0;
  for (auto _ : state) {
    rig.central->ClearTrace();
    int w0 = rig.port->writes;
    ThreadUse u0 = ThreadUse::Now();
    auto t0 = Steady::now();
    if (SendTable(*rig.session, rig.store, kClockTableNumber, table) != LinkResult::Ok) {
      state.SkipWithError("the link's send failed");
      return;
    }
    linkSeconds += std::chrono::duration<double>(Steady::now() - t0).count();
    linkCpu += ThreadUse::Now().cpu - u0.cpu;
    linkWrites += rig.port->writes - w0;
    const auto linkSeen = Seen(*rig.central);
    wireBytes = static_cast<double>(linkSeen.size());

    rig.central->ClearTrace();
    w0 = rig.port->writes;
    u0 = ThreadUse::Now();
    t0 = Steady::now();
    if (!MinimalTableSend(*rig.port, kClockTableNumber, table.SendBytes.data(),
                          static_cast<std::size_t>(table.SendCount))) {
      state.SkipWithError("the minimal send failed");
      return;
    }
    minimalSeconds += std::chrono::duration<double>(Steady::now() - t0).count();
    minimalCpu += ThreadUse::Now().cpu - u0.cpu;
    minimalWrites += rig.port->writes - w0;
    if (Seen(*rig.central) != linkSeen) {
      state.SkipWithError("the link and the minimal sender moved different bytes");
      return;
    }
    ++sends;
  }
  if (sends == 0) return;
  state.counters["table_bytes"] = table.SendCount;
  state.counters["wire_bytes"] = wireBytes;
  if (baud > 0) state.counters["wire_s"] = wireBytes * 10.0 / baud;
  state.counters["link_s"] = linkSeconds / sends;
  state.counters["ideal_s"] = minimalSeconds / sends;
  state.counters["ratio"] = linkSeconds / minimalSeconds;
  state.counters["link_cpu_ms"] = linkCpu * 1000.0 / sends;
  state.counters["ideal_cpu_ms"] = minimalCpu * 1000.0 / sends;
  state.counters["link_writes"] = static_cast<double>(linkWrites) / sends;
  state.counters["ideal_writes"] = static_cast<double>(minimalWrites) / sends;
}

void BM_ClockTableSendPaced19200(benchmark::State& state) { ClockTableSend(state, 19200); }
void BM_ClockTableSendUnpaced(benchmark::State& state) { ClockTableSend(state, 0); }

// The waits of a run, recorded for the whole-sleep ideal.
class RecordedWaits : public Waits {
 public:
  explicit RecordedWaits(Waits& inner) : inner_(inner) {}
  LinkResult Wait(int ms) override { return Log(ms, inner_.Wait(ms)); }
  LinkResult WaitTillReceive(int ms) override { return Log(ms, inner_.WaitTillReceive(ms)); }
  LinkResult WaitTillCD(int ms) override { return Log(ms, inner_.WaitTillCD(ms)); }
  LinkResult WaitTillSend() override { return Log(0, inner_.WaitTillSend()); }
  void ArmSequenceTimer() override { inner_.ArmSequenceTimer(); }
  void DisableSequenceTimer() override { inner_.DisableSequenceTimer(); }
  void BytePause() override { inner_.BytePause(); }
  void HeaderPause(int ms) override { inner_.HeaderPause(ms); }
  std::vector<int> waitsMs;

 private:
  LinkResult Log(int ms, LinkResult r) {
    waitsMs.push_back(ms);
    return r;
  }
  Waits& inner_;
};

// The whole-sleep ideal of the waits: each pause and each wait for a byte
// one sleep of its whole time (on the port and a stop descriptor), nothing
// looked at in between, no drain.
class IdealWaits : public Waits {
 public:
  IdealWaits(SerialPort& port, double scale) : port_(port), scale_(scale), fd_(::eventfd(0, EFD_CLOEXEC)) {}
  ~IdealWaits() override { ::close(fd_); }
  LinkResult Wait(int ms) override {
    const auto ns = static_cast<std::int64_t>(ms * scale_ * 1e6);
    const timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{fd_, POLLIN, 0};
    ::ppoll(&p, 1, &ts, nullptr);
    return LinkResult::Ok;
  }
  LinkResult WaitTillReceive(int ms) override {
    port_.WaitInput(std::chrono::milliseconds(static_cast<int>(ms * scale_)), fd_);
    return port_.InBufferCount() > 0 ? LinkResult::Ok : LinkResult::NoAnswer;
  }
  LinkResult WaitTillCD(int ms) override { return Wait(ms), LinkResult::NoCarrier; }
  LinkResult WaitTillSend() override { return LinkResult::Ok; }
  void ArmSequenceTimer() override {}
  void DisableSequenceTimer() override {}
  void BytePause() override {}
  void HeaderPause(int) override {}

 private:
  SerialPort& port_;
  double scale_;
  int fd_;
};

// A connection attempt to a central unit that never answers (three tries
// until "No answer", the protocol's times at 1/4) on the pseudo-terminal,
// with the link's waits and with the whole-sleep ideal. CPU and wake-ups
// (voluntary context switches) are the calling thread's own.
void BM_SilentConnection(benchmark::State& state) {
  constexpr double kScale = 0.25;
  Rig rig(0, true);
  rig.waits->SetTimeScale(kScale);
  IdealWaits ideal(*rig.port, kScale);
  LinkSession idealSession{*rig.port, ideal, rig.observer, rig.constants};
  for (auto _ : state) {
    const ThreadUse l0 = ThreadUse::Now();
    const LinkResult r = ConnectCentral(*rig.session, *rig.project, 1, false);
    const ThreadUse l1 = ThreadUse::Now();
    rig.port->Close();
    const ThreadUse i0 = ThreadUse::Now();
    const LinkResult ri = ConnectCentral(idealSession, *rig.project, 1, false);
    const ThreadUse i1 = ThreadUse::Now();
    rig.port->Close();
    state.counters["result"] = static_cast<double>(r);
    state.counters["ideal_result"] = static_cast<double>(ri);
    state.counters["link_wakeups"] = static_cast<double>(l1.wakeUps - l0.wakeUps);
    state.counters["ideal_wakeups"] = static_cast<double>(i1.wakeUps - i0.wakeUps);
    state.counters["link_cpu_ms"] = (l1.cpu - l0.cpu) * 1000.0;
    state.counters["ideal_cpu_ms"] = (i1.cpu - i0.cpu) * 1000.0;
  }
}

// The same on the modelled line, in virtual time: how many times the link
// sleeps against one sleep per wait.
void BM_SilentConnectionModelled(benchmark::State& state) {
  for (auto _ : state) {
    testing::UartDouble line(std::chrono::milliseconds(16));
    const LinkConstants constants = DefaultLinkConstants();
    testing::UartCentral central(line, {std::string(constants.B()), 0x88, 0x5A, {}, true});
    PollWaits waits(line, nullptr, &line);
    RecordedWaits recorded(waits);
    LinkObserver observer;
    LinkSession session{line, recorded, observer, constants};
    const std::unique_ptr<Project> project = ClockProject();
    project->SystemSettings.Baudrate = 19200;
    const LinkResult r = ConnectCentral(session, *project, 1, false);
    state.counters["result"] = static_cast<double>(r);
    state.counters["waits"] = static_cast<double>(recorded.waitsMs.size());
    state.counters["link_sleeps"] = line.Sleeps();
    state.counters["virtual_s"] = std::chrono::duration<double>(line.Now() - line.Epoch()).count();
  }
}

// ---------------------------------------------------------------------------
// The modelled UART: the link against the reference sender on the same line.

using bench::Largest;

// What one run on the modelled line cost, and what went on the line.
struct LineRun {
  double seconds = 0;
  int drains = 0;
  int writes = 0;
  std::vector<std::uint8_t> bytes;
  std::vector<std::chrono::nanoseconds> gaps;  // before each byte but the first
  std::vector<std::chrono::nanoseconds> pauses;  // the reference's: documented after each byte
};

// The modelled adapter's transmit delay: each write reaches the line up to
// this long after it was handed over, drawn the same way on every run.
constexpr std::chrono::nanoseconds kTransmitDelay = std::chrono::milliseconds(1);

// A connected line: the model, its central unit, the link's waits.
struct LineRig {
  LineRig(int baud, std::chrono::milliseconds latency) : line(latency) {
    line.SetTransmitDelay(kTransmitDelay, 1);
    project = ClockProject();
    project->SystemSettings.Baudrate = baud;
  }
  // Connects and marks where the measured send starts (the connection is
  // the same for both senders).
  bool Connect() {
    session = std::make_unique<LinkSession>(LinkSession{line, waits, observer, constants});
    if (ConnectCentral(*session, *project, 1, false) != LinkResult::Ok) return false;
    start = line.Now();
    drains0 = line.Drains();
    writes0 = line.Writes();
    bytes0 = line.Line().size();
    return true;
  }
  // The time, drains, writes and bytes since the connection.
  LineRun SinceConnected() {
    LineRun run{std::chrono::duration<double>(line.Now() - start).count(), line.Drains() - drains0,
                line.Writes() - writes0, {}, {}, {}};
    const std::vector<testing::UartDouble::LineByte>& bytes = line.Line();
    for (std::size_t i = bytes0; i < bytes.size(); ++i) {
      run.bytes.push_back(bytes[i].value);
      if (i > bytes0) run.gaps.push_back(bytes[i].start - bytes[i - 1].end);
    }
    return run;
  }

  testing::UartDouble line;
  LinkConstants constants = DefaultLinkConstants();
  testing::UartCentral central{line, {std::string(constants.B())}};
  PollWaits waits{line, nullptr, &line};
  LinkObserver observer;
  std::unique_ptr<Project> project;
  std::unique_ptr<LinkSession> session;
  WaitTime::TimePoint start{};
  int drains0 = 0;
  int writes0 = 0;
  std::size_t bytes0 = 0;
};

// What a send carries: the clock table of 100 lines, and with `all` every
// memory table of the largest project and its display image to its first
// two touch screens.
struct SendJob {
  CentralTableStore store;
  AllTransferChoice choice;
};

std::unique_ptr<SendJob> MakeJob(bool all) {
  auto job = std::make_unique<SendJob>();
  AllocCentralTables(job->store, kLastTableNumber);
  ClearDisplayImage(job->store);
  if (all) {
    const bench::LargestInstallation& largest = Largest();
    std::vector<int> screens = TouchScreenInterfaces(largest.state.project);
    screens.resize(std::min<std::size_t>(screens.size(), 2));
    job->choice = {true, true, screens};
    VariationPools pools;
    DisplayRoomLists lists;
    const AllTransferBuild build = PrepareAllTransfer(
        DisplaySource{largest.state.project, largest.state.codes, *largest.texts}, job->store, pools, ".", lists,
        job->choice);
    if (screens.size() < 2 || !build.displayBuilt || build.display.result != DisplayImageResult::Ok) return nullptr;
  }
  const std::unique_ptr<Project> project = ClockProject();
  ClockDoc doc = HundredLines();
  const RealClock clock;
  BuildClockImage(job->store, kClockTableNumber, doc, *project, clock, true);
  TrimTables(job->store, kClockTableNumber, kClockTableNumber);
  return job;
}

// What the rounding of a pause to the microsecond may take off a gap.
constexpr std::chrono::nanoseconds kGapRounding = std::chrono::microseconds(1);

// The error of a gap on the link's line that differs from the reference's.
std::string GapError(const char* how, std::size_t i, std::chrono::nanoseconds link, std::chrono::nanoseconds ideal) {
  const auto us = [](std::chrono::nanoseconds d) { return std::to_string(d.count() / 1000); };
  return "the gap before byte " + std::to_string(i + 1) + " of the link's line is " + how + " than the reference's (" +
         us(link) + " us against " + us(ideal) + " us)";
}

// The error of a documented pause on a line that is shorter than documented.
std::string PauseError(const char* who, std::size_t i, std::chrono::nanoseconds gap, std::chrono::nanoseconds pause) {
  const auto us = [](std::chrono::nanoseconds d) { return std::to_string(d.count() / 1000); };
  return "the pause after byte " + std::to_string(i + 1) + " of the " + who + " line is shorter than documented (" +
         us(gap) + " us against " + us(pause) + " us)";
}

reference::Bytes SendBytesOf(const CentralTable& table) {
  return {table.SendBytes.begin(), table.SendBytes.begin() + table.SendCount};
}

LineRun LinkRun(LineRig& rig, SendJob& job) {
  AllTransferChoice choice = job.choice;
  job.store.SentBytes = 0;
  CentralTable& clockTable = job.store.CentralTables[kClockTableNumber];
  LinkResult r = SendAllTransfer(*rig.session, job.store, choice, clockTable.SendCount);
  if (r == LinkResult::Ok) r = SendTable(*rig.session, job.store, kClockTableNumber, clockTable);
  if (r == LinkResult::Ok) r = SendEndByte(*rig.session);
  rig.line.Drain();
  rig.line.Close();
  if (r != LinkResult::Ok) return {};
  return rig.SinceConnected();
}

LineRun ReferenceRun(LineRig& rig, const SendJob& job) {
  std::vector<reference::Table> tables;
  if (job.choice.centralTables)
    for (int t = 0; t <= kLastTableNumber; ++t)
      if (t != kClockTableNumber)
        tables.push_back({t, SendBytesOf(job.store.CentralTables[static_cast<std::size_t>(t)])});
  const reference::Bytes image = job.choice.displays ? SendBytesOf(job.store.DisplayImage) : reference::Bytes{};
  const std::vector<int> screens = job.choice.displays ? job.choice.touchScreens : std::vector<int>{};
  reference::Sender sender(rig.line);
  if (!sender.Run(tables, image, screens, {kClockTableNumber, SendBytesOf(job.store.CentralTables[kClockTableNumber])}))
    return {};
  LineRun run = rig.SinceConnected();
  run.pauses = sender.pauses;
  return run;
}

// The clock send (all = false) or the all-tables send (all = true: the
// memory tables, two display images, the clock table), with the end byte
// and its echo and the close, after the connection, which is the same for
// both senders. Both must put the same bytes on the line.
void LineSend(benchmark::State& state, bool all) {
  const int baud = static_cast<int>(state.range(0));
  const std::chrono::milliseconds latency(state.range(1));
  const std::unique_ptr<SendJob> job = MakeJob(all);
  if (!job) {
    state.SkipWithError("the largest project has no two touch screens with an image");
    return;
  }
  LineRun link;
  LineRun ideal;
  double linkCpu = 0;
  double idealCpu = 0;
  for (auto _ : state) {
    {
      LineRig rig(baud, latency);
      if (!rig.Connect()) {
        state.SkipWithError("no connection");
        return;
      }
      const ThreadUse u0 = ThreadUse::Now();
      link = LinkRun(rig, *job);
      linkCpu = ThreadUse::Now().cpu - u0.cpu;
      if (link.bytes.empty()) {
        state.SkipWithError("the link's send failed");
        return;
      }
    }
    {
      LineRig rig(baud, latency);
      if (!rig.Connect()) {
        state.SkipWithError("no connection");
        return;
      }
      const ThreadUse u0 = ThreadUse::Now();
      ideal = ReferenceRun(rig, *job);
      idealCpu = ThreadUse::Now().cpu - u0.cpu;
      if (ideal.bytes.empty() || rig.central.EndBytes() != 1) {
        state.SkipWithError("the reference send did not reach its end");
        return;
      }
    }
    if (ideal.bytes != link.bytes) {
      state.SkipWithError("the link and the reference put different bytes on the line");
      return;
    }
    // No documented pause on either line is shorter than documented: one
    // left out, cut, or timed from write(). Time on the modelled line is
    // virtual, so only the rounding of a pause to the microsecond is
    // allowed for.
    for (const auto& [who, run] : {std::pair{"link's", &link}, std::pair{"reference's", &ideal}})
      for (std::size_t i = 0; i < run->gaps.size(); ++i)
        if (run->gaps[i] + kGapRounding < ideal.pauses[i]) {
          state.SkipWithError(PauseError(who, i, run->gaps[i], ideal.pauses[i]).c_str());
          return;
        }
    // Nor does the link drain more often than the reference, or leave a gap
    // longer than the reference's by more than a drain (the adapter's
    // latency) and the adapter's transmit delay.
    if (link.drains > ideal.drains) {
      state.SkipWithError(("the link drains more often than the reference (" + std::to_string(link.drains) +
                           " against " + std::to_string(ideal.drains) + ")")
                              .c_str());
      return;
    }
    for (std::size_t i = 0; i < link.gaps.size(); ++i)
      if (ideal.gaps[i] + latency + kTransmitDelay < link.gaps[i]) {
        state.SkipWithError(GapError("longer", i, link.gaps[i], ideal.gaps[i]).c_str());
        return;
      }
  }
  state.counters["bytes"] = static_cast<double>(link.bytes.size());
  state.counters["image_bytes"] = all ? job->store.DisplayImage.SendCount : 0;
  state.counters["link_s"] = link.seconds;
  state.counters["ideal_s"] = ideal.seconds;
  state.counters["ratio"] = link.seconds / ideal.seconds;
  state.counters["link_cpu_ms"] = linkCpu * 1000.0;
  state.counters["ideal_cpu_ms"] = idealCpu * 1000.0;
  state.counters["link_drains"] = link.drains;
  state.counters["ideal_drains"] = ideal.drains;
  state.counters["link_writes"] = link.writes;
  state.counters["ideal_writes"] = ideal.writes;
}

void BM_LineClockSend(benchmark::State& state) { LineSend(state, false); }
void BM_LineAllTablesSend(benchmark::State& state) { LineSend(state, true); }

// Building table 18 from 100 lines dated years back, dates included.
void BM_BuildClockImage(benchmark::State& state) {
  const std::unique_ptr<Project> project = ClockProject();
  const ClockDoc lines = HundredLines();
  const RealClock clock;
  CentralTableStore store;
  AllocCentralTables(store, kLastTableNumber);
  for (auto _ : state) {
    ClockDoc doc = lines;
    BuildClockImage(store, kClockTableNumber, doc, *project, clock, true);
    benchmark::DoNotOptimize(store.CentralTables[kClockTableNumber].RawBytes.data());
  }
}

BENCHMARK(BM_BuildClockImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineClockSend)->ArgsProduct({{19200, 115200}, {1, 16}})->ArgNames({"baud", "latency_ms"})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LineAllTablesSend)->ArgsProduct({{19200, 115200}, {1, 16}})->ArgNames({"baud", "latency_ms"})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ClockTableSendPaced19200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClockTableSendUnpaced)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_SilentConnection)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SilentConnectionModelled)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
