// The rules of the language files behind the string table, and the build
// tool that enforces them: a bad file must stop the build, never reach the
// program as a missing or garbled text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/string_table.h"
#include "resources/language_file.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using language_file::Error;
using language_file::Parse;

// A complete block in the file layout (the documented ids, then the
// program's own), every text "T<base id>", with optional replacements (base
// id -> whole line, "" drops the line).
std::string BlockFile(std::int32_t offset, const std::map<std::int32_t, std::string>& replace = {}) {
  std::string out = "# test block\n\n";
  std::vector<std::int32_t> ids = testing::DocumentedBaseIds();
  ids.insert(ids.end(), testing::OwnBaseIds().begin(), testing::OwnBaseIds().end());
  for (std::int32_t id : ids) {
    // The Dutch block has no text for base id 919, so the helper leaves that line out and its
    // default output stays a valid file for every block.
    if (offset == 10000 && id == 919) continue;
    auto it = replace.find(id);
    if (it == replace.end()) {
      // Each default line is the base id, a tab, then "T" and the same id; for example, id 3 gives
      // "3\tT3".
      out += std::to_string(id) + "\tT" + std::to_string(id) + "\n";
    } else if (!it->second.empty()) {
      // A replacement is written as given, so one entry can hold several lines joined by "\n"; the
      // duplicate-id cases rely on this.
      out += it->second + "\n";
    }
  }
  return out;
}

TEST(LanguageFile, ReadsEveryIdAtItsResourceIdAndDecodesEscapes) {
  // Id 3 uses the escapes the parser decodes (\t, \\, \r, \n), id 4 uses raw non-ASCII bytes and a
  // trailing blank, and id 5 starts its text with "#".
  const std::string file = BlockFile(30000, {{3, "3\tTab\\there, back\\\\slash, \\r\\nnext line"},
                                             {4, "4\tCaf\xC3\xA9 \xD7\x90 trailing "},
                                             {5, "5\t# not a comment, \\\\t stays"}});
  // Parse takes the file text, the block offset and a file name for errors, and returns texts
  // keyed by resource id, which is the offset plus the base id.
  const auto texts = Parse(file, 30000, "de.txt");
  // The expected count is 483 documented ids plus the program's own ids, because no replacement
  // here drops a line.
  EXPECT_EQ(texts.size(), 483u + testing::OwnBaseIds().size());
  // Base id 3 at offset 30000 lands at 30003, and each escape is turned into the single character
  // it names.
  EXPECT_EQ(texts.at(30003), "Tab\there, back\\slash, \r\nnext line");
  EXPECT_EQ(texts.at(30004), "Caf\xC3\xA9 \xD7\x90 trailing ");
  // A "#" after the tab is part of the text, not a comment. The C++ "\\\\t" puts a
  // backslash-backslash-t into the file, which decodes to a backslash and a "t", not a tab.
  EXPECT_EQ(texts.at(30005), "# not a comment, \\t stays");
  // An unreplaced line keeps its "T<id>" text, shifted by the offset: 1076 becomes 31076.
  EXPECT_EQ(texts.at(31076), "T1076");
  // The bare base id is not a key; only the shifted resource id is.
  EXPECT_FALSE(texts.count(3));
}

TEST(LanguageFile, DutchBlockHasNo919) {
  // The Dutch file yields one text fewer (482) because it has no 919.
  EXPECT_EQ(Parse(BlockFile(10000), 10000, "nl.txt").size(), 482u + testing::OwnBaseIds().size());
  // A 919 line is refused in the Dutch block even when it is appended after every other line.
  const std::string with919 = BlockFile(10000) + "919\tT919\n";
  EXPECT_THROW(Parse(with919, 10000, "nl.txt"), Error);
  // Every other block needs it.
  EXPECT_THROW(Parse(BlockFile(20000, {{919, ""}}), 20000, "fr.txt"), Error);
}

// Each case changes one line of an otherwise valid block, or the offset it is read at, so the
// named fault alone must cause the rejection.
TEST(LanguageFile, RefusesBrokenFiles) {
  const struct {
    const char* what;
    std::string file;
    std::int32_t offset;
  } cases[] = {
      {"no tab", BlockFile(0, {{3, "3 Name"}}), 0},
      {"id with letters", BlockFile(0, {{3, "3a\tName"}}), 0},
      {"id with a blank", BlockFile(0, {{3, " 3\tName"}}), 0},
      {"negative id", BlockFile(0, {{3, "-3\tName"}}), 0},
      {"id with a sign", BlockFile(0, {{3, "+3\tName"}}), 0},
      {"empty id", BlockFile(0, {{3, "\tName"}}), 0},
      {"id too big for 32 bits", BlockFile(0, {{3, "99999999999\tName"}}), 0},
      {"id below the table", BlockFile(0, {{3, "2\tName"}}), 0},
      {"id in a gap", BlockFile(0, {{3, "113\tName"}}), 0},
      {"id past the table", BlockFile(0, {{3, "1077\tName"}}), 0},
      {"id between the program's own", BlockFile(0, {{3, "2018\tName"}}), 0},
      {"id at the top of the base ids", BlockFile(0, {{3, "4999\tName"}}), 0},
      {"own id missing", BlockFile(0, {{2000, ""}}), 0},
      {"own id missing in the Dutch block", BlockFile(10000, {{2026, ""}}), 10000},
      {"resource id instead of base id", BlockFile(5000, {{3, "5003\tName"}}), 5000},
      {"duplicate id", BlockFile(0, {{4, "4\tType\n4\tType again"}}), 0},
      {"missing id", BlockFile(0, {{1076, ""}}), 0},
      {"empty text", BlockFile(0, {{3, "3\t"}}), 0},
      {"unknown escape", BlockFile(0, {{3, "3\tC:\\temp\\x"}}), 0},
      {"backslash at the end", BlockFile(0, {{3, "3\tName\\"}}), 0},
      {"raw tab in the text", BlockFile(0, {{3, "3\tName\tmore"}}), 0},
      {"carriage-return line end", BlockFile(0, {{3, "3\tName\r"}}), 0},
      {"other control character", BlockFile(0, {{3, "3\tNa\x01me"}}), 0},
      {"overlong UTF-8", BlockFile(0, {{3, "3\t\xC0\xAF"}}), 0},
      {"stray continuation byte", BlockFile(0, {{3, "3\tNa\x80me"}}), 0},
      {"cut UTF-8 sequence", BlockFile(0, {{3, "3\tCaf\xC3"}}), 0},
      {"UTF-16 surrogate", BlockFile(0, {{3, "3\t\xED\xA0\x80"}}), 0},
      {"Windows-1252 text", BlockFile(0, {{3, "3\tCaf\xE9"}}), 0},
      {"invalid UTF-8 in a comment", "# caf\xE9\n" + BlockFile(0), 0},
      {"byte-order mark", "\xEF\xBB\xBF" + BlockFile(0), 0},
      {"offset without a block", BlockFile(0), 70000},
      {"offset of a block that is not the file's", BlockFile(10000), 0},
  };
  // c.what names the case in the failure message so the one that was accepted can be found.
  for (const auto& c : cases) EXPECT_THROW(Parse(c.file, c.offset, "x.txt"), Error) << c.what;
}

TEST(LanguageFile, ErrorNamesFileAndLine) {
  // Line 1 is the comment, line 2 empty, ids 3 and 4 on lines 3 and 4: the
  // second 3 stands on line 5.
  try {
    Parse(BlockFile(0, {{4, "4\tType\n3\tName again"}}), 0, "en.txt");
    FAIL() << "duplicate accepted";
  } catch (const Error& e) {
    // The message has to carry "file:line" for the duplicate; only the substring is checked, not
    // the rest of the wording.
    EXPECT_NE(std::string(e.what()).find("en.txt:5"), std::string::npos) << e.what();
  }
}

// The table compiled into the program: texts of several blocks as the
// program shows them, non-ASCII included, and exactly the documented ids in
// every block.
TEST(LanguageFile, BuiltInTableHoldsTheProgramsTexts) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    const char* text;
  } cases[] = {
      {904, "No GALDRIN file!"},
      {910, "No More"},
      {911, "Available!"},
      {937, "Wrong version"},
      {207, "None"},
      {5402, "\xD7\xA4\xD7\x95\xD7\xA2\xD7\x9C"},  // Hebrew "on"
      {10904, "Geen GALDRIN bestand!"},
      {10937, "Verkeerde versie"},
      {30035, "Hinzuf\xC3\xBCgen"},
      {30037, "Schlie\xC3\x9F" "en"},
  };
  // value_or("<missing>") turns an absent id into a readable mismatch instead of an exception.
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).value_or("<missing>"), c.text) << c.id;

  std::size_t held = 0;
  for (std::int32_t offset : testing::kBlockOffsets)
    for (std::int32_t id : testing::DocumentedBaseIds()) {
      // Every block holds every documented id except Dutch 919.
      const bool expected = !(offset == 10000 && id == 919);
      EXPECT_EQ(table.Find(offset + id).has_value(), expected) << offset + id;
      held += table.Find(offset + id).has_value() ? 1 : 0;
    }
  // The test expects 8 × 483 − 1 = 3863 held ids: every documented id in eight blocks, less the
  // one Dutch gap.
  EXPECT_EQ(held, 8u * 483u - 1u);
  for (std::int32_t offset : testing::kBlockOffsets)
    for (std::int32_t id : testing::OwnBaseIds()) EXPECT_TRUE(table.Find(offset + id).has_value()) << offset + id;
  EXPECT_FALSE(table.Find(10919).has_value());
}

// The build tool: a bad file ends it with a failure (which stops the build),
// a good one gives the source.
TEST(StringTableGenerator, ExitCodeFollowsTheFiles) {
  // The process id in the directory name keeps concurrent test runs from sharing files.
  const auto dir = std::filesystem::temp_directory_path() / ("vendolar_strtab_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto write = [&](const char* name, const std::string& content) {
    // Binary mode writes the bytes unchanged, so the files hold exactly what BlockFile built.
    std::ofstream(dir / name, std::ios::binary) << content;
    return (dir / name).string();
  };
  const std::string good = write("good.txt", BlockFile(0));
  const std::string dutch = write("nl.txt", BlockFile(10000));
  // The same valid line twice makes a duplicate id 500.
  const std::string bad = write("bad.txt", BlockFile(0, {{500, "500\tKey\n500\tKey"}}));
  const std::string out = (dir / "table.cpp").string();
  const auto run = [&](const std::string& args) {
    // The tool takes the output path followed by offset and file pairs. Each path is quoted, and
    // stderr is discarded so expected failures stay quiet.
    const std::string cmd = std::string("\"") + VENDOLAR_STRING_TABLE_GEN + "\" \"" + out + "\" " + args + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    // A run ended by a signal yields -1, which matches no expected exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const struct {
    const char* what;
    std::string args;
    int exitCode;
  } cases[] = {
      {"good blocks", "0 \"" + good + "\" 10000 \"" + dutch + "\"", 0},
      {"duplicate id", "0 \"" + bad + "\"", 1},
      {"good file in the wrong block", "10000 \"" + good + "\"", 1},
      {"block given twice", "0 \"" + good + "\" 0 \"" + good + "\"", 1},
      {"offset not a number", "0x0 \"" + good + "\"", 1},
      {"missing file", "0 \"" + (dir / "none.txt").string() + "\"", 1},
  };
  for (const auto& c : cases) {
    // Removing the output first means its existence afterwards reflects only this run.
    std::filesystem::remove(out);
    EXPECT_EQ(run(c.args), c.exitCode) << c.what;
    // A failing run must leave no output file; only a success writes one.
    EXPECT_EQ(std::filesystem::exists(out), c.exitCode == 0) << c.what;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vendolar
