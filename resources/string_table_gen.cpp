// Build-time tool: checks the language files and writes the C++ source of
// the built-in string table.
//
//   string_table_gen <output.cpp> <offset> <file> [<offset> <file> ...]
//
// Any fault in a file (see language_file.h) is reported with its file and
// line and ends the tool with exit code 1, which stops the build.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "resources/language_file.h"

namespace {

using vendolar::language_file::Error;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot be opened");
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw Error(path + ": cannot be read");
  return buffer.str();
}

// Written beside the target and renamed over it, so an interrupted run never
// leaves a half-written source.
void WriteFile(const std::string& path, const std::string& content) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) throw Error(tmp + ": cannot be written");
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) throw Error(path + ": cannot be replaced");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::cerr << "usage: " << argv[0] << " <output.cpp> <offset> <file> [<offset> <file> ...]\n";
    return 2;
  }
  try {
    std::map<std::int32_t, std::string> texts;
    std::set<std::int32_t> offsets;
    for (int i = 2; i < argc; i += 2) {
      const std::string_view arg = argv[i];
      const std::string file = argv[i + 1];
      std::int32_t offset = -1;
      const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), offset);
      if (arg.empty() || ec != std::errc() || ptr != arg.data() + arg.size())
        throw Error(file + ": \"" + std::string(arg) + "\" is not a language block offset");
      if (!offsets.insert(offset).second) throw Error(file + ": block " + std::string(arg) + " given twice");
      texts.merge(vendolar::language_file::Parse(ReadFile(file), offset, file));
    }
    WriteFile(argv[1], vendolar::language_file::GenerateSource(texts));
    return 0;
  } catch (const Error& e) {
    std::cerr << "string table: " << e.what() << "\n";
    return 1;
  }
}
