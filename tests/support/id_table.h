#pragma once
// Test string tables. The documented base ids of every language block, and a
// table whose texts name their own resource id ("10991"), so a wrong offset
// or id cannot pass unnoticed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/string_table.h"

namespace vendolar::testing {

// The base ids every block holds (the Dutch block at 10000 lacks 919).
const std::vector<std::int32_t>& DocumentedBaseIds();
// The program's own base ids (platform/text_ids.h), held by every block.
const std::vector<std::int32_t>& OwnBaseIds();
inline constexpr std::int32_t kBlockOffsets[] = {0, 5000, 10000, 20000, 30000, 40000, 50000, 60000};

// Every documented and own id of every block, with the decimal resource id
// as text.
MapStringTable IdNamingTable();

// A table that logs every id looked up, in order.
class RecordingTable : public StringTable {
 public:
  explicit RecordingTable(const StringTable& inner) : inner_(inner) {}
  std::optional<std::string> Find(std::int32_t id) const override {
    asked.push_back(id);
    return inner_.Find(id);
  }
  mutable std::vector<std::int32_t> asked;

 private:
  const StringTable& inner_;
};

}  // namespace vendolar::testing
