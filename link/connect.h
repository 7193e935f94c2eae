#pragma once
// Bringing the central unit to the point where it takes table commands:
// the port opened with the project's rate, the modem dialled when asked
// (with an optional call-back request), the wake-up, the identification
// reply "DCU", the exchange of identification and version bytes and the
// answer to the central unit's challenge.
#include <cstdint>
#include <string>
#include <string_view>

#include "link/link_result.h"

namespace vendolar {

struct LinkConstants;
class LinkObserver;
class SerialPort;
class Waits;
struct Project;

// What one transfer works with.
struct LinkSession {
  SerialPort& port;
  Waits& waits;
  LinkObserver& observer;
  const LinkConstants& constants;
};

inline constexpr std::uint8_t kLinkVersion = 41;

// The identification pair the central unit of a system type answers with.
std::uint8_t IdentificationByte(std::uint8_t systemType);

// A modem text as it goes to the modem: every control character (below 32,
// and 127) taken out, so a project file cannot add commands of its own.
std::string ModemSafeText(std::string_view text);

// Connects on port `comPort` at the project's baud rate. Trims the modem
// texts it uses and stores them back. Returns Ok with the port open; on
// failure the port is left open unless it could not be opened.
LinkResult ConnectCentral(LinkSession& link, Project& project, int comPort, bool useModem);

}  // namespace vendolar
