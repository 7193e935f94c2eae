// Writes the starting corpus of fuzz_project: each base project of
// project_bases.h in some use, after clock lines that name functions of many
// types, levels and repeats, and with a few edits.
//
// Layout of an input: an options byte, the use of the project, the base
// file, the number of clock lines, the lines (13 bytes each), then edits
// (a 3-byte offset, a count, the bytes).
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iterator>
#include <iostream>
#include <string>
#include <vector>

#include "link/central_builders.h"
#include "project_bases.h"
#include "seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Lines over the function types the week chart shows, with levels, tables
// and repeat units of every kind (a few outside what a file should hold).
Bytes ClockLines(int count) {
  static const std::uint8_t kTypes[] = {1, 2, 3, 4, 5, 8, 9, 10, 14, 15, 21, 25, 28, 32, 38, 51, 52, 53, 54, 60, 65, 66};
  Bytes out;
  for (int i = 0; i < count; ++i) {
    const auto b = [](int v) { return static_cast<std::uint8_t>(v); };
    const Bytes line = {b(i * 7 % 60), b(i % 24), b(1 + i % 28), b(1 + i % 12), 26, b(i % 6),
                        b(i % 12),     b(1 + i % 4), kTypes[i % sizeof kTypes], b(i % 40), b(i * 37 % 256),
                        b(i + 1),      b(i % 5)};
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// An edit of the base file: `count` bytes from the offset, or the end of the
// file there when the bytes are empty.
struct Edit {
  std::uint32_t offset;
  Bytes bytes;
};

int UseOf(vendolar::fuzzing::ProjectUse use) { return static_cast<int>(use); }

Bytes Seed(std::uint8_t options, int use, int base, int lines, const std::vector<Edit>& edits = {}) {
  Bytes out = {options, static_cast<std::uint8_t>(use), static_cast<std::uint8_t>(base),
               static_cast<std::uint8_t>(lines)};
  const Bytes l = ClockLines(lines);
  out.insert(out.end(), l.begin(), l.end());
  for (const Edit& e : edits) {
    out.insert(out.end(), {static_cast<std::uint8_t>(e.offset), static_cast<std::uint8_t>(e.offset >> 8),
                           static_cast<std::uint8_t>(e.offset >> 16), static_cast<std::uint8_t>(e.bytes.size())});
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vendolar::fuzzing;
  try {
    const auto folder = SeedFolder(argc, argv);
    if (!folder) return 2;
    const std::filesystem::path& dir = *folder;
    // Every use of the demo project and of the largest project, one memory
    // table after another among them.
    for (int use = 0; use < kUses; ++use) {
      WriteSeed(dir / ("seed_demo_" + std::to_string(use)), Seed(0x03, use, kDemoBase, 30));
      WriteSeed(dir / ("seed_pattern_0_" + std::to_string(use)),
                Seed(static_cast<std::uint8_t>(0x85 + use), use + kUses * (use * 3), kPatternBase0, 100));
    }
    for (std::size_t table = 0; table < std::size(vendolar::kCentralTableNumbers); ++table)
      WriteSeed(dir / ("seed_table_" + std::to_string(table)),
                Seed(0x01, UseOf(ProjectUse::OneTable) + kUses * static_cast<int>(table), kPatternBase0, 0));
    for (int i : {1, 2}) {
      const std::string type = i == 1 ? "1" : "3";
      WriteSeed(dir / ("seed_pattern_" + type), Seed(0x10, kUses + i, kPatternBase0 + i, 100));
      WriteSeed(dir / ("seed_empty_" + type), Seed(0x90, UseOf(ProjectUse::DisplayImage), kEmptyBase1 + i - 1, 10));
    }
    const int bases = static_cast<int>(ProjectBases().size());
    for (int i = 0; i < bases - kOldVersionBases; ++i)
      WriteSeed(dir / ("seed_old_" + std::to_string(i)), Seed(static_cast<std::uint8_t>(0x24 + i), i, kOldVersionBases + i, 20));
    // A cut file and one with a few bytes overwritten at the start.
    WriteSeed(dir / "seed_cut", Seed(0x00, UseOf(ProjectUse::ClockTable), kDemoBase, 5, {{40000, {}}}));
    WriteSeed(dir / "seed_edited", Seed(0x00, UseOf(ProjectUse::DisplayImage), kDemoBase, 5,
                                        {{8, {0xFF, 0xFF, 0xFF, 0xFF}}, {20000, {0, 0}}}));
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
