// Feeds arbitrary bytes as the central unit's side of the link: the
// handshake followed by the receive of a table, or a receive alone. A
// received clock table (18) is read into the clock lines and built again,
// as the next send would. The port and the waits are stand-ins that never
// sleep: a wait for a byte ends at once, with a time-out when the input is
// used up.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "link/block_transfer.h"
#include "link/central_tables.h"
#include "link/clock_image.h"
#include "link/connect.h"
#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/waits.h"
#include "clocks/clock_doc.h"
#include "platform/serial_port.h"
#include "platform/system.h"
#include "project/levels.h"
#include "project/project.h"

namespace {

using vendolar::LinkResult;

// The central unit's bytes, handed out one at a time. Emptying the input
// buffer drops nothing, so every fuzz byte reaches the reader.
class FuzzPort : public vendolar::SerialPort {
 public:
  explicit FuzzPort(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  void SetPortNumber(int) override {}
  int PortNumber() const override { return 1; }
  bool SetSettings(std::string_view) override { return true; }
  bool Open() override {
    open_ = true;
    return true;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  bool Output(std::string_view) override { return open_; }
  std::optional<std::uint8_t> Input() override {
    if (!open_ || pos_ >= bytes_.size()) return std::nullopt;
    return bytes_[pos_++];
  }
  int InBufferCount() const override { return open_ ? static_cast<int>(bytes_.size() - pos_) : -1; }
  int OutBufferCount() const override { return open_ ? 0 : -1; }
  void ClearInput() override {}
  void ClearOutput() override {}
  bool CarrierDetect() const override { return carrier_; }
  vendolar::PortWake WaitInput(std::chrono::milliseconds, int) override {
    return pos_ < bytes_.size() ? vendolar::PortWake::Input : vendolar::PortWake::Timeout;
  }
  void Drain() override {}
  bool carrier_ = false;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool open_ = false;
};

class FixedClock : public vendolar::Clock {
 public:
  std::chrono::local_seconds Now() const override {
    using namespace std::chrono;
    return local_days{year{2026} / 12 / 17} + hours{12} + seconds{42};
  }
  std::chrono::steady_clock::time_point Monotonic() const override { return {}; }
};

class InstantWaits : public vendolar::Waits {
 public:
  explicit InstantWaits(FuzzPort& port) : port_(port) {}
  LinkResult Wait(int) override { return LinkResult::Ok; }
  LinkResult WaitTillReceive(int) override {
    const int n = port_.InBufferCount();
    if (n < 0) return LinkResult::CommunicationProblem;
    return n > 0 ? LinkResult::Ok : LinkResult::NoAnswer;
  }
  LinkResult WaitTillCD(int) override { return port_.CarrierDetect() ? LinkResult::Ok : LinkResult::NoCarrier; }
  LinkResult WaitTillSend() override { return LinkResult::Ok; }
  void ArmSequenceTimer() override {}
  void DisableSequenceTimer() override {}
  void BytePause() override {}

 private:
  FuzzPort& port_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: what to run, the system type, the modem; second: the
  // number of tables of the transfer (the progress path).
  const std::uint8_t mode = data[0];
  const std::uint8_t tables = data[1];
  FuzzPort port(std::span<const std::uint8_t>(data + 2, size - 2));
  port.carrier_ = (mode & 0x08) != 0;
  InstantWaits waits(port);
  vendolar::LinkObserver observer;
  const vendolar::LinkConstants constants = vendolar::DefaultLinkConstants();
  vendolar::LinkSession link{port, waits, observer, constants};
  auto project = std::make_unique<vendolar::Project>();
  project->SystemType = static_cast<std::uint8_t>((mode >> 1) & 0x03);
  project->SystemSettings.Baudrate = 19200;
  project->ModemSettings.CallBack.Assign((mode & 0x20) ? "1" : "");

  LinkResult r = LinkResult::Ok;
  if (!(mode & 0x01)) r = vendolar::ConnectCentral(link, *project, 1, (mode & 0x10) != 0);
  if (r == LinkResult::Ok) {
    auto store = std::make_unique<vendolar::CentralTableStore>();
    vendolar::AllocCentralTables(*store, vendolar::kLastTableNumber);
    store->CentralTableCount = static_cast<std::int16_t>(tables % 23);
    const int table = tables % 22;
    vendolar::ReceiveTable(link, *store, table, store->CentralTables[static_cast<std::size_t>(table)]);
    if (table == vendolar::kClockTableNumber) {
      // Whatever arrived, complete or not.
      project->MaxClockLines = project->SystemType == 3 ? 50 : 100;
      vendolar::InitLevelTable(*project);
      auto doc = std::make_unique<vendolar::ClockDoc>();
      vendolar::ParseClockImage(*store, table, *doc, *project);
      vendolar::BuildClockImage(*store, table, *doc, *project, FixedClock(), (mode & 0x40) != 0);
    }
  }
  return 0;
}
