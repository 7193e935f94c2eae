#include "link/block_transfer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "link/bytes.h"
#include "link/port_io.h"
#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/serial_port.h"

namespace vendolar {

namespace {

// The tries of a table command before the transfer gives up, and the
// resends of a refused block.
constexpr int kSendTries = 20;
constexpr int kResends = 6;

// The timings of a table send (ms).
constexpr int kEchoWaitMs = 480;         // for the echo of the table command
constexpr int kAfterCommandMs = 20;      // after each try of the table command
constexpr int kAckWaitMs = 3800;         // for a block's acknowledgement
constexpr int kBeforeResendMs = 1000;    // before a refused block goes again
constexpr int kLateAckWaitMs = 1800;     // for a late acceptance
constexpr int kClosingAckWaitMs = 1800;  // for the acknowledgement of the closing empty block
// Long blocks only: the touch screens' receivers are slow.
constexpr int kBeforeLongDataMs = 1900;  // after the echo, before the first block
constexpr int kLongHeaderByteMs = 1;     // after the block number and after the count
constexpr int kAfterLongBlockMs = 100;   // after each acknowledged block
constexpr int kAfterLongTableMs = 2500;  // after the table, before the input is emptied

// The timings of a table receive (ms).
constexpr int kBeforeReceiveMs = 100;     // before the first try of the table command
constexpr int kReceiveEchoWaitMs = 4800;  // for the echo of the table command
constexpr int kReceiveByteWaitMs = 800;   // for each byte of a block

int Percent(double value) {
  const double rounded = std::nearbyint(value);
  return static_cast<int>(std::clamp(rounded, 0.0, 100.0));
}

// What one table send works through: the bytes to send and where it stands.
struct SendImage {
  std::span<const std::uint8_t> bytes;
  const CentralTableStore& store;
  std::size_t position = 0;
  std::size_t lastBlockSize = 0;

  int Progress(std::size_t at) const {
    return SendProgress(store.SentBytes, static_cast<std::int32_t>(at), store.TotalSendBytes);
  }
};

// The table command, until the central unit echoes it; after the last
// failed try the end byte goes out and the try's result is returned.
LinkResult SendTableCommand(PortIo& io, std::uint8_t command) {
  Waits& waits = io.Link().waits;
  LinkResult r = LinkResult::Ok;
  for (int attempt = 0; attempt < kSendTries; ++attempt) {
    io.SendByte(command);
    if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
    r = io.WaitTillReceive(kEchoWaitMs);
    if (r == LinkResult::StoppedByUser) return r;
    if (r == LinkResult::NoAnswer) {
      r = LinkResult::NoTable;
    } else {
      r = io.Read() == command ? LinkResult::Ok : LinkResult::WrongTable;
    }
    io.Pass(waits.Wait(kAfterCommandMs));
    if (r == LinkResult::Ok) return r;
  }
  io.SendByte(kEndByte);
  return r;
}

// A short block goes back to back: header, data and checksum in one write.
void WriteShortFrame(PortIo& io, std::span<const std::uint8_t> frame) { io.Send(frame); }

// A long block: block number and count, each followed by its pause on the
// line; then each data byte on its own, with a gap after it that the touch
// screen's receiver needs; then the checksum.
void WriteLongFrame(PortIo& io, std::span<const std::uint8_t> frame) {
  Waits& waits = io.Link().waits;
  for (std::size_t i = 0; i < 2; ++i) {
    io.SendByte(frame[i]);
    waits.HeaderPause(kLongHeaderByteMs);
  }
  for (std::size_t i = 2; i + 1 < frame.size(); ++i) {
    io.Pass(waits.WaitTillSend());
    io.SendByte(frame[i]);
    PauseLoop(waits);
  }
  io.Pass(waits.WaitTillSend());
  io.SendByte(frame.back());
}

using WriteFrame = void (*)(PortIo&, std::span<const std::uint8_t>);

// The block at the image's position, numbered `block`, until it is
// acknowledged: a refused one (or one without an answer) goes again up to
// six times; after that only a late acceptance carries it.
LinkResult SendBlock(PortIo& io, SendImage& image, BlockMode mode, unsigned block, WriteFrame write) {
  Waits& waits = io.Link().waits;
  const std::size_t maxData = mode == BlockMode::Long ? kLongBlockMax : kShortBlockMax;
  int resends = 0;
  for (;;) {
    io.Show(image.Progress(image.position));
    const std::size_t n = std::min(maxData, image.bytes.size() - image.position);
    const std::vector<std::uint8_t> frame = FrameBlock(mode, block, image.bytes.subspan(image.position, n));
    image.position += n;
    image.lastBlockSize = n;
    write(io, frame);
    if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
    io.Show(image.Progress(image.position));

    std::uint8_t ack = kAckRefused;  // no answer in time counts as a refusal
    const LinkResult w = io.WaitTillReceive(kAckWaitMs);
    if (w == LinkResult::StoppedByUser) return w;
    if (w == LinkResult::Ok) ack = io.Read();
    if (ack == kAckRefused && resends < kResends) {
      ++resends;
      image.position -= n;
      io.Pass(waits.Wait(kBeforeResendMs));
      // An acceptance that came after its time must not be taken as the
      // answer to the resent block: it would pair every later
      // acknowledgement with the wrong block.
      io.Link().port.ClearInput();
      continue;
    }
    if (ack != kAckAccepted) {
      // One more chance: a late acceptance.
      const LinkResult late = io.WaitTillReceive(kLateAckWaitMs);
      if (late == LinkResult::StoppedByUser) return late;
      if (late == LinkResult::NoAnswer) return LinkResult::NoAck;
      if (io.Read() != kAckAccepted) return LinkResult::WrongAck;
    }
    return LinkResult::Ok;
  }
}

// After data that ended with a full block, the empty block that closes the
// table, and its acknowledgement.
LinkResult CloseWithEmptyBlock(PortIo& io, BlockMode mode, unsigned block, WriteFrame write) {
  write(io, FrameBlock(mode, block, {}));
  if (const LinkResult s = io.Link().waits.WaitTillSend(); s != LinkResult::Ok) return s;
  const LinkResult w = io.WaitTillReceive(kClosingAckWaitMs);
  if (w == LinkResult::StoppedByUser) return w;
  if (w == LinkResult::NoAnswer) return LinkResult::NoMessage;
  if (io.Read() != kAckAccepted) return LinkResult::WrongMessage;
  return LinkResult::Ok;
}

// Short blocks, numbered from 0 (the header keeps the low four bits).
LinkResult SendShortBlocks(PortIo& io, SendImage& image) {
  unsigned block = 0;
  do {
    if (const LinkResult r = SendBlock(io, image, BlockMode::Short, block, WriteShortFrame); r != LinkResult::Ok)
      return r;
    ++block;
  } while (image.position < image.bytes.size());
  if (image.lastBlockSize == kShortBlockMax) return CloseWithEmptyBlock(io, BlockMode::Short, block, WriteShortFrame);
  return LinkResult::Ok;
}

// Long blocks, numbered 1..255 and round again; each block has the whole of
// the block-sequence timer. The closing empty block goes byte by byte, each
// followed by the header pause.
LinkResult SendLongBlocks(PortIo& io, SendImage& image) {
  Waits& waits = io.Link().waits;
  io.Pass(waits.Wait(kBeforeLongDataMs));
  unsigned block = 1;
  do {
    waits.DisableSequenceTimer();
    waits.ArmSequenceTimer();
    if (const LinkResult r = SendBlock(io, image, BlockMode::Long, block, WriteLongFrame); r != LinkResult::Ok)
      return r;
    block = block == 255 ? 1 : block + 1;
    io.Pass(waits.Wait(kAfterLongBlockMs));
  } while (image.position < image.bytes.size());
  if (image.lastBlockSize == kLongBlockMax) {
    const auto closeByteByByte = [](PortIo& out, std::span<const std::uint8_t> frame) {
      for (const std::uint8_t b : frame) {
        out.SendByte(b);
        out.Link().waits.HeaderPause(kLongHeaderByteMs);
      }
    };
    if (const LinkResult r = CloseWithEmptyBlock(io, BlockMode::Long, block, closeByteByByte); r != LinkResult::Ok)
      return r;
  }
  io.Pass(waits.Wait(kAfterLongTableMs));
  io.Link().port.ClearInput();
  return LinkResult::Ok;
}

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

void PauseLoop(Waits& waits) { waits.BytePause(); }

int SendProgress(std::int32_t sentBytes, std::int32_t position, std::int32_t totalBytes) {
  if (totalBytes <= 0) return 99;
  const double part = (static_cast<double>(sentBytes) + position) / static_cast<double>(totalBytes);
  return Percent(part * 94.0 + 5.0);
}

LinkResult SendTable(LinkSession& link, const CentralTableStore& store, int tableNumber, const CentralTable& table,
                     BlockMode mode) {
  if (tableNumber < 0 || tableNumber > 255) return LinkResult::CommunicationProblem;
  const std::uint8_t command = SendCommand(static_cast<std::uint8_t>(tableNumber), mode);
  const std::size_t count =
      static_cast<std::size_t>(std::clamp<int>(table.SendCount, 0, static_cast<int>(table.SendBytes.size())));
  SendImage image{std::span<const std::uint8_t>(table.SendBytes.data(), count), store};
  PortIo io(link);
  return PortIo::Guarded([&] {
    if (const LinkResult r = SendTableCommand(io, command); r != LinkResult::Ok) return r;
    const LinkResult r = mode == BlockMode::Long ? SendLongBlocks(io, image) : SendShortBlocks(io, image);
    if (r != LinkResult::Ok) return r;
    io.Show(image.Progress(count));
    return LinkResult::Ok;
  });
}

LinkResult ReceiveTable(LinkSession& link, const CentralTableStore& store, int tableNumber, CentralTable& table) {
  Waits& waits = link.waits;
  if (tableNumber < 0 || tableNumber > 255) return LinkResult::CommunicationProblem;
  const std::uint8_t command = ReceiveCommand(static_cast<std::uint8_t>(tableNumber));
  PortIo io(link);

  return PortIo::Guarded([&] {
    io.Pass(waits.Wait(kBeforeReceiveMs));
    LinkResult r = LinkResult::Ok;
    for (int attempt = 0; attempt < kSendTries; ++attempt) {
      io.SendByte(command);
      if (const LinkResult s = waits.WaitTillSend(); s != LinkResult::Ok) return s;
      r = io.WaitTillReceive(kReceiveEchoWaitMs);
      if (r == LinkResult::StoppedByUser) return r;
      if (r == LinkResult::NoAnswer) {
        r = LinkResult::NoTable;
      } else {
        io.SendByte(kAckAccepted);
        r = io.Read() == command ? LinkResult::Ok : LinkResult::WrongTable;
      }
      if (r == LinkResult::Ok) break;
    }
    if (r != LinkResult::Ok) {
      io.SendByte(kEndByte);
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
        const LinkResult w = io.Receive(kReceiveByteWaitMs, byte);
        return w == LinkResult::NoAnswer ? LinkResult::NoAck : w;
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
        if (p < next) io.Show(Percent(p));
      }
      std::uint8_t checksum = 0;
      if (const LinkResult w = receive(checksum); w != LinkResult::Ok) return w;
      if (checksum != (sum & 0xFF)) {
        io.SendByte(kAckRefused);
        return LinkResult::NoAck;
      }
      io.SendByte(kAckAccepted);
      if (n == kShortBlockMax) continue;
      // The last block: the rest of its 15 places reads as zero (cut at the
      // end of the store).
      const std::size_t end = std::min(position + (kShortBlockMax - n), kTableAreaSize);
      std::fill(table.RecvBytes.begin() + static_cast<std::ptrdiff_t>(position),
                table.RecvBytes.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{0});
      if (!single) p = next;
      io.Show(Percent(p));
      return LinkResult::Ok;
    }
  });
}

}  // namespace vendolar
