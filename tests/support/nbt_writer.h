#pragma once
// Writes Galdrin project files for the tests, from the documented record
// layouts (field widths in file order) and section tables of each file
// version. Every field can be addressed by section, entry and field path
// ("Inputs[3].Name") to read back what was written or to set a value.
//
// A new file is filled either with a pattern that depends on the byte's
// position in the file (so a field read from a slipped offset shows), or
// empty (texts all spaces, numbers 0).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vendolar::testing {

enum class NbtFieldType { U8, I16, I32, Text };

struct NbtRecordLayout;

struct NbtFieldLayout {
  std::string name;
  NbtFieldType type = NbtFieldType::U8;  // element type when `record` is null
  int width = 1;                         // text: characters
  int count = 1;                         // array elements; 1 = a single value
  const NbtRecordLayout* record = nullptr; // nested record elements
};

struct NbtRecordLayout {
  std::string name;
  std::vector<NbtFieldLayout> fields;
  int Size() const;
};

// The capacity limits that size the sections of a file.
struct NbtLimits {
  int MaxInterfaces = 0, MaxSensors = 0, MaxAudioZones = 0, MaxOutputModules = 0;
  int MaxTimedFunctions = 0, MaxFlags = 0, MaxIfThenElse = 0, MaxConditions = 0;
  int MaxMotors = 0, MaxLocalMoods = 0;
};
// The documented limits of system type 0, 1 or 3.
NbtLimits NbtLimitsFor(int systemType);

struct NbtSectionLayout {
  std::string list;  // the list or settings record filled
  const NbtRecordLayout* record = nullptr;
  int fixedCount = 0;            // used when `limit` is null
  int NbtLimits::*limit = nullptr;
  int plus = 0;                  // added to the limit (Interfaces: 1)
  std::vector<int> byType;       // when not empty: the count for system types 0 to 4
  int Count(const NbtLimits& limits, int systemType = -1) const {
    if (!byType.empty()) {
      if (systemType < 0 || systemType >= static_cast<int>(byType.size()))
        throw std::invalid_argument("the count of this section follows the system type");
      return byType[static_cast<std::size_t>(systemType)];
    }
    return limit ? limits.*limit + plus : fixedCount;
  }
};

// The body of one file version: its sections in file order, each of the
// current or of an older record layout, its count fixed, a limit, or chosen
// by the system type.
struct NbtVersionLayout {
  int version = 0;
  bool digitSystemType = false;  // the type byte is an ASCII digit
  bool trailer = true;
  std::vector<NbtSectionLayout> sections;
};

const NbtVersionLayout& NbtVersion67();
// The layout of any version the writer knows (67 and the older ones).
const NbtVersionLayout& NbtVersion(int version);

enum class NbtFill { Pattern, Empty };

// The pattern byte at a file offset.
std::uint8_t NbtPatternByte(std::size_t offset);

class NbtFile {
 public:
  // A complete file of the version for the system type. Types other than
  // 0, 1, 3 need the limits the reader will apply given explicitly.
  NbtFile(const NbtVersionLayout& layout, int systemType, NbtFill fill = NbtFill::Pattern);
  NbtFile(const NbtVersionLayout& layout, int systemType, const NbtLimits& limits,
          NbtFill fill = NbtFill::Pattern);

  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Offset of a field: section by list name, entry index, field path. An
  // empty path gives the record's start.
  std::size_t Offset(std::string_view list, int index, std::string_view path = {}) const;
  // Offset where a section starts / the body ends (the trailer starts).
  std::size_t SectionStart(std::string_view list) const;
  std::size_t BodyEnd() const { return bodyEnd_; }

  std::uint8_t U8(std::string_view list, int index, std::string_view path) const;
  std::int16_t I16(std::string_view list, int index, std::string_view path) const;
  std::int32_t I32(std::string_view list, int index, std::string_view path) const;
  std::string Text(std::string_view list, int index, std::string_view path) const;

  void SetU8(std::string_view list, int index, std::string_view path, std::uint8_t v);
  void SetI16(std::string_view list, int index, std::string_view path, std::int16_t v);
  void SetI32(std::string_view list, int index, std::string_view path, std::int32_t v);
  // Windows-1252 bytes, padded with spaces or cut to the field's width.
  void SetText(std::string_view list, int index, std::string_view path, std::string_view text);

  void Save(const std::filesystem::path& path) const;

 private:
  struct Located {
    std::size_t offset;
    const NbtFieldLayout* field;
  };
  Located Locate(std::string_view list, int index, std::string_view path) const;
  void Write(int systemType, const NbtLimits& limits, NbtFill fill);
  void FillEmpty(std::size_t offset, const NbtRecordLayout& record);

  const NbtVersionLayout& layout_;
  NbtLimits limits_;
  int systemType_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> sectionStarts_;
  std::size_t bodyEnd_ = 0;
};

}  // namespace vendolar::testing
