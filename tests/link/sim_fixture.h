#pragma once
// A simulated central unit on a pseudo-terminal and the link's real termios
// port mapped to it through a settings file. The link's pauses are
// shortened; its waits for an answer end by events, not by the clock (see
// SimWaits), so no result depends on how fast the machine is.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "link/central_tables.h"
#include "link/connect.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "project/project.h"
#include "sim/central_sim.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace vendolar {

class RecordingObserver : public LinkObserver {
 public:
  void Progress(int percent, ProgressLabel label) override {
    std::lock_guard lock(mu);
    values.push_back(percent);
    labels.push_back(label);
  }
  void PortRefused() override { ++refused; }
  void Beep() override { ++beeps; }

  std::vector<int> Values() {
    std::lock_guard lock(mu);
    return values;
  }
  std::vector<ProgressLabel> Labels() {
    std::lock_guard lock(mu);
    return labels;
  }

  std::mutex mu;
  std::vector<int> values;
  std::vector<ProgressLabel> labels;
  std::atomic<int> refused{0};
  std::atomic<int> beeps{0};
};

inline sim::Knobs DefaultSimKnobs() {
  const LinkConstants c = DefaultLinkConstants();
  sim::Knobs k;
  k.idConstantA = std::string(c.A());
  k.idConstantB = std::string(c.B());
  k.handshakeMask = c.HandshakeMask;
  return k;
}

// The time scale of the tests: every protocol time-out and pause at 1/10.
inline constexpr double kTestTimeScale = 0.1;
inline constexpr int kSimPort = 3;

// The real termios port, counting the bytes it wrote and the bytes it took
// in (read, or dropped by a flush or a close). Before it closes, the line
// settles (`beforeClose`): a byte still on its way would otherwise be lost
// uncounted when the port opens again.
class CountingPort : public TermiosPort {
 public:
  using TermiosPort::TermiosPort;
  bool Output(std::string_view bytes) override {
    const bool ok = TermiosPort::Output(bytes);
    if (ok) written_ += static_cast<long>(bytes.size());
    return ok;
  }
  std::optional<std::uint8_t> Input() override {
    std::optional<std::uint8_t> b = TermiosPort::Input();
    if (b) ++taken_;
    return b;
  }
  void ClearInput() override {
    Drop();
    TermiosPort::ClearInput();
  }
  void Close() override {
    if (IsOpen() && beforeClose) beforeClose();
    Drop();
    TermiosPort::Close();
  }
  std::function<void()> beforeClose;
  long Written() const { return written_; }
  long Taken() const { return taken_; }

 private:
  void Drop() {
    if (IsOpen()) taken_ += std::max(0, InBufferCount());
  }
  long written_ = 0;
  long taken_ = 0;
};

// The link's waits against the simulator, played by events instead of the
// clock. A wait for an answer ends with the answer, however long it takes,
// or with "no answer" once the simulator is known to send nothing: it sits
// reading from the PC with every byte of the PC read, and every byte it
// wrote has arrived (a late answer it holds is released then, just after
// the time-out, as on a line). A pause first lets the simulator finish what
// the bytes before it started, so nothing it sends can fall on the wrong
// side of the pause. Pauses keep their (scaled) length; every pause and
// every wait that ran out is recorded with its nominal length.
//
// The block-sequence timer is never armed: it would be a limit on the
// clock over the long blocks' byte gaps, which the time scale does not
// shorten, so a slow machine would run it out before the answers the test
// waits for. No test here expects it to; it is tested on the modelled line,
// in virtual time.
//
// With `byEvents` off every other call goes to the PollWaits as it is, the
// waits for an answer (and for a modem's carrier) `patience` times as long
// (for a test of the real waits, e.g. a stop in a long wait).
class SimWaits : public Waits {
 public:
  SimWaits(PollWaits& inner, CountingPort& port, sim::CentralSim& sim) : inner_(inner), port_(port), sim_(sim) {}

  LinkResult Wait(int ms) override {
    if (!byEvents) return inner_.Wait(ms);
    Settle();
    Record(ms);
    return inner_.Wait(ms);
  }
  LinkResult WaitTillReceive(int ms) override {
    if (!byEvents) return inner_.WaitTillReceive(ms * patience);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const LinkResult r = inner_.WaitTillReceive(0);  // a byte, a stop, a closed port
      if (r != LinkResult::NoAnswer) return r;
      const sim::CentralSim::LineState line = sim_.Line();
      if (Quiet(line)) {
        if (port_.InBufferCount() > 0) return LinkResult::Ok;
        if (line.holding) sim_.ReleaseLate();
        Record(ms);
        return LinkResult::NoAnswer;
      }
      if (std::chrono::steady_clock::now() > giveUp) {
        ADD_FAILURE() << "the simulator neither answered nor fell silent";
        return LinkResult::NoAnswer;
      }
      port_.WaitInput(std::chrono::milliseconds(1), -1);
    }
  }
  LinkResult WaitTillCD(int ms) override { return inner_.WaitTillCD(byEvents ? ms : ms * patience); }
  LinkResult WaitTillSend() override { return inner_.WaitTillSend(); }
  void ArmSequenceTimer() override {}
  void DisableSequenceTimer() override { inner_.DisableSequenceTimer(); }
  void BytePause() override { inner_.BytePause(); }
  void HeaderPause(int ms) override { inner_.HeaderPause(ms); }
  LinkResult Drain() override { return inner_.Drain(); }
  bool Stopped() override { return inner_.Stopped(); }

  // Until the simulator sends nothing more of its own and every byte has
  // arrived (see above).
  void Settle() {
    if (!byEvents) return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A port gone (the simulator stopped) settles nothing more.
    while (!inner_.StopComm() && port_.IsOpen() && port_.OutBufferCount() >= 0 && !Quiet(sim_.Line())) {
      if (std::chrono::steady_clock::now() > giveUp) {
        ADD_FAILURE() << "the simulator never settled";
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // The nominal milliseconds of every pause and of every wait that ran out.
  std::vector<int> Waited() {
    std::lock_guard lock(mu_);
    return waited_;
  }
  std::atomic<bool> byEvents{true};
  int patience = 1;

 private:
  bool Quiet(const sim::CentralSim::LineState& line) const {
    return line.waiting && line.fromPc == port_.Written() && line.toPc == port_.Taken() + port_.InBufferCount();
  }
  void Record(int ms) {
    std::lock_guard lock(mu_);
    waited_.push_back(ms);
  }

  PollWaits& inner_;
  CountingPort& port_;
  sim::CentralSim& sim_;
  std::mutex mu_;
  std::vector<int> waited_;
};

class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.Path();
    ini_ = std::make_unique<IniFile>(dir_ / "Galdrin.ini");
    project_.SystemType = 0;
    project_.SystemSettings.Baudrate = 19200;
  }
  void TearDown() override {
    simWaits_.reset();
    waits_.reset();
    port_.reset();
    if (sim_) sim_->Stop();
  }

  // Starts the simulator with `knobs` and maps port 3 to it.
  void StartSim(const sim::Knobs& knobs = DefaultSimKnobs()) {
    simWaits_.reset();
    waits_.reset();  // before its port: it takes its wake-up descriptor back from it
    sim_ = std::make_unique<sim::CentralSim>(knobs);
    ASSERT_TRUE(sim_->Start());
    ASSERT_TRUE(ini_->WriteString("Ports", "COM" + std::to_string(kSimPort), sim_->Path()));
    port_ = std::make_unique<CountingPort>(PortMap::Read(ini_.get()));
    waits_ = std::make_unique<PollWaits>(*port_, &observer_);
    waits_->SetTimeScale(kTestTimeScale);
    simWaits_ = std::make_unique<SimWaits>(*waits_, *port_, *sim_);
    port_->beforeClose = [w = simWaits_.get()] { w->Settle(); };
    session_ = std::make_unique<LinkSession>(LinkSession{*port_, *simWaits_, observer_, constants_});
  }

  LinkResult Connect(bool modem = false) { return ConnectCentral(*session_, project_, kSimPort, modem); }

  vendolar::testing::TempDir tmp_;
  std::filesystem::path dir_;
  std::unique_ptr<IniFile> ini_;
  Project project_;
  LinkConstants constants_ = DefaultLinkConstants();
  RecordingObserver observer_;
  std::unique_ptr<sim::CentralSim> sim_;
  std::unique_ptr<CountingPort> port_;
  std::unique_ptr<PollWaits> waits_;      // the real waits, at the tests' time scale
  std::unique_ptr<SimWaits> simWaits_;    // what the link uses
  std::unique_ptr<LinkSession> session_;
};

}  // namespace vendolar
