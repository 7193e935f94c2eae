// Writes the starting corpus of fuzz_project: the demo project and
// version-67 files of each system type (every byte from the position
// pattern, or empty fields), and a few older versions, each after clock
// lines that name functions of many types, levels and repeats.
//
// Layout of an input: an options byte, the use of the project, the number of
// clock lines, the lines (13 bytes each), then the project file.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "demo_project.h"
#include "seed_files.h"
#include "support/nbt_writer.h"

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

// The target's uses: info texts, lists, module texts, memory tables, display
// image, clock table.
constexpr int kUses = 6;

Bytes Seed(std::uint8_t options, int use, int lines, const Bytes& project) {
  Bytes out = {options, static_cast<std::uint8_t>(use), static_cast<std::uint8_t>(lines)};
  const Bytes l = ClockLines(lines);
  out.insert(out.end(), l.begin(), l.end());
  out.insert(out.end(), project.begin(), project.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vendolar::testing;
  using vendolar::fuzzing::WriteSeed;
  try {
    const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const std::filesystem::path& dir = *folder;
    const Bytes demo = DemoProject().bytes();
    const Bytes pattern = NbtFile(NbtVersion67(), 0, NbtFill::Pattern).bytes();
    for (int use = 0; use < kUses; ++use) {
      WriteSeed(dir / ("seed_demo_" + std::to_string(use)), Seed(0x03, use, 30, demo));
      WriteSeed(dir / ("seed_pattern_0_" + std::to_string(use)), Seed(static_cast<std::uint8_t>(0x85 + use), use, 100, pattern));
    }
    for (int type : {1, 3}) {
      WriteSeed(dir / ("seed_pattern_" + std::to_string(type)),
                Seed(0x10, kUses + type, 100, NbtFile(NbtVersion67(), type, NbtFill::Pattern).bytes()));
      WriteSeed(dir / ("seed_empty_" + std::to_string(type)),
                Seed(0x90, 4, 10, NbtFile(NbtVersion67(), type, NbtFill::Empty).bytes()));
    }
    int use = 0;
    for (int version : {66, 60, 40, 24, 11}) {
      WriteSeed(dir / ("seed_v" + std::to_string(version)),
                Seed(static_cast<std::uint8_t>(0x24 + version), use++, 20, NbtFile(NbtVersion(version), 1, NbtFill::Pattern).bytes()));
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
