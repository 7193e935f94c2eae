/*
 * Tests SetLanguageTables, which fills the name arrays of a CodeTables from the texts of the
 * current language block and sets the fixed code literals of function and module types. Most
 * checks use a table whose texts read as their own ids, so each filled name shows which id and
 * block offset it came from. The checks cover which slots are filled, the code and text id of
 * every type, the order in which ids are requested, that a failed load leaves its slot empty and
 * carries on, and the padding of repeat-unit names to 50 characters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string>

#include "project/code_tables.h"
#include "support/fake_ui.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using testing::FakeUi;

// The English wording of the texts these checks look at.
MapStringTable EnglishSample() {
  // Holds only the ids the first test reads. Every other lookup misses, which adds a box to FakeUi
  // for each one.
  return MapStringTable({
      {100, "None"}, {167, "Continuous dimming "}, {78, "Sensor levels"}, {14, "Option"},
      {1059, "Room (for PELLON)"}, {251, "Remote control MASTER functions"}, {945, "'VKR24' Driver module for power Solid state relays"},
      {281, "Regime: Automatic Workday/Weekend"}, {918, "No-Action Control ON/OFF"}, {785, "Not visible"},
      {1076, "Control"}, {1047, "Once"}, {1054, "Weekendday(s)"}, {206, "All"}, {312, "Temperture sens."},
      {292, "False"},
  });
}

// Wraps the table in a Texts at the given block offset and runs the start-up fill. FakeUi collects
// one box for each text that fails to load.
CodeTables Fill(const StringTable& table, std::int32_t offset, FakeUi& ui) {
  CodeTables codes;
  Texts texts(table, offset, ui);
  SetLanguageTables(codes, texts);
  return codes;
}

template <std::size_t N>
std::set<int> Filled(const std::array<std::string, N>& a) {
  std::set<int> out;
  for (std::size_t i = 0; i < N; ++i)
    if (!a[i].empty()) out.insert(static_cast<int>(i));
  return out;
}

// Inclusive at both ends: Range(0, 12) holds 13 values.
std::set<int> Range(int from, int to) {
  std::set<int> out;
  for (int i = from; i <= to; ++i) out.insert(i);
  return out;
}

std::set<int> Union(std::initializer_list<std::set<int>> parts) {
  std::set<int> out;
  for (const auto& p : parts) out.insert(p.begin(), p.end());
  return out;
}

TEST(CodeTables, EnglishTextsAndFixedCodes) {
  const MapStringTable table = EnglishSample();
  FakeUi ui;  // most ids are absent from the sample: those entries stay empty
  const CodeTables c = Fill(table, 0, ui);
  EXPECT_EQ(c.FunctionTypeName[0], "None");
  EXPECT_EQ(c.FunctionTypeName[16], "Continuous dimming ");
  EXPECT_EQ(c.FunctionTypeName[28], "Sensor levels");
  EXPECT_EQ(c.FunctionTypeName[67], "Option");
  EXPECT_EQ(c.FunctionTypeName[101], "Room (for PELLON)");
  EXPECT_EQ(c.ModuleTypeName[1], "Remote control MASTER functions");
  EXPECT_EQ(c.ModuleTypeName[114], "'VKR24' Driver module for power Solid state relays");
  EXPECT_EQ(c.RegimeName[0], "Regime: Automatic Workday/Weekend");
  EXPECT_EQ(c.NoActionName[1], "No-Action Control ON/OFF");
  EXPECT_EQ(c.OutputKindName[0], "Not visible");
  EXPECT_EQ(c.OutputKindName[8], "Control");
  EXPECT_EQ(c.ModuleGroupName[1], "All");
  EXPECT_EQ(c.ModuleGroupName[21], "All");
  EXPECT_EQ(c.SensorTypeName[1], "Temperture sens.");
  EXPECT_EQ(c.YesTrueFalseName[2], "False");
  // Repeat-unit names are padded with spaces to 50 characters: "Once" has 4, so 46 spaces follow.
  EXPECT_EQ(c.RepeatUnitName[0], "Once" + std::string(46, ' '));
  // "Weekendday(s)" has 13 characters, plus 37 spaces to reach 50.
  EXPECT_EQ(c.RepeatUnitName[7], "Weekendday(s)" + std::string(37, ' '));

  // An index reads across both tables. For example, 16 is "DUD" as a function type and "INT" as a
  // module type, and "" means that slot has no code.
  struct CodeCase {
    int index;
    const char* function;  // FunctionTypeCode
    const char* module;    // ModuleTypeCode
  } codes[] = {
      {0, "NO", ""},      {1, "REL", "REM"},  {2, "DIM", "DV2"},  {3, "PRS", ""},     {5, "TMD", "LCD"},
      {13, "", "TEL"},    {14, "REG", "PX6"}, {16, "DUD", "INT"}, {17, "", "SIN"},    {21, "TMP", "SIN"},
      {23, "TMP", "B&O"}, {26, "TMP", "VFD"}, {27, "", "BOS"},    {28, "", "BOS"},    {29, "", "PLN"},
      {30, "LCD", ""},    {35, "AUD", ""},    {49, "AUD", ""},    {50, "", ""},       {55, "U/D", ""},
      {61, "SEC", ""},    {65, "TMP", ""},    {66, "AUD", ""},    {67, "", ""},       {101, "RM ", "SOU"},
      {102, "LD ", "SOU"}, {103, "MOT", "SOU"}, {111, "", "RNO"}, {114, "", "SSD"},   {131, "", "DIM"},
      {140, "", "PLX"},   {151, "", "ROB"},   {201, "", "MOB"},   {254, "", ""},
  };
  for (const auto& k : codes) {
    EXPECT_EQ(c.FunctionTypeCode[k.index], k.function) << k.index;
    EXPECT_EQ(c.ModuleTypeCode[k.index], k.module) << k.index;
  }
}

TEST(CodeTables, ExactlyTheListedEntriesAreFilled) {
  const MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  const CodeTables c = Fill(table, 0, ui);
  EXPECT_TRUE(ui.boxes.empty());

  const std::set<int> functionTypes =
      Union({Range(0, 12), Range(14, 16), Range(18, 26), {28}, Range(30, 49), Range(51, 55), {60, 61},
             Range(65, 67), Range(101, 103)});
  EXPECT_EQ(functionTypes.size(), 59u);
  EXPECT_EQ(Filled(c.FunctionTypeName), functionTypes);
  std::set<int> withCode = functionTypes;
  // Types 28 and 67 get a name but no code.
  withCode.erase(28);
  withCode.erase(67);
  EXPECT_EQ(Filled(c.FunctionTypeCode), withCode);

  const std::set<int> moduleTypes =
      Union({{1, 2}, Range(4, 6), Range(8, 29), Range(101, 103), Range(111, 114), {131, 140, 151, 201}});
  EXPECT_EQ(moduleTypes.size(), 38u);
  EXPECT_EQ(Filled(c.ModuleTypeName), moduleTypes);
  EXPECT_EQ(Filled(c.ModuleTypeCode), moduleTypes);

  EXPECT_EQ(Filled(c.RegimeName), Range(0, 5));
  EXPECT_EQ(Filled(c.NoActionName), Range(0, 1));
  EXPECT_EQ(Filled(c.OutputKindName), Range(0, 8));
  EXPECT_EQ(Filled(c.ModuleGroupName), Union({Range(1, 4), Range(21, 24)}));
  EXPECT_EQ(Filled(c.SensorTypeName), Range(0, 5));
  EXPECT_EQ(Filled(c.YesTrueFalseName), Range(0, 2));
  EXPECT_EQ(Filled(c.SystemTypeName), Range(0, 4));

  // Units 0 to 7 are padded to 50 characters. Slots 8 to 10 hold 50 NUL characters rather than
  // empty strings, which is why Filled is not used on this array.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.RepeatUnitName[i].size(), 50u) << i;
  for (int i = 8; i < 11; ++i) EXPECT_EQ(c.RepeatUnitName[i], std::string(50, '\0')) << i;

  // Spot checks of ids, through the table whose texts are their own ids.
  EXPECT_EQ(c.FunctionTypeName[3], "75");
  // Some names break the 100 + type pattern: function type 35 reads id 176, type 55 reads 1012 and
  // type 61 reads 971.
  EXPECT_EQ(c.FunctionTypeName[35], "176");
  EXPECT_EQ(c.FunctionTypeName[55], "1012");
  EXPECT_EQ(c.FunctionTypeName[61], "971");
  EXPECT_EQ(c.ModuleTypeName[101], "67");
  EXPECT_EQ(c.ModuleTypeName[151], "73");
  EXPECT_EQ(c.ModuleGroupName[4], "1066");
  EXPECT_EQ(c.OutputKindName[7], "1070");
}

// Every entry of both type tables, as the start-up fill leaves them, against
// the documented tables: the code literal and the name's text id of each
// listed type, and nothing at all for every type left out.
TEST(CodeTables, TypeTablesMatchTheDocumentedTablesEntryByEntry) {
  // One documented type: its code literal and the text id of its name.
  struct Row {
    int type;
    const char* code;  // "" where the table gives no code
    int id;            // text id of the name
  };
  const Row functionTypes[] = {
      {0, "NO", 100},    {1, "REL", 101},    {2, "DIM", 102},    {3, "PRS", 75},    {4, "IFE", 76},
      {5, "TMD", 105},   {6, "MTR", 106},    {7, "FAN", 107},    {8, "LMD", 108},   {9, "TLM", 109},
      {10, "GMD", 110},  {11, "TRA", 111},   {12, "MOD", 112},   {14, "REG", 114},  {15, "FLG", 77},
      {16, "DUD", 167},  {18, "DUP", 169},   {19, "DDO", 170},   {20, "SEN", 120},  {21, "TMP", 121},
      {22, "TMP", 122},  {23, "TMP", 123},   {24, "TMP", 124},   {25, "TMP", 125},  {26, "TMP", 126},
      {28, "", 78},      {30, "LCD", 130},   {31, "AZN", 131},   {32, "AUD", 132},  {33, "AUD", 133},
      {34, "AUD", 134},  {35, "AUD", 176},   {36, "AUD", 136},   {37, "AUD", 137},  {38, "AUD", 138},
      {39, "AUD", 139},  {40, "AUD", 140},   {41, "AUD", 141},   {42, "AUD", 142},  {43, "AUD", 177},
      {44, "AUD", 144},  {45, "AUD", 171},   {46, "AUD", 172},   {47, "AUD", 173},  {48, "AUD", 174},
      {49, "AUD", 175},  {51, "BZR", 151},   {52, "KEY", 152},   {53, "SER", 153},  {54, "MSG", 154},
      {55, "U/D", 1012}, {60, "CON", 160},   {61, "SEC", 971},   {65, "TMP", 165},  {66, "AUD", 166},
      {67, "", 14},      {101, "RM ", 1059}, {102, "LD ", 1038}, {103, "MOT", 1067},
  };
  const Row moduleTypes[] = {
      {1, "REM", 251},   {2, "DV2", 252},   {4, "DV4", 254},   {5, "LCD", 255},   {6, "ITA", 256},
      {8, "DV8", 258},   {9, "DIG", 259},   {10, "DIG", 260},  {11, "ANA", 261},  {12, "ANA", 262},
      {13, "TEL", 263},  {14, "PX6", 264},  {15, "RC5", 265},  {16, "INT", 266},  {17, "SIN", 267},
      {18, "SIN", 268},  {19, "SIN", 269},  {20, "SIN", 270},  {21, "SIN", 271},  {22, "BEO", 272},
      {23, "B&O", 273},  {24, "GAL", 274},  {25, "CHR", 275},  {26, "VFD", 276},  {27, "BOS", 277},
      {28, "BOS", 278},  {29, "PLN", 279},  {101, "SOU", 67},  {102, "SOU", 68},  {103, "SOU", 69},
      {111, "RNO", 70},  {112, "RCO", 71},  {113, "SSR", 72},  {114, "SSD", 945}, {131, "DIM", 74},
      {140, "PLX", 84},  {151, "ROB", 73},  {201, "MOB", 1065},
  };
  // Guards the row lists themselves against a dropped or doubled row, matching the counts of the
  // previous test.
  ASSERT_EQ(std::size(functionTypes), 59u);
  ASSERT_EQ(std::size(moduleTypes), 38u);

  const MapStringTable table = testing::IdNamingTable();  // a name reads as its own id
  FakeUi ui;
  const CodeTables c = Fill(table, 0, ui);
  EXPECT_TRUE(ui.boxes.empty());

  auto check = [](const char* what, const auto& rows, const std::array<std::string, 255>& codes,
                  const std::array<std::string, 255>& names) {
    // Types without a row keep empty strings in both expected arrays, so a filled slot outside the
    // documented tables fails.
    std::array<std::string, 255> expectedCodes, expectedNames;
    for (const Row& r : rows) {
      expectedCodes[r.type] = r.code;
      expectedNames[r.type] = std::to_string(r.id);
    }
    // Walks all 255 slots, 0 to 254, not only the listed rows.
    for (int t = 0; t < 255; ++t) {
      EXPECT_EQ(codes[t], expectedCodes[t]) << what << " code of type " << t;
      EXPECT_EQ(names[t], expectedNames[t]) << what << " name of type " << t;
    }
  };
  check("function", functionTypes, c.FunctionTypeCode, c.FunctionTypeName);
  check("module", moduleTypes, c.ModuleTypeCode, c.ModuleTypeName);
}

TEST(CodeTables, OtherBlockChangesNamesButNotCodes) {
  const MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  const CodeTables english = Fill(table, 0, ui);
  // Offset 30000 selects another block: every name becomes 30000 plus its English id, while the
  // codes and the fixed system type names stay the same.
  const CodeTables german = Fill(table, 30000, ui);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(german.FunctionTypeCode, english.FunctionTypeCode);
  EXPECT_EQ(german.ModuleTypeCode, english.ModuleTypeCode);
  EXPECT_EQ(german.SystemTypeName, english.SystemTypeName);
  for (int t = 0; t < 255; ++t)
    if (!english.FunctionTypeName[t].empty())
      EXPECT_EQ(german.FunctionTypeName[t], std::to_string(30000 + std::stoi(english.FunctionTypeName[t]))) << t;
  // Repeat units 0 to 7 read ids 1047 to 1054, so unit 3 gives "31050", 5 characters padded with
  // 45 spaces.
  EXPECT_EQ(german.RepeatUnitName[3], "31050" + std::string(45, ' '));
}

TEST(CodeTables, FillsArrayByArrayInOrder) {
  const MapStringTable ids = testing::IdNamingTable();
  // Passes lookups through to the id table and records each requested id, in order, in asked.
  testing::RecordingTable table(ids);
  FakeUi ui;
  Fill(table, 0, ui);
  const auto& asked = table.asked;
  // Gives the index of the first request for an id, or asked.size() if that id was never
  // requested.
  auto pos = [&](std::int32_t id) {
    return std::find(asked.begin(), asked.end(), id) - asked.begin();
  };
  EXPECT_EQ(asked.front(), 281);                 // RegimeName first (system types are fixed)
  EXPECT_LT(pos(286), pos(251));                 // ... then module type names
  EXPECT_LT(pos(1065), pos(100));                // ... then function type names
  EXPECT_LT(pos(1067), pos(290));                // ... yes/true/false
  EXPECT_LT(pos(292), pos(311));                 // ... sensor kinds
  EXPECT_LT(pos(316), pos(61));                  // ... module groups
  EXPECT_LT(pos(66), pos(917));                  // ... no-action kinds
  EXPECT_LT(pos(918), pos(785));                 // ... output kinds
  EXPECT_LT(pos(1076), pos(1047));               // ... repeat units last
  EXPECT_EQ(asked.back(), 1054);
}

TEST(CodeTables, FailedLoadLeavesEntryEmptyAndGoesOn) {
  MapStringTable table = testing::IdNamingTable();
  // Id 101 is function type 1's name and id 1047 is repeat unit 0, so exactly two loads fail.
  table.Erase(101);
  table.Erase(1047);
  FakeUi ui;
  CodeTables c;
  // The fill never writes type 13, so a value set beforehand must survive.
  c.FunctionTypeName[13] = "untouched";
  std::int32_t offset = 0;
  Texts t(table, offset, ui);
  SetLanguageTables(c, t);
  EXPECT_EQ(c.FunctionTypeName[1], "");
  EXPECT_EQ(c.FunctionTypeCode[1], "REL");
  EXPECT_EQ(c.FunctionTypeName[2], "102");
  // A failed repeat unit is still padded, so its empty text becomes 50 spaces.
  EXPECT_EQ(c.RepeatUnitName[0], std::string(50, ' '));
  EXPECT_EQ(c.RepeatUnitName[1], "1048" + std::string(46, ' '));
  EXPECT_EQ(c.FunctionTypeName[13], "untouched");
  // One box for each of the two erased ids, and the fill went on past both.
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST(CodeTables, RepeatUnitNameIsFiftyCharactersNotBytes) {
  const std::string accented = "Wöchentlich";                // 11 characters, 12 bytes
  const std::string longText = std::string(48, 'x') + "éèê";  // 51 characters
  MapStringTable table({{1047, accented}, {1048, longText}});
  FakeUi ui;
  const CodeTables c = Fill(table, 0, ui);
  // Padding counts UTF-8 characters, not bytes: 11 characters need 39 spaces, although the text is
  // 12 bytes.
  EXPECT_EQ(c.RepeatUnitName[0], accented + std::string(39, ' '));
  // 51 characters are cut to 50 by dropping the whole last character "ê", never splitting its
  // bytes.
  EXPECT_EQ(c.RepeatUnitName[1], std::string(48, 'x') + "éè");
}

TEST(CodeTables, ReadsPastATableGiveNothing) {
  CodeTables c;
  // The At accessors give nullopt for an index outside the array: 255 just past FunctionTypeName,
  // 7 for RegimeName, and -1.
  EXPECT_EQ(c.FunctionTypeNameAt(255), std::nullopt);
  EXPECT_EQ(c.RegimeNameAt(7), std::nullopt);
  EXPECT_EQ(c.RepeatUnitNameAt(-1), std::nullopt);
  // An unfilled slot inside the array gives an empty string, not nullopt.
  EXPECT_EQ(c.FunctionTypeNameAt(13), std::string());
}

}  // namespace
}  // namespace vendolar
