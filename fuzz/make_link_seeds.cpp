// Writes the starting corpus of fuzz_link: a few well-formed central-unit
// answers, so the fuzzer starts inside the handshake and the blocks.
// Layout of an input: mode byte, table byte, then the central unit's bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A short block as the central unit sends it.
void Block(Bytes& out, unsigned number, const Bytes& data) {
  const auto header = static_cast<std::uint8_t>(((number & 15u) << 4) | data.size());
  unsigned sum = header;
  out.push_back(header);
  for (std::uint8_t b : data) {
    out.push_back(b);
    sum += b;
  }
  out.push_back(static_cast<std::uint8_t>(sum & 0xFF));
}

Bytes Handshake(std::uint8_t id) { return {'D', 'C', 'U', id, id, 41, 0, 0, 0x10, 0xC0}; }

}  // namespace

int main(int argc, char** argv) {
  const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;

  Bytes receiveOnly = {0x01, 0x00, 0x80};
  Block(receiveOnly, 0, {1, 2, 3});
  vendolar::fuzzing::WriteSeed(dir / "seed_receive_only", receiveOnly);

  Bytes full = {0x00, 21};
  for (std::uint8_t b : Handshake(0x88)) full.push_back(b);
  full.push_back(0x95);
  Block(full, 0, Bytes(15, 7));
  Block(full, 1, {8, 9});
  vendolar::fuzzing::WriteSeed(dir / "seed_connect_receive", full);

  Bytes modem = {0x38, 18};
  for (std::uint8_t b : Handshake(0x88)) modem.push_back(b);
  modem.push_back(0x92);
  Block(modem, 0, {});
  vendolar::fuzzing::WriteSeed(dir / "seed_modem_callback", modem);
  return 0;
}
