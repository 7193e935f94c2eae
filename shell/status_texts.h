#pragma once
// The main window's status line: what the last transfer or on-line test
// did, in the language in force. Success is told here and nowhere else (no
// box); a failure or a stop never reads as a success. Ports, numbers and the
// system's reasons are isolated in a right-to-left language (Texts::Isolated),
// so they keep their order inside the sentence.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/link_result.h"
#include "platform/texts.h"
#include "shell/test_command.h"

namespace vendolar {

// "COM" and the port number.
std::string PortName(int port);

// What one showing of the transfer window came to: its last attempt, and
// what went in the whole showing (a retry sends only what is left).
struct TransferReport {
  enum class Kind {
    NotTried,     // closed without a transfer over the line
    Done,         // the last attempt succeeded
    Failed,       // the last attempt failed with `failure`
    Stopped,      // the user stopped the last attempt
    PortRefused,  // the port did not open: `reason`
  };
  Kind kind = Kind::NotTried;
  bool send = true;           // the last attempt's direction
  bool installation = false;  // the mode "ALL": memory tables and images
  bool clocks = false;        // the clock table was chosen in the last attempt
  int port = 0;
  int clockLines = 0;    // clock lines in use in the table sent or received
  int tables = 0;        // memory tables sent or received in this showing
  int touchScreens = 0;  // touch screens whose image went in this showing
  LinkResult failure = LinkResult::Ok;
  bool connected = false;  // the central unit had accepted the connection
  std::string reason;
};

std::string TransferStatusText(const Texts& texts, const TransferReport& report);

// What the central unit said while the test control's port was open.
struct TestReply {
  enum class Kind { Acknowledged, Report };
  Kind kind = Kind::Acknowledged;
  int type = 0, number = 0, state = 0;  // Report
};

// Why InitComm refused (`init` -1, -2 or -3), as the system would say it:
// the port's own reason for -1, the device missing for -2, the baud rate
// refused for -3.
std::string TestOpenFailureReason(int init, const std::string& openError, const std::filesystem::path& device,
                                  std::int32_t baudrate);

// The test button's outcome: the port not opened (with `reason`), no line
// selected, the function refused by the control (-2, -3), the send failed
// (-1), or sent (0) with what the central unit said meanwhile.
std::string TestStatusText(const Texts& texts, const TestCommandResult& result, int port, const std::string& reason,
                           const std::vector<TestReply>& replies);

}  // namespace vendolar
