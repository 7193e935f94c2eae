#pragma once
// The port as the connection and the block transfer use it: every write,
// read and counting wait checked at once. A fault of the port (a refused
// write, a byte that was announced and cannot be read, a wait that finds
// the port closed or gone) throws PortFault, which ends the connection or
// the transfer with 650 before anything more is written. A write refused
// after a stop was asked is the stop's doing, no fault.
#include <cstdint>
#include <span>
#include <string_view>

#include "link/connect.h"
#include "link/link_observer.h"
#include "link/link_result.h"

namespace vendolar {

struct PortFault {};

class PortIo {
 public:
  explicit PortIo(LinkSession& link) : link_(link) {}

  void Send(std::string_view bytes);
  void Send(std::span<const std::uint8_t> bytes);
  void SendByte(std::uint8_t b);
  // The next received byte; a fault when none is waiting.
  std::uint8_t Read();
  // The wait's result (Ok, NoAnswer or StoppedByUser).
  LinkResult WaitTillReceive(int ms);
  // Waits for one byte and reads it: Ok, or the wait's result.
  LinkResult Receive(int ms, std::uint8_t& byte);
  // A wait whose result does not count: a stop or a time-out during it is
  // picked up by the next wait that counts; only a fault of the port ends
  // the run at once.
  void Pass(LinkResult r);
  void Show(int percent, ProgressLabel label = ProgressLabel::Percent) { link_.observer.Progress(percent, label); }

  LinkSession& Link() { return link_; }

  // Runs `run`; a PortFault inside it ends it with CommunicationProblem.
  template <typename F>
  static LinkResult Guarded(F run) {
    try {
      return run();
    } catch (const PortFault&) {
      return LinkResult::CommunicationProblem;
    }
  }

 private:
  LinkSession& link_;
};

}  // namespace vendolar
