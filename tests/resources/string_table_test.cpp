// The built-in string table: which ids each language block holds, the
// wording the program's windows and messages rely on, and the encoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/cp1252.h"
#include "platform/string_table.h"
#include "platform/utf8.h"
#include "resources/language_file.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using testing::DocumentedBaseIds;
using testing::kBlockOffsets;

bool InBlock(std::int32_t offset, std::int32_t baseId) { return !(offset == 10000 && baseId == 919); }

TEST(BuiltInStringTable, EveryBlockHoldsExactlyItsIdsWithText) {
  const StringTable& table = BuiltInStringTable();
  std::set<std::int32_t> expected;
  for (std::int32_t offset : kBlockOffsets)
    for (std::int32_t id : DocumentedBaseIds()) {
      if (!InBlock(offset, id)) continue;
      expected.insert(offset + id);
      const auto text = table.Find(offset + id);
      ASSERT_TRUE(text.has_value()) << "missing resource id " << offset + id;
      EXPECT_FALSE(text->empty()) << "empty text at resource id " << offset + id;
    }
  EXPECT_EQ(expected.size(), 8u * 483u - 1u);

  std::size_t found = 0;
  for (std::int32_t id = -1; id <= 70000; ++id) {
    if (!table.Find(id)) continue;
    ++found;
    EXPECT_TRUE(expected.count(id)) << "unexpected resource id " << id;
  }
  EXPECT_EQ(found, expected.size());
  for (std::int32_t id : {70001, 70995, 75000, 80000, 65535, 65536, 1 << 20, INT32_MAX, INT32_MIN, -5000})
    EXPECT_FALSE(table.Find(id)) << id;
}

TEST(BuiltInStringTable, BlockBoundaries) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    bool present;
  } cases[] = {
      {2, false},      {3, true},       {1076, true},    {1077, false},   {4999, false},  {5002, false},
      {5003, true},    {6076, true},    {6077, false},   {10919, false},  {10918, true},  {10920, true},
      {919, true},     {5919, true},    {20919, true},   {61076, true},   {61077, false}, {60003, true},
      {113, false},    {10113, false},  {1055, false},   {61058, true},   {0, false},     {60000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).has_value(), c.present) << c.id;
}

// Wording that windows, lists and messages show; quoted exactly as the
// program uses it, spelling and spacing included.
TEST(BuiltInStringTable, QuotedWording) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    const char* text;
  } cases[] = {
      {995, "Read Clocks from file"},
      {10995, "Lees klokken uit een '.clk' bestand"},
      {5995, "Read Clocks from file"},
      {785, "Not visible"},
      {5785, "None"},
      {50, "Niveau"},
      {151, "TP zoemer"},
      {312, "Temperture sens."},
      {313, "Humitity sens."},
      {167, "Continuous dimming "},
      {154, "Messages and Alarmen"},
      {264, "Audio Acces interface"},
      {263, "Fonira (telefoon interface)"},
      {670, "Creating tabels"},
      {1031, "Select Baudrate && Port"},
      {992, "Action"},
      {998, "Test On-Line"},
      {996, "Get Clocks from memory of DCU-central"},
      {997, "Start with empty table"},
      {1047, "Once"},
      {1048, "Minut(s)"},
      {1054, "Weekendday(s)"},
      {401, "Uncoupled"},
      {402, "On"},
      {403, "Off"},
      {404, "On"},
      {405, "Off"},
      {1044, "Up"},
      {1045, "Down"},
      {5, "All files"},
      {38, "Retry"},
      {87, "'THEN"},
      {81, "ON if TRUE & OFF if FALSE (all edges)"},
      {945, "'VKR24' Driver module for power Solid state relays"},
      {982, "Clockline add/edit"},
      {1010, "Update time in DCU central with time from PC"},
      {1059, "Room (for PELLON)"},
      {1060, "None"},
      {1064, "Garden"},
      {207, "None"},
      {212, "Not connected"},
      {286, "Custom Clock Table On/Off"},
      {303, "MENU"},
      {903, "Old version, use V2.32 or V2.15 for conversion"},
      {904, "No GALDRIN file!"},
      {905, "Select an item!"},
      {907, "is changed!"},
      {908, "Save now?"},
      {909, "Select other communication port"},
      {910, "No More"},
      {911, "Available!"},
      {937, "Wrong version"},
      {957, "File is from an earlier GALDRIN version and will be converted!"},
      {958, "(The file will no longer be usable by earlier GALDRIN version!)"},
      {1008, "GALDRIN file"},
      {1073, "Displays:"},
      {1076, "Control"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).value_or("<missing>"), c.text) << "resource id " << c.id;
}

// The link's result codes are shown as message texts by their code.
TEST(BuiltInStringTable, LinkResultCodes) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    const char* text;
  } cases[] = {
      {650, "Communication problem"}, {651, "Too long"},       {652, "No answer"},
      {653, "No or old central"},     {654, "No init"},        {655, "Wrong init"},
      {656, "No table"},              {657, "Wrong table"},    {658, "No Ack"},
      {659, "Wrong Ack"},             {660, "No Message"},     {661, "Wrong Message"},
      {662, "No ending"},             {663, "Wrong ending"},   {664, "No answer"},
      {665, "Stopped by user"},       {666, "Wrong central"},  {667, "Software incompatible"},
      {668, "Modem connected?"},      {1075, "No Carrier"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).value_or("<missing>"), c.text) << "resource id " << c.id;
}

TEST(BuiltInStringTable, HebrewBlockHoldsHebrewText) {
  const StringTable& table = BuiltInStringTable();
  const std::string hebrew = table.Find(5060).value_or("");
  EXPECT_NE(hebrew, table.Find(60).value_or(""));
  // Hebrew letters are U+05D0..U+05EA, encoded D7 90..D7 AA.
  EXPECT_NE(hebrew.find('\xD7'), std::string::npos) << hebrew;
}

TEST(BuiltInStringTable, EveryTextIsCleanUtf8) {
  const StringTable& table = BuiltInStringTable();
  for (std::int32_t offset : kBlockOffsets)
    for (std::int32_t id : DocumentedBaseIds()) {
      const auto text = table.Find(offset + id);
      if (!text) continue;
      EXPECT_TRUE(IsValidUtf8(*text)) << "resource id " << offset + id;
      // Only "Continuous dimming " carries a space at its end; nothing else
      // starts or ends with white space.
      if (id != 167 && !text->empty()) {
        EXPECT_NE(text->back(), ' ') << "resource id " << offset + id;
        EXPECT_NE(text->front(), ' ') << "resource id " << offset + id;
      }
    }
}

// Default module, interface and room names are stored into the project's
// Windows-1252 name fields; in every language they must survive that
// without turning into question marks.
TEST(BuiltInStringTable, NamesStoredInProjectRecordsFitWindows1252) {
  const StringTable& table = BuiltInStringTable();
  std::set<std::int32_t> stored = {61, 62, 84, 201, 212, 220, 945};
  for (std::int32_t id = 67; id <= 74; ++id) stored.insert(id);
  for (std::int32_t id = 251; id <= 279; ++id) stored.insert(id);
  for (std::int32_t id = 1060; id <= 1066; ++id) stored.insert(id);
  for (std::int32_t offset : kBlockOffsets)
    for (std::int32_t id : stored) {
      const auto text = table.Find(offset + id);
      if (!text) continue;  // the gaps in the module-type range
      EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(*text)), *text) << "resource id " << offset + id;
    }
}

}  // namespace
}  // namespace vendolar
