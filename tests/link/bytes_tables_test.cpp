// The table store, the byte helpers, block framing, progress and the
// handshake's constants and answer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "link/block_transfer.h"
#include "link/bytes.h"
#include "link/central_tables.h"
#include "link/link_constants.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;

// PutU16High writes the high byte first and refuses a write whose two bytes do not both fit,
// leaving the buffer as it was; at index 2 of three bytes the second byte would fall past the end.
// GetU16High reads 0 there instead of failing.
TEST(ByteHelpers, SixteenBitsGoHighByteFirstAndNeverPastTheEnd) {
  Bytes b(3, 0xAA);
  EXPECT_TRUE(PutU16High(b, 1, 0x1234));
  EXPECT_EQ(b, (Bytes{0xAA, 0x12, 0x34}));
  EXPECT_EQ(GetU16High(b, 1), 0x1234);
  EXPECT_FALSE(PutU16High(b, 2, 0xFFFF));
  EXPECT_FALSE(PutU16High(b, 9, 0xFFFF));
  EXPECT_EQ(b, (Bytes{0xAA, 0x12, 0x34}));
  EXPECT_EQ(GetU16High(b, 2), 0);
  // Sum8 adds the bytes to the seed and keeps the low byte: 0x10 + 765 = 0x30D gives 0x0D.
  EXPECT_EQ(Sum8(Bytes(3, 0xFF), 0x10), (0x10 + 3 * 0xFF) & 0xFF);
  Bytes field(6, 0);
  EXPECT_TRUE(PutFixedText(field, 1, 4, "abcdef"));
  EXPECT_EQ(field, (Bytes{0, 'a', 'b', 'c', 'd', 0}));
  // Text shorter than the width is padded with spaces, and longer text is cut at the width, so 'x'
  // in width 3 overwrites 'a', 'b' and 'c'.
  EXPECT_TRUE(PutFixedText(field, 0, 3, "x"));
  EXPECT_EQ(field, (Bytes{'x', ' ', ' ', 'c', 'd', 0}));
  // A field at 4 of width 3 would end at 7, past the six bytes, so nothing is written.
  EXPECT_FALSE(PutFixedText(field, 4, 3, "zzz"));
}

// Table with the raw image `raw` of nominal length `nominal`.
CentralTable Table(const Bytes& raw, int nominal) {
  // RawCount takes the nominal length, not raw.size(), so a case can hold bytes past it.
  CentralTable t;
  std::copy(raw.begin(), raw.end(), t.RawBytes.begin());
  t.RawCount = static_cast<std::int16_t>(nominal);
  return t;
}

// TrimTable sets SendCount to one past the last non-zero byte among the first RawCount bytes:
// {1,0,3,0,0,0} gives 3. Leading and inner zeros travel, and bytes past the nominal length are
// ignored.
TEST(TableStore, TrimmingCutsOnlyTrailingZerosBelowTheNominalLength) {
  struct Case {
    const char* name;
    Bytes raw;
    int nominal;
    int sendCount;
  };
  const std::vector<Case> cases = {
      {"all zero", Bytes(10, 0), 10, 0},
      {"nominal length 0", Bytes(10, 7), 0, 0},
      {"last non-zero byte inside", {1, 0, 3, 0, 0, 0}, 6, 3},
      {"a leading zero travels", {0, 5}, 2, 2},
      {"non-zero bytes past the nominal length stay home", {0, 0, 0, 9, 9}, 3, 0},
      {"the whole area", Bytes(kTableAreaSize, 1), static_cast<int>(kTableAreaSize), static_cast<int>(kTableAreaSize)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CentralTable t = Table(c.raw, c.nominal);
    TrimTable(t);
    EXPECT_EQ(t.SendCount, c.sendCount);
    // After a trim RawCount sits one below SendCount, so it is -1 when nothing is sent.
    EXPECT_EQ(t.RawCount, c.sendCount - 1);
    EXPECT_TRUE(std::equal(t.SendBytes.begin(), t.SendBytes.begin() + c.sendCount, c.raw.begin()));
    EXPECT_TRUE(std::all_of(t.SendBytes.begin() + c.sendCount, t.SendBytes.end(), [](auto b) { return b == 0; }));
  }
}

// Tables 0..21 are allocated, and CentralTableCount holds the last number, 21, not the size.
TEST(TableStore, TotalsFollowTheLastTrimAndTheDisplayImageStaysOut) {
  CentralTableStore store;
  AllocCentralTables(store, kLastTableNumber);
  ASSERT_EQ(store.CentralTables.size(), 22u);
  EXPECT_EQ(store.CentralTableCount, 21);
  for (int t = 0; t <= 21; ++t) {
    store.CentralTables[static_cast<std::size_t>(t)].RawBytes[0] = 1;
    store.CentralTables[static_cast<std::size_t>(t)].RawCount = static_cast<std::int16_t>(t == 18 ? 5 : 1);
  }
  store.CentralTables[18].RawBytes[4] = 2;
  TrimTables(store, 0, 21);
  // Twenty-one tables send 1 byte each, and table 18 sends 5 because its last non-zero byte is at
  // index 4.
  EXPECT_EQ(store.TotalSendBytes, 21 + 5);
  // The trim left table 18's RawCount at 4, so it is reset before trimming again.
  store.CentralTables[18].RawCount = 5;  // built again, as before every clock send
  TrimTables(store, 18, 18);
  // TotalSendBytes covers only the range of the latest trim.
  EXPECT_EQ(store.TotalSendBytes, 5);

  store.DisplayImage.RawBytes[99] = 4;
  store.DisplayImage.RawCount = 200;
  TrimDisplayImage(store);
  // The last non-zero byte is at 99 of a nominal 200, so 100 bytes go; the display image never
  // adds to TotalSendBytes.
  EXPECT_EQ(store.DisplayImage.SendCount, 100);
  EXPECT_EQ(store.TotalSendBytes, 5);
  ClearDisplayImage(store);
  EXPECT_EQ(store.DisplayImage.RawBytes[99], 0);
  EXPECT_EQ(store.DisplayImage.SendCount, 100);  // the counts stay

  // A fresh allocation is zero again, the received areas included.
  store.CentralTables[3].RecvBytes[7] = 1;
  AllocCentralTables(store, kLastTableNumber);
  EXPECT_EQ(store.CentralTables[3].RecvBytes[7], 0);
  EXPECT_EQ(store.CentralTables[18].SendCount, 0);
}

// A short block's header holds the block number in the high nibble and the count in the low one.
// Its checksum is the header plus the data: 0x02 + 1 + 2 = 5.
TEST(BlockFraming, HeadersNumbersAndChecksums) {
  // Block 16 goes as 0 in the header.
  EXPECT_EQ(FrameBlock(BlockMode::Short, 16, Bytes{1, 2}), (Bytes{0x02, 1, 2, 0x05}));
  EXPECT_EQ(FrameBlock(BlockMode::Short, 1, {}), (Bytes{0x10, 0x10}));
  // The header, 15 data bytes and the checksum make 17.
  EXPECT_EQ(FrameBlock(BlockMode::Short, 0, Bytes(20, 1)).size(), 17u);  // never more than 15
  const Bytes longBlock = FrameBlock(BlockMode::Long, 255, Bytes(255, 1));
  ASSERT_EQ(longBlock.size(), 258u);
  EXPECT_EQ(longBlock[0], 255);
  EXPECT_EQ(longBlock[1], 255);
  // A long block's sum covers the number, the count and the data: 255 + 255 + 255 × 1 = 765, low
  // byte 0xFD.
  EXPECT_EQ(longBlock.back(), (255 + 255 + 255) & 0xFF);
  EXPECT_EQ(SendCommand(18, BlockMode::Short), 0xB2);
  EXPECT_EQ(ReceiveCommand(18), 0x92);
  EXPECT_EQ(SendCommand(3, BlockMode::Long), 0x43);
}

// Every case fits 5 + 94 × (first + second) / third, rounded half to even and held within 0..100.
// A total of zero or below gives 99.
TEST(Progress, StaysWithinTheBarAndNeverDividesByZero) {
  EXPECT_EQ(SendProgress(0, 0, 100), 5);
  EXPECT_EQ(SendProgress(0, 100, 100), 99);
  EXPECT_EQ(SendProgress(0, 1, 2), 52);   // 52.0
  EXPECT_EQ(SendProgress(1, 0, 4), 28);   // 28.5 rounds to even
  EXPECT_EQ(SendProgress(0, 0, 0), 99);
  EXPECT_EQ(SendProgress(0, 5, -3), 99);
  EXPECT_EQ(SendProgress(500, 500, 10), 100);
  EXPECT_EQ(SendProgress(-500, 0, 10), 0);
}

// The second argument is XORed out first, so both checks agree. The result then shifts left by one
// and loses bit 7: 0xC1 becomes 0x82.
TEST(Handshake, ChallengeAnswerDropsBitSevenByShifting) {
  struct Case {
    std::uint8_t xored;
    std::uint8_t answer;
  };
  for (const Case c : {Case{0x7F, 0x7F}, Case{0x80, 0x00}, Case{0xC1, 0x82}, Case{0x00, 0x00}, Case{0xFF, 0xFE}}) {
    EXPECT_EQ(ChallengeAnswer(c.xored, 0x00), c.answer) << int(c.xored);
    EXPECT_EQ(ChallengeAnswer(static_cast<std::uint8_t>(c.xored ^ 0x5A), 0x5A), c.answer) << int(c.xored);
  }
}

// With no entries the defaults hold. A and B fall back when they are not eight characters, or when
// they hold a control byte or a byte of 0x80 and above. The mask takes decimal or 0x hex from 0 to
// 255, and a bad mask alone leaves A and B as read.
TEST(Handshake, ConstantsComeFromTheSettingsFileOrTheirDefaults) {
  const vendolar::testing::TempDir tmp;
  const std::filesystem::path& dir = tmp.Path();
  IniFile ini(dir / "Galdrin.ini");
  const LinkConstants def = DefaultLinkConstants();
  EXPECT_EQ(ReadLinkConstants(ini).A(), def.A());

  struct Case {
    const char* a;
    const char* b;
    const char* mask;
    std::string_view wantA;
    std::string_view wantB;
    int wantMask;
  };
  const std::vector<Case> cases = {
      {"ABCDEFGH", "12345678", "0x3c", "ABCDEFGH", "12345678", 0x3C},
      {"ABCDEFGH", "12345678", "200", "ABCDEFGH", "12345678", 200},
      {"SHORT", "NINECHARS", "256", def.A(), def.B(), def.HandshakeMask},
      {"ABC\x01" "EFGH", "1234567\xC3", "-1", def.A(), def.B(), def.HandshakeMask},
      {"ABCDEFGH", "12345678", "0x", "ABCDEFGH", "12345678", def.HandshakeMask},
      {"ABCDEFGH", "12345678", "12ab", "ABCDEFGH", "12345678", def.HandshakeMask},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    ASSERT_TRUE(ini.WriteString("Link", "IdConstantA", c.a));
    ASSERT_TRUE(ini.WriteString("Link", "IdConstantB", c.b));
    ASSERT_TRUE(ini.WriteString("Link", "HandshakeMask", c.mask));
    const LinkConstants got = ReadLinkConstants(ini);
    EXPECT_EQ(got.A(), c.wantA);
    EXPECT_EQ(got.B(), c.wantB);
    EXPECT_EQ(got.HandshakeMask, c.wantMask);
  }
}

}  // namespace
}  // namespace vendolar
