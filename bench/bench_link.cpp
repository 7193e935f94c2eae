// The link against the simulated central unit over a pseudo-terminal:
// a clock-table send paced at 19,200 baud compared with the wire's own
// limit, the same unpaced, and the CPU and wake-ups a silent connection
// attempt costs against a whole-sleep ideal. On the modelled UART (virtual
// time, tests/support/uart_double.h): the clock send and the all-tables send
// of the largest project against an ideal sender, at two rates and two
// adapter latencies.
// The clock table is a real one: 100 used lines built into table 18 with
// the PC's time. Building it is measured on its own as well.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "link/all_transfer.h"
#include "link/block_transfer.h"
#include "link/central_builders.h"
#include "link/central_tables.h"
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

// The one pause of a successful short-block send: 20 ms after the echo.
constexpr double kSendPauses = 0.020;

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
    port = std::make_unique<TermiosPort>(PortMap::Read(ini.get()));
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
  std::unique_ptr<TermiosPort> port;
  std::unique_ptr<PollWaits> waits;
  std::unique_ptr<Project> project;
  std::unique_ptr<LinkSession> session;
  std::unique_ptr<ClockDoc> doc;
  RealClock clock;
  CentralTableStore store;
};

void ClockTableSend(benchmark::State& state, int baud) {
  Rig rig(baud);
  if (ConnectCentral(*rig.session, *rig.project, 1, false) != LinkResult::Ok) {
    state.SkipWithError("no connection");
    return;
  }
  double worstRatio = 0;
  double worstExtra = 0;
  for (auto _ : state) {
    rig.central->ClearTrace();
    const auto t0 = Steady::now();
    const LinkResult r = SendTable(*rig.session, rig.store, kClockTableNumber, rig.store.CentralTables[kClockTableNumber]);
    const double elapsed = std::chrono::duration<double>(Steady::now() - t0).count();
    if (r != LinkResult::Ok) {
      state.SkipWithError("send failed");
      return;
    }
    const double wireBytes = static_cast<double>(rig.central->Trace().size());
    const double extra = elapsed - kSendPauses;
    worstExtra = std::max(worstExtra, extra);
    if (baud > 0) worstRatio = std::max(worstRatio, extra / (wireBytes * 10.0 / baud));
    state.counters["wire_bytes"] = wireBytes;
  }
  state.counters["table_bytes"] = rig.store.CentralTables[kClockTableNumber].SendCount;
  if (baud > 0) state.counters["ratio_to_wire"] = worstRatio;
  state.counters["ms_beyond_pauses"] = worstExtra * 1000.0;
}

void BM_ClockTableSendPaced19200(benchmark::State& state) { ClockTableSend(state, 19200); }
void BM_ClockTableSendUnpaced(benchmark::State& state) { ClockTableSend(state, 0); }

// The CPU and the sleeps (voluntary context switches) of the calling thread.
struct ThreadUse {
  double cpu = 0;
  long wakeUps = 0;
  static ThreadUse Now() {
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return {static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
            u.ru_nvcsw};
  }
};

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
// The modelled UART: the link against an ideal sender on the same line.

using bench::LargestProject;

// One table of a send as the ideal sender sees it.
struct IdealTable {
  std::uint8_t command;
  std::vector<std::uint8_t> data;
  bool longBlocks;
};

// The ideal sender: the same bytes, answers and documented pauses, with one
// write per run of back-to-back bytes, one drain before each answer wait and
// each timed pause after written bytes, and one before the close.
void IdealSend(testing::UartDouble& line, const std::vector<IdealTable>& tables) {
  using namespace std::chrono;
  auto write = [&](std::vector<std::uint8_t> bytes) {
    line.Output(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  };
  auto answer = [&] {
    line.Drain();
    while (line.InBufferCount() == 0) line.WaitInput(milliseconds(10000), -1);
    line.Input();
  };
  auto pause = [&](nanoseconds d) { line.SleepUntil(line.Now() + d, -1); };
  auto quietPause = [&](nanoseconds d) {
    line.Drain();
    pause(d);
  };
  for (const IdealTable& t : tables) {
    write({t.command});
    answer();
    pause(milliseconds(20));
    if (t.longBlocks) pause(milliseconds(1900));
    const std::size_t max = t.longBlocks ? kLongBlockMax : kShortBlockMax;
    std::size_t position = 0;
    unsigned block = t.longBlocks ? 1 : 0;
    std::size_t last = 0;
    do {
      const std::size_t n = std::min(max, t.data.size() - position);
      const std::vector<std::uint8_t> frame = FrameBlock(t.longBlocks ? BlockMode::Long : BlockMode::Short, block,
                                                         std::span(t.data).subspan(position, n));
      position += n;
      last = n;
      if (t.longBlocks) {
        write({frame[0]});
        quietPause(milliseconds(1));
        write({frame[1]});
        quietPause(milliseconds(1));
        for (std::size_t i = 0; i < n; ++i) {
          write({frame[2 + i]});
          pause(line.ByteTime() + microseconds(50));
        }
        write({frame.back()});
      } else {
        write(frame);
      }
      answer();
      block = t.longBlocks ? (block == 255 ? 1 : block + 1) : block + 1;
      if (t.longBlocks) pause(milliseconds(100));
    } while (position < t.data.size());
    if (last == max) {
      const std::vector<std::uint8_t> frame = FrameBlock(t.longBlocks ? BlockMode::Long : BlockMode::Short, block, {});
      if (t.longBlocks) {
        for (const std::uint8_t b : frame) {
          write({b});
          quietPause(milliseconds(1));
        }
      } else {
        write(frame);
      }
      answer();
    }
    if (t.longBlocks) pause(milliseconds(2500));
  }
  write({kEndByte});
  answer();
  line.Drain();
  line.Close();
}

// What one run on the modelled line cost.
struct LineRun {
  double seconds = 0;
  int drains = 0;
  int writes = 0;
  bool ok = false;
};

// A connected line: the model, its central unit, the link's waits.
struct LineRig {
  LineRig(int baud, std::chrono::milliseconds latency) : line(latency) {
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
  // The time, drains and writes since the connection.
  LineRun SinceConnected() {
    return {std::chrono::duration<double>(line.Now() - start).count(), line.Drains() - drains0,
            line.Writes() - writes0, true};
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

// The store of a send: the clock table of 100 lines, and with `all` every
// memory table of the largest project.
std::unique_ptr<CentralTableStore> SendStore(bool all) {
  auto store = std::make_unique<CentralTableStore>();
  AllocCentralTables(*store, kLastTableNumber);
  if (all) {
    VariationPools pools;
    BuildCentralTables(LargestProject(), *store, pools, ".");
    TrimTables(*store, 0, kLastTableNumber);
  }
  const std::unique_ptr<Project> project = ClockProject();
  ClockDoc doc = HundredLines();
  const RealClock clock;
  BuildClockImage(*store, kClockTableNumber, doc, *project, clock, true);
  TrimTables(*store, kClockTableNumber, kClockTableNumber);
  return store;
}

std::vector<IdealTable> IdealTables(const CentralTableStore& store, bool all) {
  std::vector<IdealTable> tables;
  auto add = [&](int t) {
    const CentralTable& table = store.CentralTables[static_cast<std::size_t>(t)];
    tables.push_back({SendCommand(static_cast<std::uint8_t>(t), BlockMode::Short),
                      std::vector<std::uint8_t>(table.SendBytes.begin(), table.SendBytes.begin() + table.SendCount),
                      false});
  };
  if (all)
    for (int t = 0; t <= kLastTableNumber; ++t)
      if (t != kClockTableNumber) add(t);
  add(kClockTableNumber);
  return tables;
}

// The clock send (all = false) or the all-tables send (all = true): the
// tables, the clock table, the end byte and its echo, the close; after the
// connection, which is the same for both senders.
void LineSend(benchmark::State& state, bool all) {
  const int baud = static_cast<int>(state.range(0));
  const std::chrono::milliseconds latency(state.range(1));
  const std::unique_ptr<CentralTableStore> store = SendStore(all);
  LineRun link;
  LineRun ideal;
  std::size_t bytes = 0;
  for (auto _ : state) {
    {
      LineRig rig(baud, latency);
      if (!rig.Connect()) {
        state.SkipWithError("no connection");
        return;
      }
      AllTransferChoice choice{all, false, {}};
      store->SentBytes = 0;
      LinkResult r = SendAllTransfer(*rig.session, *store, choice, store->CentralTables[kClockTableNumber].SendCount);
      if (r == LinkResult::Ok)
        r = SendTable(*rig.session, *store, kClockTableNumber, store->CentralTables[kClockTableNumber]);
      if (r == LinkResult::Ok) r = SendEndByte(*rig.session);
      rig.line.Drain();
      rig.line.Close();
      if (r != LinkResult::Ok) {
        state.SkipWithError("the link's send failed");
        return;
      }
      link = rig.SinceConnected();
      bytes = rig.line.Line().size() - rig.bytes0;
    }
    {
      LineRig rig(baud, latency);
      if (!rig.Connect()) {
        state.SkipWithError("no connection");
        return;
      }
      IdealSend(rig.line, IdealTables(*store, all));
      ideal = rig.SinceConnected();
      if (rig.central.EndBytes() != 1) {
        state.SkipWithError("the ideal send did not reach its end");
        return;
      }
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["link_s"] = link.seconds;
  state.counters["ideal_s"] = ideal.seconds;
  state.counters["ratio"] = link.seconds / ideal.seconds;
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
