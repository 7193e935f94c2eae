#pragma once
// Moving one table between the PC and the central unit: the table command
// and its echo, numbered checksummed blocks each acknowledged, the closing
// empty block after a full one. Short blocks carry up to 15 data bytes (both
// directions), long blocks up to 255 (sent only, for the display images).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/central_tables.h"
#include "link/connect.h"
#include "link/link_result.h"

namespace vendolar {

class Waits;

inline constexpr std::uint8_t kAckAccepted = 0xC0;
inline constexpr std::uint8_t kAckRefused = 0xE0;
inline constexpr std::uint8_t kEndByte = 0x60;
inline constexpr std::size_t kShortBlockMax = 15;
inline constexpr std::size_t kLongBlockMax = 255;

enum class BlockMode { Short, Long };

// Table command bytes.
constexpr std::uint8_t SendCommand(std::uint8_t table, BlockMode mode) {
  return static_cast<std::uint8_t>(table | (mode == BlockMode::Long ? 0x40 : 0xA0));
}
constexpr std::uint8_t ReceiveCommand(std::uint8_t table) { return static_cast<std::uint8_t>(table | 0x80); }

// The bytes of one block as they go on the wire (header, data, checksum).
// Short: `block` is the block counter, of which only the low 4 bits are
// sent; data holds at most 15 bytes. Long: `block` is 1..255, data at most
// 255 bytes. Data beyond the maximum is not taken.
std::vector<std::uint8_t> FrameBlock(BlockMode mode, unsigned block, std::span<const std::uint8_t> data);

// The progress of a send: (sent + position) / total × 94 + 5, rounded half
// to even, kept within 0..100; a total of 0 or less counts as all sent.
int SendProgress(std::int32_t sentBytes, std::int32_t position, std::int32_t totalBytes);

// The pause after each data byte of a long block, for the slow receivers
// of the display images.
void PauseLoop(Waits& waits);

// Sends bytes 0..SendCount-1 of the table's send image. `store` gives the
// progress counts (SentBytes, TotalSendBytes), which are only read.
LinkResult SendTable(LinkSession& link, const CentralTableStore& store, int tableNumber, const CentralTable& table,
                     BlockMode mode = BlockMode::Short);

// Fetches table `tableNumber` into the table's received image from index 0.
// The image never grows past its 20,001 bytes: a central unit that sends
// more ends the receive with NoAck.
LinkResult ReceiveTable(LinkSession& link, const CentralTableStore& store, int tableNumber, CentralTable& table);

}  // namespace vendolar
