#pragma once
// What the test control tells its container: the 18 events of the reply
// side, and the few services a container may give it (its timer, the
// descriptor to watch for received bytes, the pause of the send wait).
// Every member has a do-nothing default.
#include <chrono>
#include <cstdint>
#include <string>

namespace vendolar {

// The events, in their declaration order. Raised synchronously, one at a
// time, in the order of the frames received.
class DcuEvents {
 public:
  virtual ~DcuEvents() = default;
  // Err 0 "All OK" (an acknowledgement), 255 "Communication problem" (a
  // checksum mismatch), else the code of an unknown command with
  // "Invalid Command".
  virtual void ErrMsg(std::int16_t /*err*/, const std::string& /*msg*/) {}
  virtual void TpKey(std::int16_t /*tp*/, std::int16_t /*key*/, std::int16_t /*state*/) {}
  // Every state report, before the event of its function type.
  virtual void Report(std::int16_t /*fnc*/, std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  virtual void Relay(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  // State: the percentage 0..100, 255 for uncoupled.
  virtual void Dimmer(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  virtual void LocalMood(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  virtual void TimedLocalMood(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  virtual void GeneralMood(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  virtual void Temperature(std::int16_t /*sens*/, double /*state*/) {}
  virtual void Light(std::int16_t /*sens*/, double /*state*/) {}
  virtual void Humidity(std::int16_t /*sens*/, double /*state*/) {}
  virtual void Audio(std::int16_t /*zone*/, std::int16_t /*state*/) {}
  virtual void TemperatureSet(std::int16_t /*sens*/, double /*state*/) {}
  virtual void LightSet(std::int16_t /*sens*/, double /*state*/) {}
  virtual void Regime(std::int16_t /*state*/) {}
  virtual void Flag(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  virtual void Proces(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
  virtual void Condition(std::int16_t /*nbr*/, std::int16_t /*state*/) {}
};

// The container's side of the control's timer, port and send wait.
class DcuHost {
 public:
  virtual ~DcuHost() = default;
  // DcuTimer was started or stopped. While it runs the container calls
  // Duvantor::DcuTimer_Timer every kDcuTickMs.
  virtual void TimerRunning(bool /*running*/) {}
  // The port was opened (a descriptor that polls readable when received
  // bytes are waiting, or -1 when the port has none) or closed (-1). The
  // container calls Duvantor::DcuComm_OnComm when the descriptor is
  // readable.
  virtual void PortDescriptor(int /*descriptor*/) {}
  // Monotonic time, for the deadline of the send wait.
  virtual std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }
  // One pause of the send wait, at most `slice` long. Return false (the
  // default) to let the control sleep on its port and read what arrives;
  // a container that runs its event loop here returns true. Calls into the
  // control from that loop are refused with -1 until the send is over.
  virtual bool WaitSlice(std::chrono::milliseconds /*slice*/) { return false; }
};

}  // namespace vendolar
