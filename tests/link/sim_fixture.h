#pragma once
// A simulated central unit on a pseudo-terminal and the link's real termios
// port mapped to it through a settings file, with the waits shortened.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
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

class SimFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vendolar-link-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ini_ = std::make_unique<IniFile>(dir_ / "Galdrin.ini");
    project_.SystemType = 0;
    project_.SystemSettings.Baudrate = 19200;
  }
  void TearDown() override {
    waits_.reset();
    port_.reset();
    if (sim_) sim_->Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Starts the simulator with `knobs` and maps port 3 to it.
  void StartSim(const sim::Knobs& knobs = DefaultSimKnobs()) {
    sim_ = std::make_unique<sim::CentralSim>(knobs);
    ASSERT_TRUE(sim_->Start());
    ASSERT_TRUE(ini_->WriteString("Ports", "COM" + std::to_string(kSimPort), sim_->Path()));
    port_ = std::make_unique<TermiosPort>(ini_.get());
    waits_ = std::make_unique<PollWaits>(*port_, &observer_);
    waits_->SetTimeScale(kTestTimeScale);
    session_ = std::make_unique<LinkSession>(LinkSession{*port_, *waits_, observer_, constants_});
  }

  LinkResult Connect(bool modem = false) { return ConnectCentral(*session_, project_, kSimPort, modem); }

  std::filesystem::path dir_;
  std::unique_ptr<IniFile> ini_;
  Project project_;
  LinkConstants constants_ = DefaultLinkConstants();
  RecordingObserver observer_;
  std::unique_ptr<sim::CentralSim> sim_;
  std::unique_ptr<TermiosPort> port_;
  std::unique_ptr<PollWaits> waits_;
  std::unique_ptr<LinkSession> session_;
};

}  // namespace vendolar
