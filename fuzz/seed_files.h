#pragma once
// What every seed writer does around its seeds: take the corpus folder from
// its command line (made when missing) and write each seed file whole.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

namespace vendolar::fuzzing {

// The one argument, the corpus folder; nullopt (after printing the usage)
// when the command line holds anything else.
inline std::optional<std::filesystem::path> SeedFolder(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argc > 0 ? argv[0] : "seed writer");
    return std::nullopt;
  }
  std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteSeed(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vendolar::fuzzing
