// Writes the starting corpus of the clock-file fuzz target from the
// documented layout ("DCU", version, system type, 100 lines of 13 bytes,
// "DCU"): lines of every table and repeat unit dated across the two-digit
// year range, a file of repeated position bytes, and a file that ends after
// its header, so that mutations start from files the reader takes whole.
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <vector>

#include "seed_files.h"

using vendolar::fuzzing::WriteSeed;

namespace {

std::vector<std::uint8_t> File(std::uint8_t version, std::uint8_t systemType,
                               const std::vector<std::array<std::uint8_t, 13>>& lines) {
  std::vector<std::uint8_t> out{'D', 'C', 'U', version, systemType};
  for (std::size_t i = 0; i < 100; ++i) {
    std::array<std::uint8_t, 13> rec{};
    if (i < lines.size()) rec = lines[i];
    out.insert(out.end(), rec.begin(), rec.end());
  }
  out.insert(out.end(), {'D', 'C', 'U'});
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;
  // Minute, Hour, Day, Month, Year, Table, RepeatUnit, RepeatCount,
  // FunctionType, FunctionNumber, Level, NextInTable, TableHead.
  std::vector<std::array<std::uint8_t, 13>> mixed;
  for (std::uint8_t i = 0; i < 100; ++i) {
    const std::uint8_t unit = i % 8;
    const std::uint8_t table = i % 5;
    mixed.push_back({static_cast<std::uint8_t>(i % 60), static_cast<std::uint8_t>(i % 24),
                     static_cast<std::uint8_t>(1 + i % 31), static_cast<std::uint8_t>(1 + i % 12),
                     static_cast<std::uint8_t>(i), table, unit, static_cast<std::uint8_t>(1 + i % 30),
                     static_cast<std::uint8_t>(1 + i % 60), i, static_cast<std::uint8_t>(i * 37), 0xFF, 0xFE});
  }
  for (std::uint8_t type : {0, 1, 3}) WriteSeed(dir / ("seed_mixed_" + std::to_string(type) + ".clk"), File(1, type, mixed));
  std::vector<std::array<std::uint8_t, 13>> pattern(100);
  for (std::size_t i = 0; i < 100; ++i)
    for (std::size_t b = 0; b < 13; ++b) pattern[i][b] = static_cast<std::uint8_t>(i * 13 + b);
  WriteSeed(dir / "seed_pattern.clk", File(7, 4, pattern));
  WriteSeed(dir / "seed_header_only.clk", std::vector<std::uint8_t>{'D', 'C', 'U', 1, 0});
  // With the bytes that choose week 520 and a point on Monday 07:00.
  auto far = File(1, 0, mixed);
  far.insert(far.end(), {0x02, 0x08, 73, 20, 5, 70});
  WriteSeed(dir / "seed_week520.clk", far);
  return 0;
}
