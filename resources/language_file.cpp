#include "resources/language_file.h"

#include "platform/text_ids.h"
#include "platform/utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

namespace vendolar::language_file {
namespace {

constexpr std::pair<int, int> kBaseIdRanges[] = {
    {3, 8},       {10, 11},    {13, 22},    {30, 32},    {34, 38},    {50, 51},
    {60, 112},    {114, 114},  {120, 127},  {130, 134},  {136, 144},  {151, 154},
    {160, 160},   {165, 167},  {169, 177},  {200, 208},  {210, 212},  {220, 220},
    {251, 252},   {254, 256},  {258, 279},  {281, 286},  {290, 292},  {301, 303},
    {311, 316},   {401, 405},  {450, 450},  {452, 461},  {500, 509},  {511, 532},
    {550, 553},   {560, 560},  {600, 610},  {613, 621},  {650, 668},  {670, 671},
    {674, 674},   {700, 720},  {740, 741},  {750, 756},  {758, 761},  {780, 781},
    {783, 791},   {801, 803},  {901, 937},  {940, 949},  {951, 960},  {970, 1054},
    {1058, 1076}};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Error(where + ": " + what); }

std::string Unescape(std::string_view raw, const std::string& where) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\t' || c == '\r') Fail(where, "raw tab or carriage return in the text; write \\t or \\r");
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) Fail(where, "control character in the text");
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 == raw.size()) Fail(where, "backslash at the end of the text");
    switch (raw[++i]) {
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case '\\': out += '\\'; break;
      default: Fail(where, std::string("unknown escape \\") + raw[i]);
    }
  }
  return out;
}

// A C++ string literal of exactly these bytes. Three-digit octal escapes
// never run into the character after them.
std::string Literal(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned>(c));
      out += esc;
    }
  }
  out += '"';
  return out;
}

}  // namespace


std::set<std::int32_t> BaseIdsOf(std::int32_t offset) {
  std::set<std::int32_t> ids;
  if (!IsLanguageOffset(offset)) return ids;
  for (auto [a, b] : kBaseIdRanges)
    for (int i = a; i <= b; ++i) ids.insert(i);
  if (offset == 10000) ids.erase(919);
  // The program's own texts, in every block.
  for (auto [a, b] : kOwnTextIdRanges)
    for (int i = a; i <= b; ++i) ids.insert(i);
  return ids;
}

std::map<std::int32_t, std::string> Parse(std::string_view content, std::int32_t offset, const std::string& name) {
  if (!IsLanguageOffset(offset)) Fail(name, std::to_string(offset) + " is not a language block offset");
  if (content.substr(0, 3) == "\xEF\xBB\xBF") Fail(name + ":1", "byte-order mark at the start");

  const std::set<std::int32_t> wanted = BaseIdsOf(offset);
  std::map<std::int32_t, std::string> texts;
  std::set<std::int32_t> seen;
  std::size_t pos = 0;
  int lineNo = 0;
  while (pos < content.size()) {
    ++lineNo;
    std::size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    const std::string where = name + ":" + std::to_string(lineNo);

    if (!IsValidUtf8(line)) Fail(where, "not valid UTF-8");
    if (line.empty() || line.front() == '#') continue;

    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) Fail(where, "no tab between id and text");
    const std::string_view idText = line.substr(0, tab);
    const bool digitsOnly =
        !idText.empty() && std::all_of(idText.begin(), idText.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    std::int32_t id = 0;
    const auto [ptr, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (!digitsOnly || ec != std::errc() || ptr != idText.data() + idText.size())
      Fail(where, "the id \"" + std::string(idText) + "\" is not a decimal number");
    if (!wanted.count(id))
      Fail(where, "id " + std::to_string(id) + " does not belong in the block at " + std::to_string(offset));
    if (!seen.insert(id).second) Fail(where, "id " + std::to_string(id) + " appears twice");

    std::string text = Unescape(line.substr(tab + 1), where);
    if (text.empty()) Fail(where, "empty text for id " + std::to_string(id));
    texts[offset + id] = std::move(text);
  }
  for (std::int32_t id : wanted)
    if (!seen.count(id)) Fail(name, "id " + std::to_string(id) + " is missing");
  return texts;
}

std::string GenerateSource(const std::map<std::int32_t, std::string>& texts) {
  std::ostringstream o;
  o << "// Generated from the language files in resources/lang; do not edit.\n"
       "#include <algorithm>\n"
       "#include <cstdint>\n"
       "#include <iterator>\n"
       "#include <string_view>\n\n"
       "#include \"platform/string_table.h\"\n\n"
       "namespace vendolar {\n"
       "namespace {\n\n"
       "struct Entry {\n"
       "  std::int32_t id;\n"
       "  std::string_view text;\n"
       "};\n\n"
       "// Sorted by resource id.\n"
       "constexpr Entry kEntries[] = {\n";
  for (const auto& [id, text] : texts)
    o << "    {" << id << ", std::string_view(" << Literal(text) << ", " << text.size() << ")},\n";
  o << "};\n\n"
       "class BuiltInTable final : public StringTable {\n"
       " public:\n"
       "  std::optional<std::string> Find(std::int32_t id) const override {\n"
       "    const auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,\n"
       "                                     [](const Entry& e, std::int32_t key) { return e.id < key; });\n"
       "    if (it == std::end(kEntries) || it->id != id) return std::nullopt;\n"
       "    return std::string(it->text);\n"
       "  }\n"
       "};\n\n"
       "}  // namespace\n\n"
       "const StringTable& BuiltInStringTable() {\n"
       "  static const BuiltInTable table;\n"
       "  return table;\n"
       "}\n\n"
       "}  // namespace vendolar\n";
  return o.str();
}

}  // namespace vendolar::language_file
