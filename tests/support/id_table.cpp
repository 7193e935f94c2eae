/*
 * Builds the id lists and the naming table used by the string-table tests. Both id lists expand
 * inclusive ranges into each integer in turn and cache the result in a function-local static on
 * the first call. IdNamingTable then sets, for each block offset, every documented and own id plus
 * that offset to its own decimal text.
 */
#include "support/id_table.h"

#include <string>
#include <utility>

#include "platform/text_ids.h"

namespace vendolar::testing {

const std::vector<std::int32_t>& DocumentedBaseIds() {
  static const std::vector<std::int32_t> ids = [] {
    // The pairs are inclusive at both ends: {3, 8} yields 3, 4, 5, 6, 7 and 8, and {114, 114}
    // yields only 114.
    const std::pair<int, int> ranges[] = {
        {3, 8},       {10, 11},    {13, 22},    {30, 32},    {34, 38},    {50, 51},
        {60, 112},    {114, 114},  {120, 127},  {130, 134},  {136, 144},  {151, 154},
        {160, 160},   {165, 167},  {169, 177},  {200, 208},  {210, 212},  {220, 220},
        {251, 252},   {254, 256},  {258, 279},  {281, 286},  {290, 292},  {301, 303},
        {311, 316},   {401, 405},  {450, 450},  {452, 461},  {500, 509},  {511, 532},
        {550, 553},   {560, 560},  {600, 610},  {613, 621},  {650, 668},  {670, 671},
        {674, 674},   {700, 720},  {740, 741},  {750, 756},  {758, 761},  {780, 781},
        {783, 791},   {801, 803},  {901, 937},  {940, 949},  {951, 960},  {970, 1054},
        {1058, 1076}};
    std::vector<std::int32_t> out;
    for (auto [a, b] : ranges)
      for (int i = a; i <= b; ++i) out.push_back(i);
    return out;
  }();
  return ids;
}

const std::vector<std::int32_t>& OwnBaseIds() {
  static const std::vector<std::int32_t> ids = [] {
    std::vector<std::int32_t> out;
    for (auto [a, b] : kOwnTextIdRanges)
      for (int i = a; i <= b; ++i) out.push_back(i);
    return out;
  }();
  return ids;
}

MapStringTable IdNamingTable() {
  MapStringTable t;
  for (std::int32_t off : kBlockOffsets) {
    for (std::int32_t id : DocumentedBaseIds()) {
      // Id 919 is skipped only in the 10000 block; every other block keeps it.
      if (off == 10000 && id == 919) continue;
      t.Set(off + id, std::to_string(off + id));
    }
    // Own ids are set after the documented ones, so an id in both lists is set twice with the same
    // text.
    for (std::int32_t id : OwnBaseIds()) t.Set(off + id, std::to_string(off + id));
  }
  return t;
}

}  // namespace vendolar::testing
