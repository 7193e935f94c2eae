#include "testcontrol/duvantor.h"

#include <poll.h>

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/serial_port.h"
#include "platform/version.h"
#include "project/function_types.h"
#include "testcontrol/dcu_events.h"

namespace vendolar {

namespace {

// The send wait gives up when the output has not drained within one tick.
constexpr std::chrono::milliseconds kSendDeadline{kDcuTickMs};
// The longest sleep between two looks at the output queue: a frame of
// seven bytes leaves a 9600-baud line in about 7 ms.
constexpr std::chrono::milliseconds kSendSlice{2};

// Sets a flag for as long as it lives, also when an event handler throws.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

constexpr bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
constexpr bool OffOnOr255(int v) { return v == 0 || v == 1 || v == 255; }

}  // namespace

bool PortNamesDevice(const PortMap& ports, int number) {
  if (number < 1) return false;
  const std::filesystem::path fallback = PortMap().Device(number);
  if (ports.Device(number) != fallback) return true;  // a [Ports] entry names it
  std::error_code ec;
  return std::filesystem::exists(fallback, ec);
}

std::string BuildDcuFrame(std::span<const std::uint8_t> body) {
  std::string frame;
  frame.reserve(body.size() + 3);
  const auto len = static_cast<std::uint8_t>(body.size() + 2);
  frame.push_back(static_cast<char>(kDcuStx));
  frame.push_back(static_cast<char>(len));
  unsigned sum = kDcuStx + len;
  for (std::uint8_t b : body) {
    frame.push_back(static_cast<char>(b));
    sum += b;
  }
  frame.push_back(static_cast<char>(sum & 0xFF));
  return frame;
}

Duvantor::Duvantor(SerialPort& port, DcuPortCheck portCheck) : port_(port), portCheck_(std::move(portCheck)) {}

Duvantor::~Duvantor() { UserControl_Terminate(); }

void Duvantor::UserControl_Terminate() { EndComm(); }

std::string Duvantor::GetVersion() {
  return "Vendolar version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kVersionRevision);
}

bool Duvantor::PortOpen() const { return port_.IsOpen(); }

void Duvantor::SetTimer(bool running) {
  if (timerRunning_ == running) return;
  timerRunning_ = running;
  if (host_) host_->TimerRunning(running);
}

std::int16_t Duvantor::InitComm(std::int16_t port, std::int32_t baudrate) {
  if (sending_) return -1;
  EndComm();
  port_.SetPortNumber(port);
  if (!portCheck_ || !portCheck_(port)) return -2;
  if (!port_.SetSettings(std::to_string(baudrate) + ",n,8,1")) return -3;
  if (!port_.Open()) return -1;
  SetTimer(true);
  if (host_) host_->PortDescriptor(port_.Descriptor());
  return 0;
}

std::int16_t Duvantor::EndComm() {
  SetTimer(false);
  const bool wasOpen = port_.IsOpen();
  port_.Close();
  receiver_.Reset();  // the rest of a frame under assembly went with the port
  if (wasOpen && host_) host_->PortDescriptor(-1);
  return 0;
}

std::int16_t Duvantor::KeyPress(std::int16_t tp, std::int16_t key) {
  if (!In(tp, 0, 100)) return -2;
  if (!In(key, 1, 8)) return -3;
  const int body[] = {kDcuSet, kTypeButtonSimulation, tp, key};
  return SendFrame(body);
}

std::int16_t Duvantor::SetFunction(std::int16_t fnc, std::int16_t outp, std::int16_t state) {
  if (!In(outp, 0, 180)) return -2;
  if (!In(state, 0, 255)) return -3;
  const int body[] = {kDcuSet, fnc, outp, state};
  return SendFrame(body);
}

std::int16_t Duvantor::SetDimmer(std::int16_t outp, std::int16_t state) {
  if (!In(outp, 1, 120)) return -2;
  if (!In(state, 0, 100) && state != 255) return -3;
  const int body[] = {kDcuSet, kTypeDimmer, outp, state};
  return SendFrame(body);
}

std::int16_t Duvantor::SetRelay(std::int16_t outp, std::int16_t state) {
  if (!In(outp, 1, 172)) return -2;
  if (!OffOnOr255(state)) return -3;
  const int body[] = {kDcuSet, kTypeRelay, outp, state};
  return SendFrame(body);
}

std::int16_t Duvantor::SetLocalMood(std::int16_t outp, std::int16_t state) {
  if (!In(outp, 0, 99)) return -2;
  if (!OffOnOr255(state)) return -3;
  const int body[] = {kDcuSet, kTypeLocalMood, outp, state};
  return SendFrame(body);
}

std::int16_t Duvantor::SetGeneralMood(std::int16_t outp) {
  if (!In(outp, 0, 19)) return -2;
  const int body[] = {kDcuSet, kTypeGeneralMood, outp, 255};
  return SendFrame(body);
}

std::int16_t Duvantor::SetTimedLocalMood(std::int16_t outp, std::int16_t state) {
  if (!In(outp, 0, 9)) return -2;
  if (!OffOnOr255(state)) return -3;
  const int body[] = {kDcuSet, kTypeTimedLocalMood, outp, state};
  return SendFrame(body);
}

std::int16_t Duvantor::GetRelayState(std::int16_t outp) {
  if (!In(outp, 1, 172) && outp != 255) return -2;
  const int body[] = {kDcuGet, kTypeRelay, outp};
  return SendFrame(body);
}

std::int16_t Duvantor::GetDimmerLevel(std::int16_t outp) {
  if (!In(outp, 1, 120) && outp != 255) return -2;
  const int body[] = {kDcuGet, kTypeDimmer, outp};
  return SendFrame(body);
}

std::int16_t Duvantor::GetFunctionState(std::int16_t fnc, std::int16_t outp) {
  if (!In(outp, 1, 172) && outp != 255) return -2;
  const int body[] = {kDcuGet, fnc, outp};
  return SendFrame(body);
}

std::int16_t Duvantor::SendFrame(std::span<const int> body) {
  // A call from an event handler that runs while a send waits would put
  // its bytes between ours.
  if (sending_) return -1;
  // The whole frame is checked before its first byte goes out: a body byte
  // outside 0..255 (only the untested function type can be) sends nothing.
  std::array<std::uint8_t, 4> txBuf{};
  if (body.size() > txBuf.size()) return -1;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (!In(body[i], 0, 255)) return -1;
    txBuf[i] = static_cast<std::uint8_t>(body[i]);
  }
  if (!port_.IsOpen()) return -1;

  const FlagScope scope(sending_);

  const std::string frame = BuildDcuFrame(std::span(txBuf.data(), body.size()));
  for (char c : frame)  // one output per byte
    if (!port_.OutputByte(static_cast<std::uint8_t>(c))) return -1;

  // Wait until the frame has left the port, at most one tick. Replies that
  // arrive meanwhile are read and raised.
  const auto deadline = (host_ ? host_->Now() : std::chrono::steady_clock::now()) + kSendDeadline;
  WaitSlice(std::chrono::milliseconds(0));
  for (;;) {
    const int waiting = port_.OutBufferCount();
    if (waiting < 0) return -1;  // closed under the send: the frame may be cut off
    if (waiting == 0) return port_.Drain() && port_.IsOpen() ? 0 : -1;
    if ((host_ ? host_->Now() : std::chrono::steady_clock::now()) >= deadline) return -1;
    WaitSlice(kSendSlice);
  }
}

void Duvantor::WaitSlice(std::chrono::milliseconds slice) {
  if (host_ && host_->WaitSlice(slice)) return;
  if (slice.count() > 0) {
    if (reading_) {
      // Sent from an event handler: the bytes waiting are the outer
      // read's; sleeping on them would not sleep.
      ::poll(nullptr, 0, static_cast<int>(slice.count()));
    } else {
      port_.WaitInput(slice, -1);
    }
  }
  DcuComm_OnComm();
}

void Duvantor::DcuComm_OnComm() {
  // Events run synchronously; a handler that reads the port again (by
  // sending) leaves the rest to this loop.
  if (reading_) return;
  const FlagScope scope(reading_);
  while (port_.IsOpen() && port_.InBufferCount() > 0) {
    const std::optional<std::uint8_t> b = port_.Input();
    if (!b) break;
    receiver_.HandleByte(*b);
  }
}

void Duvantor::DcuTimer_Timer() {
  if (!timerRunning_) return;
  receiver_.Tick(port_.InBufferCount() > 0);
}

}  // namespace vendolar
