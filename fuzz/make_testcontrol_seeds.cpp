// Writes the starting corpus of fuzz_testcontrol: well-formed replies of the
// central unit to the test control, so the fuzzer starts inside the frames.
// Layout of an input: the tick spacing byte, then the central unit's bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 02, LEN (body + 2), body, the sum of the bytes before the checksum.
void Frame(Bytes& out, const Bytes& body) {
  const std::size_t start = out.size();
  out.push_back(0x02);
  out.push_back(static_cast<std::uint8_t>(body.size() + 2));
  out.insert(out.end(), body.begin(), body.end());
  unsigned sum = 0;
  for (std::size_t i = start; i < out.size(); ++i) sum += out[i];
  out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;
  Bytes all{0};  // no ticks
  Frame(all, {0});
  for (std::uint8_t type : {1, 2, 3, 8, 9, 10, 14, 15, 31, 60, 99}) Frame(all, {8, type, 5, 127});
  for (std::uint8_t kind : {1, 2, 3, 4, 5, 129, 131, 132, 133}) Frame(all, {6, kind, 1, 52});
  Frame(all, {4, 100, 8, 1});
  Frame(all, {9});
  vendolar::fuzzing::WriteSeed(dir / "seed_replies", all);
  Bytes ticked{5, 0xFF, 0x00};  // a tick after every five bytes
  Frame(ticked, {8, 1, 5, 1});
  Frame(ticked, {0});
  vendolar::fuzzing::WriteSeed(dir / "seed_ticks", ticked);
  return 0;
}
