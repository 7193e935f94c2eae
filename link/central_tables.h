#pragma once
// The central unit's memory tables as the link sends and receives them:
// numbered tables 0 to 21 (18 is the clock table) and the touch-screen
// display image, each with a send area, a raw image and a receive area of
// 20,001 bytes, and the byte counts of a transfer's progress.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vendolar {

inline constexpr std::size_t kTableAreaSize = 20001;  // indexes 0 to 20000
inline constexpr std::int16_t kLastTableNumber = 21;
inline constexpr int kClockTableNumber = 18;
// The display image's store: the longest image the 16-bit counts can send.
// A fully used project's image passes the 20,001 bytes of a memory table.
inline constexpr std::size_t kDisplayImageSize = 32767;

struct CentralTable {
  std::int16_t SendCount = 0;  // bytes of SendBytes to send (set by TrimTable)
  std::vector<std::uint8_t> SendBytes = std::vector<std::uint8_t>(kTableAreaSize);
  // Nominal length written by the table's builder; after TrimTable the
  // index of the last non-zero byte (-1 when there is none).
  std::int16_t RawCount = 0;
  std::vector<std::uint8_t> RawBytes = std::vector<std::uint8_t>(kTableAreaSize);
  std::int16_t RecvCount = 0;
  std::vector<std::uint8_t> RecvBytes = std::vector<std::uint8_t>(kTableAreaSize);
};

// A table whose three areas hold `size` bytes each.
inline CentralTable CentralTableOfSize(std::size_t size) {
  CentralTable t;
  t.SendBytes.assign(size, 0);
  t.RawBytes.assign(size, 0);
  t.RecvBytes.assign(size, 0);
  return t;
}

// The table store of one run. A builder of table t writes its image into
// CentralTables[t].RawBytes from index 0 and sets RawCount to the table's
// nominal length; TrimTable then makes the send image.
struct CentralTableStore {
  std::vector<CentralTable> CentralTables;  // index = table number
  std::int16_t CentralTableCount = 0;       // upper index of CentralTables
  CentralTable DisplayImage = CentralTableOfSize(kDisplayImageSize);  // kept for the whole run
  std::int32_t TotalSendBytes = 0;          // progress denominator
  std::int32_t SentBytes = 0;               // bytes of tables already sent
};

// Creates the tables 0..count afresh, every byte and count zero.
void AllocCentralTables(CentralTableStore& store, std::int16_t count);
// Zeroes the display image's raw bytes; its counts stay.
void ClearDisplayImage(CentralTableStore& store);
// Cuts the trailing zero bytes of the raw image (below its nominal length)
// and copies what is left into the send area.
void TrimTable(CentralTable& table);
// Trims tables first..last (those that exist) and sets TotalSendBytes to the
// sum of their send counts.
void TrimTables(CentralTableStore& store, int first, int last);
// Trims the display image; TotalSendBytes is not changed.
void TrimDisplayImage(CentralTableStore& store);

}  // namespace vendolar
