#pragma once
// Reading the language files of the string table and writing the C++ source
// that holds them. Used by the build-time tool string_table_gen; the program
// itself only sees the generated table (platform/string_table.h).
//
// A language file is UTF-8 without byte-order mark, one text per line:
// "<base id><TAB><text>". The text may hold the escapes \t, \r, \n and \\;
// a text of several lines ends each line with \r\n. Empty lines and lines
// starting with '#' are skipped. A block holds exactly the program's base ids
// (the Dutch block at 10000 has no 919) and its own texts
// (platform/text_ids.h), each once, each with a non-empty text.
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/string_table.h"

namespace vendolar::language_file {

// A file that breaks the rules above; what() names the file and line.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};


// The base ids the block at this offset holds.
std::set<std::int32_t> BaseIdsOf(std::int32_t offset);

// The texts of one block by resource id (base id + offset). name is used in
// error messages only. Throws Error.
std::map<std::int32_t, std::string> Parse(std::string_view content, std::int32_t offset, const std::string& name);

// The C++ source defining BuiltInStringTable() over these texts: a static
// array sorted by resource id, searched by binary search.
std::string GenerateSource(const std::map<std::int32_t, std::string>& texts);

}  // namespace vendolar::language_file
