/*
 * Allocates the store's tables and shortens each built image into its send image by dropping the
 * trailing zero bytes within its nominal length. TrimTables also sums the send counts into the
 * total that send progress reads.
 */
#include "link/central_tables.h"

#include <algorithm>

namespace vendolar {

void AllocCentralTables(CentralTableStore& store, std::int16_t count) {
  store.CentralTableCount = count;
  store.CentralTables.clear();
  // Tables are indexed 0..count, hence count + 1 slots; a negative count leaves the store empty,
  // though the count is still recorded.
  if (count >= 0) store.CentralTables.resize(static_cast<std::size_t>(count) + 1);
}

void ClearDisplayImage(CentralTableStore& store) {
  std::fill(store.DisplayImage.RawBytes.begin(), store.DisplayImage.RawBytes.end(), std::uint8_t{0});
}

void TrimTable(CentralTable& table) {
  // A nominal length past the area is outside every builder's range; only
  // the area's bytes are ever looked at.
  const int area = static_cast<int>(std::min(table.RawBytes.size(), table.SendBytes.size()));
  const int nominal = std::clamp<int>(table.RawCount, 0, area);
  int last = nominal - 1;
  while (last >= 0 && table.RawBytes[static_cast<std::size_t>(last)] == 0) --last;
  // Example: RawCount 10 with bytes 5..9 zero leaves last = 4, so RawCount becomes the last index
  // 4 and SendCount 5. An all-zero image gives -1 and 0.
  table.RawCount = static_cast<std::int16_t>(last);
  std::copy_n(table.RawBytes.begin(), last + 1, table.SendBytes.begin());
  table.SendCount = static_cast<std::int16_t>(last + 1);
}

void TrimTables(CentralTableStore& store, int first, int last) {
  // The total is reset here, so it covers only the tables trimmed in this range.
  store.TotalSendBytes = 0;
  for (int t = std::max(first, 0); t <= last && t < static_cast<int>(store.CentralTables.size()); ++t) {
    CentralTable& table = store.CentralTables[static_cast<std::size_t>(t)];
    TrimTable(table);
    store.TotalSendBytes += table.SendCount;
  }
}

void TrimDisplayImage(CentralTableStore& store) { TrimTable(store.DisplayImage); }

}  // namespace vendolar
