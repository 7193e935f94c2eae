#include "shell/status_texts.h"

#include <system_error>

#include "platform/text_ids.h"

namespace vendolar {

namespace {

// The French block: a count of 0 takes the singular as 1 does, and a
// semicolon has a no-break space before it, as in the block's own texts.
constexpr std::int32_t kFrenchOffset = 20000;

std::string Join(const Texts& texts) { return texts.Offset() == kFrenchOffset ? "\u00A0; " : "; "; }

// Numbers, ports and system texts (which may name a path) are filled in
// isolated, so that they keep their own order in a right-to-left sentence.
std::string Number(const Texts& texts, long long n) { return texts.Isolated(std::to_string(n)); }

std::string Count(const Texts& texts, int n, int one, int many) {
  const bool singular = n == 1 || (n == 0 && texts.Offset() == kFrenchOffset);
  return FillText(texts.LoadText(singular ? one : many), {Number(texts, n)});
}

std::string SystemMessage(int error) { return std::generic_category().message(error); }

}  // namespace

std::string PortName(int port) { return "COM" + std::to_string(port); }

std::string TransferStatusText(const Texts& texts, const TransferReport& r) {
  const std::string port = texts.Isolated(PortName(r.port));
  const auto partOfATable = [&] { return Join(texts) + texts.LoadText(kTextPartOfATable); };
  switch (r.kind) {
    case TransferReport::Kind::NotTried:
      return texts.LoadText(kTextNothingTransferred);
    case TransferReport::Kind::PortRefused:
      return FillText(texts.LoadText(kTextPortCannotOpen), {port, texts.Isolated(r.reason)});
    case TransferReport::Kind::Stopped:
      if (!r.send) return FillText(texts.LoadText(kTextReceiveCancelled), {port});
      // Before the central unit accepted the connection nothing of a table
      // went over the line.
      return FillText(texts.LoadText(kTextSendCancelled), {port}) + (r.connected ? partOfATable() : std::string());
    case TransferReport::Kind::Failed: {
      const std::string why = texts.LoadText(TextId(r.failure));
      if (!r.send) return FillText(texts.LoadText(kTextReceiveFailed), {port, why});
      std::string text = FillText(texts.LoadText(kTextSendFailed), {port, why});
      if (r.connected) text += partOfATable();
      return text;
    }
    case TransferReport::Kind::Done:
      break;
  }
  const std::string tables = FillText(texts.LoadText(kTextTables), {Number(texts, r.tables)});
  if (r.installation) {
    // The clock table (ticked at a retry) went in the last attempt, which
    // succeeded: it is named after the rest.
    const auto withClocks = [&](const std::string& rest) {
      return r.clocks ? FillText(texts.LoadText(kTextAndClockTable), {rest}) : rest;
    };
    if (!r.send) return FillText(texts.LoadText(kTextInstallationReceived), {port, withClocks(tables)});
    return FillText(texts.LoadText(kTextInstallationSent),
                    {port, tables, withClocks(Count(texts, r.touchScreens, kTextTouchScreen, kTextTouchScreens))});
  }
  if (!r.clocks) return texts.LoadText(kTextNothingTransferred);
  return FillText(texts.LoadText(r.send ? kTextClocksSent : kTextClocksReceived),
                  {port, Count(texts, r.clockLines, kTextLine, kTextLines)});
}

std::string TestOpenFailureReason(int init, const std::string& openError, const std::filesystem::path& device,
                                  std::int32_t baudrate) {
  switch (init) {
    case -2:
      if (device.empty()) return SystemMessage(ENODEV);
      return device.string() + ": " + SystemMessage(ENOENT);
    case -3:
      return std::to_string(baudrate) + ": " + SystemMessage(EINVAL);
    default:
      return openError.empty() ? SystemMessage(EIO) : openError;
  }
}

std::string TestStatusText(const Texts& texts, const TestCommandResult& result, int port, const std::string& reason,
                           const std::vector<TestReply>& replies) {
  const std::string name = texts.Isolated(PortName(port));
  if (result.init != 0) return FillText(texts.LoadText(kTextTestCannotOpen), {name, texts.Isolated(reason)});
  if (!result.sent) return texts.LoadText(kTextTestNoLine);
  if (*result.sent == -2 || *result.sent == -3) return texts.LoadText(kTextTestOutOfRange);
  if (*result.sent != 0) return FillText(texts.LoadText(kTextTestSendFailed), {name});
  std::string text = FillText(texts.LoadText(kTextTestSent), {name});
  for (const TestReply& reply : replies) {
    text += Join(texts);
    if (reply.kind == TestReply::Kind::Acknowledged)
      text += texts.LoadText(kTextTestAcknowledged);
    else
      text += FillText(texts.LoadText(kTextTestReport),
                       {Number(texts, reply.type), Number(texts, reply.number), Number(texts, reply.state)});
  }
  return text;
}

}  // namespace vendolar
