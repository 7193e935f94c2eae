#include "link/block_transfer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "link/bytes.h"
#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/serial_port.h"

namespace vendolar {

namespace {

constexpr int kSendTries = 20;
constexpr int kResends = 6;

int Percent(double value) {
  const double rounded = std::nearbyint(value);
  return static_cast<int>(std::clamp(rounded, 0.0, 100.0));
}

// A fault of the port inside a transfer ends it with 650.
struct PortFault {};

class Transfer {
 public:
  explicit Transfer(LinkSession& link) : link_(link) {}

  void Send(std::span<const std::uint8_t> bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!link_.port.Output(view)) throw PortFault{};
  }
  void SendByte(std::uint8_t b) {
    if (!link_.port.OutputByte(b)) throw PortFault{};
  }
  std::uint8_t Read() {
    const std::optional<std::uint8_t> b = link_.port.Input();
    if (!b) throw PortFault{};
    return *b;
  }
  LinkResult WaitTillReceive(int ms) {
    const LinkResult r = link_.waits.WaitTillReceive(ms);
    if (r == LinkResult::CommunicationProblem) throw PortFault{};
    return r;
  }
  // A wait whose result does not count: a stop or a time-out during it is
  // picked up by the next wait that counts; only a fault of the port ends
  // the transfer at once, before anything more is written.
  void Pass(LinkResult r) {
    if (r == LinkResult::CommunicationProblem) throw PortFault{};
  }
  void Show(int percent) { link_.observer.Progress(percent, ProgressLabel::Percent); }

 private:
  LinkSession& link_;
};

}  // namespace

std::vector<std::uint8_t> FrameBlock(BlockMode mode, unsigned block, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  if (mode == BlockMode::Short) {
    data = data.first(std::min(data.size(), kShortBlockMax));
    const auto header = static_cast<std::uint8_t>(((block & 15u) << 4) | data.size());
    out.push_back(header);
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(Sum8(data, header));
  } else {
    data = data.first(std::min(data.size(), kLongBlockMax));
    const auto number = static_cast<std::uint8_t>(block & 0xFF);
    const auto count = static_cast<std::uint8_t>(data.size());
    out.push_back(number);
    out.push_back(count);
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(Sum8(data, static_cast<std::uint8_t>(number + count)));
  }
  return out;
}

int PauseLoop(Waits& waits) {
  waits.BytePause();
  return 1500;
}

int SendProgress(std::int32_t sentBytes, std::int32_t position, std::int32_t totalBytes) {
  if (totalBytes <= 0) return 99;
  const double part = (static_cast<double>(sentBytes) + position) / static_cast<double>(totalBytes);
  return Percent(part * 94.0 + 5.0);
}

LinkResult SendTable(LinkSession& link, const CentralTableStore& store, int tableNumber, const CentralTable& table,
                     BlockMode mode) {
  Transfer t(link);
  Waits& waits = link.waits;
  if (tableNumber < 0 || tableNumber > 255) return LinkResult::CommunicationProblem;
  const bool longMode = mode == BlockMode::Long;
  const std::size_t maxData = longMode ? kLongBlockMax : kShortBlockMax;
  const std::uint8_t command = SendCommand(static_cast<std::uint8_t>(tableNumber), mode);
  const std::size_t count =
      static_cast<std::size_t>(std::clamp<int>(table.SendCount, 0, static_cast<int>(table.SendBytes.size())));
  const std::span<const std::uint8_t> image(table.SendBytes.data(), count);
  auto progress = [&](std::size_t position) {
    return SendProgress(store.SentBytes, static_cast<std::int32_t>(position), store.TotalSendBytes);
  };

  try {
    // The table command, until the central unit echoes it.
    LinkResult r = LinkResult::Ok;
    for (int attempt = 0; attempt < kSendTries; ++attempt) {
      t.SendByte(command);
      if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
      r = t.WaitTillReceive(480);
      if (r == LinkResult::StoppedByUser) return r;
      if (r == LinkResult::NoAnswer) {
        r = LinkResult::NoTable;
      } else {
        r = t.Read() == command ? LinkResult::Ok : LinkResult::WrongTable;
      }
      t.Pass(waits.Wait(20));
      if (r == LinkResult::Ok) break;
    }
    if (r != LinkResult::Ok) {
      t.SendByte(kEndByte);
      return r;
    }

    std::size_t position = 0;
    unsigned block = longMode ? 1 : 0;
    if (longMode) t.Pass(waits.Wait(1900));
    std::size_t lastBlockSize = 0;
    do {
      if (longMode) {
        waits.DisableSequenceTimer();
        waits.ArmSequenceTimer();
      }
      int resends = 0;
      for (;;) {
        t.Show(progress(position));
        const std::size_t n = std::min(maxData, count - position);
        const std::vector<std::uint8_t> frame = FrameBlock(mode, block, image.subspan(position, n));
        position += n;
        lastBlockSize = n;
        if (longMode) {
          // Block number and count, each followed by 1 ms on a quiet line;
          // then each data byte on its own, with a gap after it that the
          // touch screen's receiver needs.
          for (std::size_t i = 0; i < 2; ++i) {
            t.SendByte(frame[i]);
            t.Pass(waits.Wait(1));
          }
          for (std::size_t i = 0; i < n; ++i) {
            t.Pass(waits.WaitTillSend());
            t.SendByte(frame[2 + i]);
            PauseLoop(waits);
          }
          t.Pass(waits.WaitTillSend());
          t.SendByte(frame.back());
        } else {
          // A short block goes back to back: header, data and checksum in
          // one write.
          t.Send(frame);
        }
        if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
        t.Show(progress(position));

        std::uint8_t ack = kAckRefused;  // no answer in time counts as a refusal
        const LinkResult w = t.WaitTillReceive(3800);
        if (w == LinkResult::StoppedByUser) return w;
        if (w == LinkResult::Ok) ack = t.Read();
        if (ack == kAckRefused && resends < kResends) {
          ++resends;
          position -= n;
          t.Pass(waits.Wait(1000));
          // An acceptance that came after its time must not be taken as
          // the answer to the resent block: it would pair every later
          // acknowledgement with the wrong block.
          link.port.ClearInput();
          continue;
        }
        if (ack != kAckAccepted) {
          // One more chance: a late acceptance.
          const LinkResult late = t.WaitTillReceive(1800);
          if (late == LinkResult::StoppedByUser) return late;
          if (late == LinkResult::NoAnswer) return LinkResult::NoAck;
          if (t.Read() != kAckAccepted) return LinkResult::WrongAck;
        }
        break;
      }
      block = longMode ? (block == 255 ? 1 : block + 1) : block + 1;
      if (longMode) t.Pass(waits.Wait(100));
    } while (position < count);

    if (lastBlockSize == maxData) {
      // The data ended with a full block: an empty block closes the table.
      const std::vector<std::uint8_t> frame = FrameBlock(mode, block, {});
      if (longMode) {
        for (std::uint8_t b : frame) {
          t.SendByte(b);
          t.Pass(waits.Wait(1));
        }
      } else {
        t.Send(frame);
      }
      if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
      const LinkResult w = t.WaitTillReceive(1800);
      if (w == LinkResult::StoppedByUser) return w;
      if (w == LinkResult::NoAnswer) return LinkResult::NoMessage;
      if (t.Read() != kAckAccepted) return LinkResult::WrongMessage;
    }
    if (longMode) {
      t.Pass(waits.Wait(2500));
      link.port.ClearInput();
    }
    t.Show(progress(count));
    return LinkResult::Ok;
  } catch (const PortFault&) {
    return LinkResult::CommunicationProblem;
  }
}

LinkResult ReceiveTable(LinkSession& link, const CentralTableStore& store, int tableNumber, CentralTable& table) {
  Transfer t(link);
  Waits& waits = link.waits;
  if (tableNumber < 0 || tableNumber > 255) return LinkResult::CommunicationProblem;
  const std::uint8_t command = ReceiveCommand(static_cast<std::uint8_t>(tableNumber));

  try {
    t.Pass(waits.Wait(100));
    LinkResult r = LinkResult::Ok;
    for (int attempt = 0; attempt < kSendTries; ++attempt) {
      t.SendByte(command);
      if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
      r = t.WaitTillReceive(4800);
      if (r == LinkResult::StoppedByUser) return r;
      if (r == LinkResult::NoAnswer) {
        r = LinkResult::NoTable;
      } else {
        t.SendByte(kAckAccepted);
        r = t.Read() == command ? LinkResult::Ok : LinkResult::WrongTable;
      }
      if (r == LinkResult::Ok) break;
    }
    if (r != LinkResult::Ok) {
      t.SendByte(kEndByte);
      return r;
    }

    const int tables = store.CentralTableCount;
    const bool single = tables <= 1;
    const double start = single ? 5.0 : std::nearbyint(tableNumber * 94.0 / (tables + 1) + 5.0);
    const double next = single ? 100.0 : std::nearbyint((tableNumber + 1) * 94.0 / (tables + 1) + 5.0);
    const double step = single ? 0.05 : 0.25;
    double p = start;
    std::size_t position = 0;
    for (;;) {
      auto receive = [&](std::uint8_t& byte) {
        const LinkResult w = t.WaitTillReceive(800);
        if (w == LinkResult::NoAnswer) return LinkResult::NoAck;
        if (w != LinkResult::Ok) return w;
        byte = t.Read();
        return LinkResult::Ok;
      };
      std::uint8_t header = 0;
      if (const LinkResult w = receive(header); w != LinkResult::Ok) return w;
      const std::size_t n = header & 15u;
      unsigned sum = header;
      for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t b = 0;
        if (const LinkResult w = receive(b); w != LinkResult::Ok) return w;
        // The central unit's count is not trusted: the store ends at 20000.
        if (position >= kTableAreaSize) return LinkResult::NoAck;
        sum += b;
        table.RecvBytes[position++] = b;
        p += step;
        if (p < next) t.Show(Percent(p));
      }
      std::uint8_t checksum = 0;
      if (const LinkResult w = receive(checksum); w != LinkResult::Ok) return w;
      if (checksum != (sum & 0xFF)) {
        t.SendByte(kAckRefused);
        return LinkResult::NoAck;
      }
      t.SendByte(kAckAccepted);
      if (n == kShortBlockMax) continue;
      // The last block: the rest of its 15 places reads as zero (cut at the
      // end of the store).
      const std::size_t end = std::min(position + (kShortBlockMax - n), kTableAreaSize);
      std::fill(table.RecvBytes.begin() + static_cast<std::ptrdiff_t>(position),
                table.RecvBytes.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
      if (!single) p = next;
      t.Show(Percent(p));
      return LinkResult::Ok;
    }
  } catch (const PortFault&) {
    return LinkResult::CommunicationProblem;
  }
}

}  // namespace vendolar
