#include "link/port_io.h"

#include <optional>

#include "link/waits.h"
#include "platform/serial_port.h"

namespace vendolar {

// A write that a stop ended (the port gave up waiting for room in its
// queue) is no fault: the next wait that counts reports the stop.
void PortIo::Send(std::string_view bytes) {
  if (!link_.port.Output(bytes) && !link_.waits.Stopped()) throw PortFault{};
}

void PortIo::Send(std::span<const std::uint8_t> bytes) {
  Send(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void PortIo::SendByte(std::uint8_t b) {
  if (!link_.port.OutputByte(b) && !link_.waits.Stopped()) throw PortFault{};
}

std::uint8_t PortIo::Read() {
  const std::optional<std::uint8_t> b = link_.port.Input();
  if (!b) throw PortFault{};
  return *b;
}

LinkResult PortIo::WaitTillReceive(int ms) {
  const LinkResult r = link_.waits.WaitTillReceive(ms);
  Pass(r);
  return r;
}

LinkResult PortIo::Receive(int ms, std::uint8_t& byte) {
  const LinkResult r = WaitTillReceive(ms);
  if (r == LinkResult::Ok) byte = Read();
  return r;
}

void PortIo::Pass(LinkResult r) {
  if (r == LinkResult::CommunicationProblem) throw PortFault{};
}

}  // namespace vendolar
