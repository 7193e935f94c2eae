// Writes the starting corpus of fuzz_link: a central unit that answers
// well, for each thing the target runs, so the fuzzer starts inside the
// handshake, the blocks of both directions and the end byte.
//
// Layout of an input: mode, table, choice, send count (2 bytes, low first),
// fault (2 bytes), then the script of the central unit's answers: plain
// bytes, F5 00 for the echo of the byte last written, F5 01 for silence.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kAccept = 0xC0;
constexpr std::uint8_t kRefuse = 0xE0;
const Bytes kEcho = {0xF5, 0x00};
const Bytes kSilence = {0xF5, 0x01};

// Modes (bits 0-2) and flags.
constexpr std::uint8_t kReceiveOne = 0, kSendOne = 1, kSendImage = 2, kSendAll = 3, kReceiveAll = 4,
                       kEndByteAlone = 5, kSendClocks = 6;
constexpr std::uint8_t kConnect = 0x08, kModem = 0x10, kCallBack = 0x20, kCarrier = 0x40;
// Choice bits.
constexpr std::uint8_t kTables = 0x01, kDisplays = 0x02, kOneScreen = 0x04, kClocks = 0x10;
constexpr std::uint16_t kAsBuilt = 0xFFFF;

Bytes Header(std::uint8_t mode, std::uint8_t table, std::uint8_t choice, std::uint16_t count,
             std::uint16_t fault = 0) {
  return {mode,
          table,
          choice,
          static_cast<std::uint8_t>(count & 0xFF),
          static_cast<std::uint8_t>(count >> 8),
          static_cast<std::uint8_t>(fault & 0xFF),
          static_cast<std::uint8_t>(fault >> 8)};
}

void Add(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A short block as the central unit sends it (a data byte F5 escaped).
void Block(Bytes& out, unsigned number, const Bytes& data) {
  const auto header = static_cast<std::uint8_t>(((number & 15u) << 4) | data.size());
  unsigned sum = header;
  out.push_back(header);
  for (std::uint8_t b : data) {
    if (b == 0xF5) out.push_back(0xF5);
    out.push_back(b);
    sum += b;
  }
  const auto check = static_cast<std::uint8_t>(sum & 0xFF);
  if (check == 0xF5) out.push_back(0xF5);
  out.push_back(check);
}

// The identification reply, the exchange with the challenge, the acceptance.
Bytes Handshake(std::uint8_t id) { return {'D', 'C', 'U', id, id, 41, 0, 0, 0x10, kAccept}; }

// The echo of a receive command and a table of two blocks.
void ReceivedTable(Bytes& out, std::uint8_t fill) {
  Add(out, kEcho);
  Block(out, 0, Bytes(15, fill));
  Block(out, 1, {fill, 2, 3});
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;
  using vendolar::fuzzing::WriteSeed;

  Bytes receiveOnly = Header(kReceiveOne, 0, 0, kAsBuilt);
  ReceivedTable(receiveOnly, 1);
  WriteSeed(dir / "seed_receive_only", receiveOnly);

  Bytes connectReceive = Header(kReceiveOne | kConnect, 18, 0, kAsBuilt);
  Add(connectReceive, Handshake(0x88));
  Add(connectReceive, kEcho);
  for (unsigned b = 0; b < 5; ++b) Block(connectReceive, b, Bytes(15, static_cast<std::uint8_t>(b * 7 + 1)));
  Block(connectReceive, 5, {8, 9});
  WriteSeed(dir / "seed_connect_receive_clocks", connectReceive);

  Bytes modem = Header(kReceiveOne | kConnect | kModem | kCallBack | kCarrier, 2, 0, kAsBuilt);
  Add(modem, Handshake(0x88));
  Add(modem, kEcho);
  Block(modem, 0, {});
  WriteSeed(dir / "seed_modem_callback", modem);

  // Two blocks, the first refused once and then accepted late.
  Bytes sendOne = Header(kSendOne, 1, 0, 20);
  Add(sendOne, kEcho);
  sendOne.push_back(kRefuse);
  Add(sendOne, kSilence);
  sendOne.push_back(kAccept);
  sendOne.push_back(kAccept);
  WriteSeed(dir / "seed_send_one", sendOne);

  // A full block and the empty block that closes the table.
  Bytes sendFull = Header(kSendOne, 5, 0, 15);
  Add(sendFull, kEcho);
  sendFull.push_back(kAccept);
  sendFull.push_back(kAccept);
  WriteSeed(dir / "seed_send_full_block", sendFull);

  // Two long blocks of a display image.
  Bytes image = Header(kSendImage, 3, 0, 300);
  Add(image, kEcho);
  image.push_back(kAccept);
  image.push_back(kAccept);
  WriteSeed(dir / "seed_send_image", image);

  // Everything: the handshake, tables 0-21 without 18 of ten bytes each,
  // the image to one touch screen, the clock table, the end byte.
  Bytes sendAll = Header(kSendAll | kConnect, 3, kTables | kDisplays | kOneScreen | kClocks, 10);
  Add(sendAll, Handshake(0x88));
  for (int t = 0; t < 21 + 1 + 1; ++t) {
    Add(sendAll, kEcho);
    sendAll.push_back(kAccept);
  }
  Add(sendAll, kEcho);
  WriteSeed(dir / "seed_send_all", sendAll);

  // Tables 0-21 without 18 received, then the clock table.
  Bytes receiveAll = Header(kReceiveAll | kConnect, 0, kTables | kClocks, kAsBuilt);
  Add(receiveAll, Handshake(0x88));
  for (int t = 0; t < 22; ++t) ReceivedTable(receiveAll, static_cast<std::uint8_t>(t));
  WriteSeed(dir / "seed_receive_all", receiveAll);

  Bytes endByte = Header(kEndByteAlone, 0, 0, kAsBuilt);
  Add(endByte, kEcho);
  WriteSeed(dir / "seed_end_byte", endByte);

  Bytes clocks = Header(kSendClocks, 0, 0, kAsBuilt);
  Add(clocks, kEcho);
  for (int b = 0; b < 40; ++b) clocks.push_back(kAccept);
  WriteSeed(dir / "seed_send_clocks", clocks);

  // The user stops at the sixth wait of a send; the port dies at the tenth.
  Bytes stopped = Header(kSendOne, 1, 0, 40, 6);
  Add(stopped, kEcho);
  for (int b = 0; b < 3; ++b) stopped.push_back(kAccept);
  WriteSeed(dir / "seed_send_stopped", stopped);
  Bytes dead = Header(kSendOne, 1, 0, 40, 10 | 0x4000);
  Add(dead, kEcho);
  for (int b = 0; b < 3; ++b) dead.push_back(kAccept);
  WriteSeed(dir / "seed_send_port_dies", dead);
  return 0;
}
