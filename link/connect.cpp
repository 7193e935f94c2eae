/*
 * Opens the port at the project's rate and takes the central unit through the start of the link:
 * optional modem dialling and call-back request, two wake-up sends, the reply DCU, the exchange of
 * identification and version bytes, the challenge answer and a final accept byte. Every attempt
 * reopens the port. A late reply byte or a reply other than DCU sends the loop round again, for up
 * to three attempts, with a two-second pause before each retry. A failed wait, a wrong
 * identification, version or final byte, or a PortFault ends the connect at once.
 */
#include "link/connect.h"

#include <array>
#include <optional>
#include <string>

#include "link/link_constants.h"
#include "link/link_observer.h"
#include "link/port_io.h"
#include "link/waits.h"
#include "platform/serial_port.h"
#include "platform/text_util.h"
#include "project/project.h"

namespace vendolar {

namespace {

constexpr char kLf = '\x0A';
constexpr char kCr = '\x0D';
constexpr std::uint8_t kAccept = 0xC0;

// Trims a modem text and stores it back, left-aligned.
std::string TrimStoreBack(FixedText<50>& field) {
  const std::string trimmed(TrimBlanks(field.View()));
  field.Assign(trimmed);
  return trimmed;
}

}  // namespace

// System types 1 and 2 share one byte; any type outside 0..4 gives 0, and the central unit's
// identification bytes are then compared with that.
std::uint8_t IdentificationByte(std::uint8_t systemType) {
  switch (systemType) {
    case 0: return 0x88;
    case 1:
    case 2: return 0x11;
    case 3: return 0x55;
    case 4: return 0xCC;
    default: return 0x00;
  }
}

// Keeps bytes 0x20..0xFF except 0x7F, so bytes above 0x7F pass through; for example "ATZ\r"
// becomes "ATZ".
std::string ModemSafeText(std::string_view text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out.push_back(c);
  }
  return out;
}

LinkResult ConnectCentral(LinkSession& link, Project& project, int comPort, bool useModem) {
  SerialPort& port = link.port;
  Waits& waits = link.waits;
  PortIo c(link);

  c.Show(0);
  waits.DisableSequenceTimer();
  const std::uint8_t id = IdentificationByte(project.SystemType);
  const std::string settings = std::to_string(project.SystemSettings.Baudrate) + ",n,8,1";

  int tries = 0;
  LinkResult last = LinkResult::Ok;
  for (;;) {
    // (Re)open the port.
    port.SetPortNumber(comPort);
    port.Close();
    // A port that cannot be opened or configured is closed again and ends the connect without a
    // retry.
    if (!port.Open() || !port.SetSettings(settings)) {
      port.Close();
      link.observer.PortRefused();
      return LinkResult::StoppedByUser;
    }
    try {
      ++tries;
      // The count is checked after the reopen, so the fourth pass reopens the port and then
      // returns the failure of the third attempt.
      if (tries > 3) return last;
      if (tries > 1)
        if (const LinkResult r = waits.Wait(2000); r != LinkResult::Ok) return r;
      port.ClearInput();
      port.ClearOutput();
      if (const LinkResult r = waits.Wait(100); r != LinkResult::Ok) return r;

      // Dialling, when a modem is used and no call is up yet.
      if (useModem && !port.CarrierDetect()) {
        // When carrier is already present no dialling is done, so a retry over a call that is
        // still up does not redial.
        c.Show(0, ProgressLabel::ModemInit);
        c.Send({"\n\r", 2});
        if (const LinkResult r = waits.Wait(100); r != LinkResult::Ok) return r;
        const std::string init = ModemSafeText(TrimStoreBack(project.ModemSettings.ModemInit));
        c.Send(init + kLf + kCr);
        if (const LinkResult r = waits.WaitTillSend(); r != LinkResult::Ok) return r;
        if (const LinkResult r = waits.Wait(100); r != LinkResult::Ok) return r;
        const std::string number = ModemSafeText(TrimStoreBack(project.ModemSettings.PhoneNumber));
        c.Send("ATDT" + number + kLf + kCr);
        if (const LinkResult r = waits.WaitTillSend(); r != LinkResult::Ok) return r;
        c.Show(0, ProgressLabel::ModemCarrierWait);
        if (const LinkResult r = waits.WaitTillCD(30000); r != LinkResult::Ok) return r;
      }

      // Call-back request: the call-back text itself never leaves the PC.
      if (useModem && !TrimStoreBack(project.ModemSettings.CallBack).empty()) {
        c.Send(std::string(link.constants.A()) + kCr);
        c.Show(0, ProgressLabel::ModemCallbackWait);
        if (const LinkResult r = waits.WaitTillCD(30000); r != LinkResult::Ok) return r;
        if (const LinkResult r = waits.Wait(500); r != LinkResult::Ok) return r;
      }

      // Wake-up.
      port.ClearInput();
      port.ClearOutput();
      // Input was cleared just above, so what the modem sent while dialling is not read as the
      // identification reply.
      c.Show(1);
      c.Send(std::string("\xF0\x00", 2) + std::string(link.constants.A()));
      if (const LinkResult r = waits.WaitTillSend(); r != LinkResult::Ok) return r;
      if (const LinkResult r = waits.Wait(1000); r != LinkResult::Ok) return r;
      c.Show(2);
      c.Send(std::string("\xF0\xFF", 2) + std::string(link.constants.B()));
      if (const LinkResult r = waits.WaitTillSend(); r != LinkResult::Ok) return r;

      // The identification reply.
      std::array<std::uint8_t, 3> reply{};
      // Per-byte waits in milliseconds; the loop stops at the first byte that does not arrive
      // within its wait.
      constexpr int kReplyWaits[3] = {2000, 1500, 1500};
      LinkResult r = LinkResult::Ok;
      for (std::size_t i = 0; i < reply.size() && r == LinkResult::Ok; ++i) r = c.Receive(kReplyWaits[i], reply[i]);
      if (r == LinkResult::Ok && !(reply[0] == 'D' && reply[1] == 'C' && reply[2] == 'U'))
        r = LinkResult::NoOrOldCentral;
      // Reply failures are retried, not returned: the attempt's result is kept in last for when
      // the tries run out.
      if (r != LinkResult::Ok) {
        last = r;
        continue;
      }

      // Identification exchange and challenge.
      c.Show(3);
      c.SendByte(0xF0);
      c.SendByte(id);
      c.SendByte(kLinkVersion);
      if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
      // Identification (2), version (2), one byte not used, the challenge.
      std::array<std::uint8_t, 6> got{};
      constexpr int kExchangeWaits[6] = {1500, 500, 1000, 500, 500, 100};
      for (std::size_t i = 0; i < got.size() && r == LinkResult::Ok; ++i) r = c.Receive(kExchangeWaits[i], got[i]);
      if (r != LinkResult::Ok) {
        last = r;
        continue;
      }
      // The answer comes from the sixth received byte and the handshake mask; it is sent before
      // the identification and version are checked.
      const std::uint8_t answer = ChallengeAnswer(got[5], link.constants.HandshakeMask);
      c.Show(4);
      c.SendByte(answer);
      if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
      if (got[0] != id || got[1] != id) return LinkResult::WrongCentral;
      if (got[2] != kLinkVersion) return LinkResult::SoftwareIncompatible;

      std::uint8_t final = 0;
      // A missing final byte is retried like the other reply bytes; only a wrong value ends the
      // connect.
      if (r = c.Receive(500, final); r != LinkResult::Ok) {
        last = r;
        continue;
      }
      if (final != kAccept) return LinkResult::WrongInit;
      link.observer.Beep();
      c.Show(5);
      return LinkResult::Ok;
    } catch (const PortFault&) {
      return LinkResult::CommunicationProblem;
    }
  }
}

}  // namespace vendolar
