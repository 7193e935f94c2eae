#pragma once
// The on-line test control: switches or queries one function of the central
// unit at once over a serial port of its own (DcuComm), without a table
// transfer. The container calls its operations by name and hears its
// replies through DcuEvents.
//
// The control owns no thread and no timer of its own making: its container
// drives it. While DcuTimer runs (DcuHost::TimerRunning) the container
// calls DcuTimer_Timer every second, and it calls DcuComm_OnComm whenever
// the port's descriptor (DcuHost::PortDescriptor) polls readable.
//
// Result codes of the operations: 0 the frame was handed to the port and
// has left it (InitComm: the port is open); -1 the port is not open, the
// send failed or did not drain within a second, a function type outside
// 0..255, or a call while the control waits for a send (InitComm: the port
// did not open); -2 the number argument is out of range (InitComm: the
// port number names no device); -3 the value argument is out of range
// (InitComm: the baud rate is refused). A refused call sends nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "testcontrol/dcu_receiver.h"

namespace vendolar {

class DcuEvents;
class DcuHost;
class PortMap;
class SerialPort;

inline constexpr int kDcuTickMs = 1000;

// Commands the control sends.
inline constexpr std::uint8_t kDcuSet = 1;
inline constexpr std::uint8_t kDcuGet = 2;

// Whether a port number names a device: the check behind InitComm's -2.
using DcuPortCheck = std::function<bool(int number)>;

// The program's check: a number of 1 or more that `ports` maps, or an
// existing /dev/ttyS<n-1>.
bool PortNamesDevice(const PortMap& ports, int number);

// The whole frame of a body: 02, LEN (body length + 2), the body, the sum
// of every byte before the checksum modulo 256.
std::string BuildDcuFrame(std::span<const std::uint8_t> body);

class Duvantor {
 public:
  // `port` is DcuComm (a TermiosPort in the program, a test port in the
  // tests); `portCheck` decides InitComm's -2. The control starts with the
  // port closed and the timer stopped.
  Duvantor(SerialPort& port, DcuPortCheck portCheck);
  ~Duvantor();  // UserControl_Terminate
  Duvantor(const Duvantor&) = delete;
  Duvantor& operator=(const Duvantor&) = delete;

  // Both may be null.
  void SetEvents(DcuEvents* events) { receiver_.SetEvents(events); }
  void SetHost(DcuHost* host) { host_ = host; }

  // "Vendolar version <major>.<minor>.<revision>".
  static std::string GetVersion();

  // Closes the port, then opens it on port number `port` with the settings
  // "<baudrate>,n,8,1". The first failing check wins: -2 the number names
  // no device, -3 the rate is refused, -1 the port does not open. 0 leaves
  // the port open and DcuTimer running; any other result leaves both
  // stopped.
  std::int16_t InitComm(std::int16_t port, std::int32_t baudrate);
  // Stops DcuTimer, closes the port; always 0.
  std::int16_t EndComm();

  // Commands. The number argument is tested first (-2), then the value
  // (-3).
  std::int16_t KeyPress(std::int16_t tp, std::int16_t key);                            // TP 0..100, key 1..8
  std::int16_t SetFunction(std::int16_t fnc, std::int16_t outp, std::int16_t state);   // 0..180, 0..255
  std::int16_t SetDimmer(std::int16_t outp, std::int16_t state);                       // 1..120, 0..100 or 255
  std::int16_t SetRelay(std::int16_t outp, std::int16_t state);                        // 1..172, 0/1/255
  // Use this function with care!
  std::int16_t SetLocalMood(std::int16_t outp, std::int16_t state);                    // 0..99, 0/1/255
  std::int16_t SetGeneralMood(std::int16_t outp);                                      // 0..19
  std::int16_t SetTimedLocalMood(std::int16_t outp, std::int16_t state);               // 0..9, 0/1/255
  std::int16_t GetRelayState(std::int16_t outp);                                       // 1..172 or 255
  std::int16_t GetDimmerLevel(std::int16_t outp);                                      // 1..120 or 255
  std::int16_t GetFunctionState(std::int16_t fnc, std::int16_t outp);                  // 1..172 or 255

  // The container's entry points: received bytes are waiting at the port;
  // a tick of DcuTimer (ignored while the timer is stopped).
  void DcuComm_OnComm();
  void DcuTimer_Timer();

  bool PortOpen() const;
  bool TimerRunning() const { return timerRunning_; }
  // True while a send waits for its output to drain.
  bool Sending() const { return sending_; }
  const DcuReceiver& Receiver() const { return receiver_; }

 private:
  // Sends the frame of `body` (TxBuf) and waits until it has left the port.
  std::int16_t SendFrame(std::span<const int> body);
  void WaitSlice(std::chrono::milliseconds slice);
  void SetTimer(bool running);
  void UserControl_Terminate();

  SerialPort& port_;
  DcuPortCheck portCheck_;
  DcuHost* host_ = nullptr;
  DcuReceiver receiver_;
  bool timerRunning_ = false;
  bool sending_ = false;
  bool reading_ = false;
};

}  // namespace vendolar
