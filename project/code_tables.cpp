/*
 * Fills CodeTables from fixed lists. Each entry pairs an array index with a text id, which is
 * looked up through Texts; function and module types also carry a three-letter code that is copied
 * as it stands. SetLanguageTables writes each list into its own array through small fill helpers,
 * and repeat-unit names are first padded or cut to 50 characters. Entries that no list names are
 * never written, so they keep what the array held before: empty text, or the constructor's fill
 * for repeat units.
 */
#include "project/code_tables.h"

#include "platform/utf8.h"

#include <cstddef>
#include <string_view>

namespace vendolar {

namespace {

// Pairs a position in a target array with the id of the text stored there.
struct NameId {
  int index;
  int id;
};
struct Code {
  int index;
  std::string_view code;
};

// Function types: the name's text id and the fixed three-letter code.
struct FunctionType {
  // Index into the 255-entry type arrays; the list skips some values, and those entries are never
  // written here.
  int type;
  // FillTypeCodes skips an empty code, so that type's code entry keeps its prior content.
  std::string_view code;  // empty: no code
  int id;
};

// Codes are not unique: types 21 to 26 all use TMP, and many audio types use AUD. So a code cannot
// be mapped back to one type, and codes shorter than three letters end in a space.
constexpr FunctionType kFunctionTypes[] = {
    {0, "NO", 100},    {1, "REL", 101},   {2, "DIM", 102},   {3, "PRS", 75},    {4, "IFE", 76},
    {5, "TMD", 105},   {6, "MTR", 106},   {7, "FAN", 107},   {8, "LMD", 108},   {9, "TLM", 109},
    {10, "GMD", 110},  {11, "TRA", 111},  {12, "MOD", 112},  {14, "REG", 114},  {15, "FLG", 77},
    {16, "DUD", 167},  {18, "DUP", 169},  {19, "DDO", 170},  {20, "SEN", 120},  {21, "TMP", 121},
    {22, "TMP", 122},  {23, "TMP", 123},  {24, "TMP", 124},  {25, "TMP", 125},  {26, "TMP", 126},
    {28, "", 78},      {30, "LCD", 130},  {31, "AZN", 131},  {32, "AUD", 132},  {33, "AUD", 133},
    {34, "AUD", 134},  {35, "AUD", 176},  {36, "AUD", 136},  {37, "AUD", 137},  {38, "AUD", 138},
    {39, "AUD", 139},  {40, "AUD", 140},  {41, "AUD", 141},  {42, "AUD", 142},  {43, "AUD", 177},
    {44, "AUD", 144},  {45, "AUD", 171},  {46, "AUD", 172},  {47, "AUD", 173},  {48, "AUD", 174},
    {49, "AUD", 175},  {51, "BZR", 151},  {52, "KEY", 152},  {53, "SER", 153},  {54, "MSG", 154},
    {55, "U/D", 1012}, {60, "CON", 160},  {61, "SEC", 971},  {65, "TMP", 165},  {66, "AUD", 166},
    {67, "", 14},      {101, "RM ", 1059}, {102, "LD ", 1038}, {103, "MOT", 1067},
};

// Module types: interfaces 1..29 and output modules 101..201.
constexpr FunctionType kModuleTypes[] = {
    {1, "REM", 251},   {2, "DV2", 252},   {4, "DV4", 254},   {5, "LCD", 255},   {6, "ITA", 256},
    {8, "DV8", 258},   {9, "DIG", 259},   {10, "DIG", 260},  {11, "ANA", 261},  {12, "ANA", 262},
    {13, "TEL", 263},  {14, "PX6", 264},  {15, "RC5", 265},  {16, "INT", 266},  {17, "SIN", 267},
    {18, "SIN", 268},  {19, "SIN", 269},  {20, "SIN", 270},  {21, "SIN", 271},  {22, "BEO", 272},
    {23, "B&O", 273},  {24, "GAL", 274},  {25, "CHR", 275},  {26, "VFD", 276},  {27, "BOS", 277},
    {28, "BOS", 278},  {29, "PLN", 279},  {101, "SOU", 67},  {102, "SOU", 68},  {103, "SOU", 69},
    {111, "RNO", 70},  {112, "RCO", 71},  {113, "SSR", 72},  {114, "SSD", 945}, {131, "DIM", 74},
    {140, "PLX", 84},  {151, "ROB", 73},  {201, "MOB", 1065},
};

constexpr NameId kRegimes[] = {{0, 281}, {1, 282}, {2, 283}, {3, 284}, {4, 285}, {5, 286}};
constexpr NameId kNoActions[] = {{0, 917}, {1, 918}};
constexpr NameId kOutputKinds[] = {{0, 785}, {1, 786}, {2, 787}, {3, 788}, {4, 789},
                                   {5, 790}, {6, 791}, {7, 1070}, {8, 1076}};
constexpr NameId kRepeatUnits[] = {{0, 1047}, {1, 1048}, {2, 1049}, {3, 1050},
                                   {4, 1051}, {5, 1052}, {6, 1053}, {7, 1054}};
// Groups 1 and 21 share one text id and so get the same name.
constexpr NameId kModuleGroups[] = {{1, 206},  {2, 61},  {3, 62},  {4, 1066},
                                    {21, 206}, {22, 64}, {23, 65}, {24, 66}};
constexpr NameId kSensorTypes[] = {{0, 311}, {1, 312}, {2, 313}, {3, 314}, {4, 315}, {5, 316}};
constexpr NameId kYesTrueFalse[] = {{0, 290}, {1, 291}, {2, 292}};

// One fixed label per system type, the same in every language.
constexpr std::string_view kSystemTypes[] = {"DCU type 0", "DCU type 1", "DCU type 2", "DCU type 3",
                                             "DCU type 4"};

// Matches the 50-character width that CodeTables gives RepeatUnitName.
constexpr std::size_t kRepeatUnitWidth = 50;

// A display text made exactly `width` characters long: cut after `width`
// characters (never inside a UTF-8 sequence) or padded with spaces.
std::string FixedWidthDisplay(const std::string& text, std::size_t width) {
  // Example: a 6-character unit name keeps the bytes of those 6 characters and gets 44 spaces, 50
  // characters in all. A 60-character name keeps its first 50 characters and gets no padding.
  const Utf8Prefix prefix = Utf8PrefixOf(text, width);
  std::string out = text.substr(0, prefix.bytes);
  out.append(width - prefix.chars, ' ');
  return out;
}

template <std::size_t N, std::size_t M>
void FillNames(std::array<std::string, N>& target, const NameId (&entries)[M], const Texts& texts) {
  // Each entry's index must lie below N, because std::array's operator[] does no bounds check; if
  // an index repeats, the last text wins.
  for (const NameId& e : entries) target[static_cast<std::size_t>(e.index)] = texts.LoadText(e.id);
}

template <std::size_t N, std::size_t M>
void FillTypeNames(std::array<std::string, N>& target, const FunctionType (&entries)[M], const Texts& texts) {
  for (const FunctionType& e : entries) target[static_cast<std::size_t>(e.type)] = texts.LoadText(e.id);
}

template <std::size_t N, std::size_t M>
void FillTypeCodes(std::array<std::string, N>& target, const FunctionType (&entries)[M]) {
  for (const FunctionType& e : entries)
    if (!e.code.empty()) target[static_cast<std::size_t>(e.type)] = std::string(e.code);
}

}  // namespace

void SetLanguageTables(CodeTables& tables, const Texts& texts) {
  // Only the five fixed labels are written; SystemTypeName entries 5 to 10 stay empty.
  for (std::size_t i = 0; i < std::size(kSystemTypes); ++i) tables.SystemTypeName[i] = std::string(kSystemTypes[i]);
  FillNames(tables.RegimeName, kRegimes, texts);
  FillTypeNames(tables.ModuleTypeName, kModuleTypes, texts);
  FillTypeNames(tables.FunctionTypeName, kFunctionTypes, texts);
  FillNames(tables.YesTrueFalseName, kYesTrueFalse, texts);
  FillNames(tables.SensorTypeName, kSensorTypes, texts);
  // The codes do not depend on the language, but they are rewritten on every call, like the names.
  FillTypeCodes(tables.ModuleTypeCode, kModuleTypes);
  FillTypeCodes(tables.FunctionTypeCode, kFunctionTypes);
  FillNames(tables.ModuleGroupName, kModuleGroups, texts);
  FillNames(tables.NoActionName, kNoActions, texts);
  FillNames(tables.OutputKindName, kOutputKinds, texts);
  // Repeat-unit names are the only ones made fixed width; entries 8 to 10 keep the constructor's
  // 50 NUL characters.
  for (const NameId& e : kRepeatUnits)
    tables.RepeatUnitName[static_cast<std::size_t>(e.index)] =
        FixedWidthDisplay(texts.LoadText(e.id), kRepeatUnitWidth);
}

}  // namespace vendolar
