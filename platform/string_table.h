#pragma once
// The string table: every translated text of the program by resource id
// (base id + language offset). The built-in table is compiled from the
// language files in resources/.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vendolar {

// The offsets of the eight language blocks: English, Hebrew, Dutch, French,
// German, Spanish, Italian, Portuguese.
inline constexpr std::array<std::int32_t, 8> kLanguageOffsets = {0, 5000, 10000, 20000, 30000, 40000, 50000, 60000};

constexpr bool IsLanguageOffset(std::int32_t offset) {
  return std::find(kLanguageOffsets.begin(), kLanguageOffsets.end(), offset) != kLanguageOffsets.end();
}

class StringTable {
 public:
  virtual ~StringTable() = default;
  // The UTF-8 text with this resource id, or nothing when the table lacks it.
  virtual std::optional<std::string> Find(std::int32_t id) const = 0;
};

// A table held in a map; tests build their own.
class MapStringTable : public StringTable {
 public:
  MapStringTable() = default;
  explicit MapStringTable(std::map<std::int32_t, std::string> texts) : texts_(std::move(texts)) {}
  void Set(std::int32_t id, std::string text) { texts_[id] = std::move(text); }
  void Erase(std::int32_t id) { texts_.erase(id); }
  std::optional<std::string> Find(std::int32_t id) const override {
    auto it = texts_.find(id);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
  }
  const std::map<std::int32_t, std::string>& All() const { return texts_; }

 private:
  std::map<std::int32_t, std::string> texts_;
};

// The program's own table (all eight language blocks), built into the binary.
const StringTable& BuiltInStringTable();

}  // namespace vendolar
