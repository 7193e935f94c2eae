// Writes the starting corpus of the project-file fuzz target: complete
// version-67 files of each system type, one with every byte from the
// position pattern and one with empty fields, and one pattern file of each
// older version the loader reads, so that mutations start inside every
// section of every body layout rather than at the header.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "seed_files.h"
#include "support/nbt_writer.h"

int main(int argc, char** argv) {
  using namespace vendolar::testing;
  try {
    const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
    if (!folder) return 2;
    const std::filesystem::path& dir = *folder;
    for (int type : {0, 1, 3}) {
      NbtFile pattern(NbtVersion67(), type, NbtFill::Pattern);
      pattern.Save(dir / ("seed_pattern_" + std::to_string(type) + ".nbt"));
      NbtFile empty(NbtVersion67(), type, NbtFill::Empty);
      empty.Save(dir / ("seed_empty_" + std::to_string(type) + ".nbt"));
    }
    for (int version : {66, 65, 64, 63, 60, 40, 38, 37, 28, 27, 26, 25, 24, 11, 10}) {
      NbtFile older(NbtVersion(version), 1, NbtFill::Pattern);
      older.Save(dir / ("seed_v" + std::to_string(version) + ".nbt"));
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
