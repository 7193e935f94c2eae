// The link against the simulated central unit over a pseudo-terminal:
// a clock-table send paced at 19,200 baud compared with the wire's own
// limit, the same unpaced, and the CPU a silent connection attempt costs.
// The clock table is a real one: 100 used lines built into table 18 with
// the PC's time. Building it is measured on its own as well.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "link/block_transfer.h"
#include "link/central_tables.h"
#include "link/clock_image.h"
#include "link/connect.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "platform/system.h"
#include "project/levels.h"
#include "project/project.h"
#include "sim/central_sim.h"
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
    port = std::make_unique<TermiosPort>(ini.get());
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

double ProcessCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// About 13 s of waiting until "No answer": the CPU of the whole process,
// the simulator's thread included.
void BM_SilentConnectionCpu(benchmark::State& state) {
  Rig rig(0, true);
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = Steady::now();
    const LinkResult r = ConnectCentral(*rig.session, *rig.project, 1, false);
    state.counters["cpu_s"] = ProcessCpuSeconds() - cpu0;
    state.counters["wall_s"] = std::chrono::duration<double>(Steady::now() - t0).count();
    state.counters["result"] = static_cast<double>(r);
  }
}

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
BENCHMARK(BM_ClockTableSendPaced19200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClockTableSendUnpaced)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_SilentConnectionCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
