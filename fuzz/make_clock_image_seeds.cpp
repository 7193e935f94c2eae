// Writes the starting corpus of fuzz_clock_image: received clock tables of
// 100 and 50 lines written from the documented layout, with used lines of
// every clock table and repeat unit, so the fuzzer starts inside the lists.
// Layout of an input: flags, four bytes of minutes for "now", the image.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Image(int n) {
  Bytes image(static_cast<std::size_t>(13 * n + 12), 0);
  for (int i = 0; i < n; i += 3) {
    const std::size_t at = static_cast<std::size_t>(7 * i);
    image[at] = static_cast<std::uint8_t>(i % 24);          // hour
    image[at + 1] = static_cast<std::uint8_t>(i * 7 % 60);  // minute
    image[at + 2] = static_cast<std::uint8_t>(i % 31 + 1);  // day
    image[at + 3] = static_cast<std::uint8_t>(i % 12 + 1);  // month
    image[at + 5] = static_cast<std::uint8_t>(20 + i % 10); // year
    image[at + 6] = static_cast<std::uint8_t>(i % 5);       // table
    image[static_cast<std::size_t>(7 * n + i)] = static_cast<std::uint8_t>(i % 8);      // unit
    image[static_cast<std::size_t>(8 * n + i)] = static_cast<std::uint8_t>(i % 4 + 1);  // count
    image[static_cast<std::size_t>(9 * n + i)] = static_cast<std::uint8_t>(i % 2 + 1);  // type
    image[static_cast<std::size_t>(11 * n + i)] = static_cast<std::uint8_t>(i % 106);   // level
  }
  for (int i = 0; i < n; ++i) image[static_cast<std::size_t>(12 * n + i)] = 0xFF;
  for (int t = 0; t < 5; ++t) image[static_cast<std::size_t>(13 * n + t)] = 0xFE;
  return image;
}

void Write(const std::filesystem::path& dir, const std::string& name, std::uint8_t flags, const Bytes& image) {
  // "Now": some 50 million minutes after 1 January 1930 (the 2020s).
  Bytes input = {flags, 0x80, 0xF0, 0xFA, 0x02};
  input.insert(input.end(), image.begin(), image.end());
  vendolar::fuzzing::WriteSeed(dir / name, input);
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;
  Write(dir, "seed_100_lines", 0x04, Image(100));
  Write(dir, "seed_50_lines", 0x01, Image(50));
  return 0;
}
