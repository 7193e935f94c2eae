#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ini_file.h"

namespace vendolar {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vendolar-ini-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ / "Galdrin.ini";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Put(const std::string& text) {
    std::ofstream out(path_, std::ios::binary);
    out << text;
  }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(IniFileTest, ReadsValuesCaseBlindAndFallsBackToTheDefault) {
  Put("; settings\n[Global]\nLanguage = 10000 \nbaudrate=9600\n\n[clock]\nNBTFile=/home/a/b.nbt\n");
  IniFile ini(path_);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Global", "Language", "10000"},       // blanks around the value dropped
      {"GLOBAL", "BAUDRATE", "9600"},        // section and key case-blind
      {"Clock", "nbtfile", "/home/a/b.nbt"},
      {"Global", "NBTFile", "dflt"},         // key of another section
      {"Global", "ComPort", "dflt"},         // missing key
      {"Ports", "COM1", "dflt"},             // missing section
  };
  for (const auto& c : cases) {
    std::size_t n = 99;
    EXPECT_EQ(ini.GetString(c.section, c.key, "dflt", 500, &n), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(n, std::string(c.expected).size());
  }
}

TEST_F(IniFileTest, MissingFileGivesTheDefault) {
  IniFile ini(dir_ / "none" / "Galdrin.ini");
  std::size_t n = 0;
  EXPECT_EQ(ini.GetString("Global", "Language", "10", 15, &n), "10");
  EXPECT_EQ(n, 2u);
}

TEST_F(IniFileTest, CutsToBufferSizeWithoutSplittingUtf8) {
  // "é" is two bytes, "€" three.
  Put("[G]\nA=123456789012345\nB=12345678\xC3\xA9\nC=1234567\xE2\x82\xAC\n");
  IniFile ini(path_);
  struct Case {
    const char* key;
    std::size_t buffer;
    std::string expected;
  } cases[] = {
      {"A", 10, "123456789"},
      {"A", 1, ""},
      {"A", 0, ""},
      {"B", 10, "12345678"},            // é would need bytes 9 and 10
      {"B", 11, "12345678\xC3\xA9"},
      {"C", 10, "1234567"},             // € would need bytes 8 to 10
      {"C", 11, "1234567\xE2\x82\xAC"},
      {"missing", 3, "de"},             // the default is cut as well
  };
  for (const auto& c : cases) {
    std::size_t n = 99;
    EXPECT_EQ(ini.GetString("G", c.key, "default", c.buffer, &n), c.expected) << c.key << " " << c.buffer;
    EXPECT_EQ(n, c.expected.size());
  }
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLine) {
  const std::string before =
      "; my comment\n"
      "[Global]\n"
      "Language=0\n"
      "Unknown=keep me\n"
      "\n"
      "[Clock]\n"
      "NBTFile=/x/y.nbt\n"
      "TimeSet=1\n";
  Put(before);
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString("global", "LANGUAGE", "10000"));
  ASSERT_TRUE(ini.WriteString("Global", "ComPort", "3"));
  ASSERT_TRUE(ini.WriteString("Ports", "COM3", "/dev/ttyUSB0"));
  EXPECT_EQ(Contents(),
            "; my comment\n"
            "[Global]\n"
            "Language=10000\n"
            "Unknown=keep me\n"
            "ComPort=3\n"
            "\n"
            "[Clock]\n"
            "NBTFile=/x/y.nbt\n"
            "TimeSet=1\n"
            "[Ports]\n"
            "COM3=/dev/ttyUSB0\n");
  EXPECT_EQ(ini.GetString("Global", "comport", "", 10), "3");
}

TEST_F(IniFileTest, WritingKeepsWindowsLineEndsAndAFileWithoutFinalLineEnd) {
  Put("[Global]\r\nLanguage=0\r\nPath=C:\\x");
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString("Global", "Language", "5000"));
  EXPECT_EQ(Contents(), "[Global]\r\nLanguage=5000\r\nPath=C:\\x");
  ASSERT_TRUE(ini.WriteString("Clock", "TimeSet", "0"));
  EXPECT_EQ(Contents(), "[Global]\r\nLanguage=5000\r\nPath=C:\\x\r\n[Clock]\r\nTimeSet=0\r\n");
}

TEST_F(IniFileTest, FirstWriteCreatesFolderAndFile) {
  fs::path deep = dir_ / "a" / "b" / "Galdrin.ini";
  IniFile ini(deep);
  ASSERT_TRUE(ini.WriteString("Global", "Language", "0"));
  EXPECT_EQ(ini.GetString("Global", "Language", "x", 15), "0");
  // Only the file itself remains: the temporary file was renamed over it.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(deep.parent_path())) {
    EXPECT_EQ(e.path().filename(), "Galdrin.ini");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(IniFileTest, ValueWithLineBreakIsRefusedAndFileUnchanged) {
  Put("[Clock]\nNBTFile=/a.nbt\n");
  IniFile ini(path_);
  EXPECT_FALSE(ini.WriteString("Clock", "NBTFile", "/evil\n[Global]\nLanguage=70000"));
  EXPECT_FALSE(ini.WriteString("Clock", "NBT\rFile", "x"));
  EXPECT_FALSE(ini.WriteString("Clo]ck", "NBTFile", "x"));
  EXPECT_FALSE(ini.WriteString("Clock", "a=b", "x"));
  EXPECT_EQ(Contents(), "[Clock]\nNBTFile=/a.nbt\n");
}

TEST_F(IniFileTest, UnwritableFolderLeavesOldFileAndReportsFailure) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  Put("[Global]\nLanguage=0\n");
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  IniFile ini(path_);
  EXPECT_FALSE(ini.WriteString("Global", "Language", "10000"));
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(Contents(), "[Global]\nLanguage=0\n");
}

TEST_F(IniFileTest, FailedWriteReportsAndLeavesNoTemporaryFile) {
  // The settings path is taken by a folder: the rename cannot succeed.
  fs::create_directories(path_ / "inside");
  IniFile ini(path_);
  EXPECT_FALSE(ini.WriteString("Global", "Language", "0"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    EXPECT_EQ(e.path(), path_);
    ++entries;
  }
  EXPECT_EQ(entries, 1);

  EXPECT_EQ(ini.GetString("Global", "Language", "10", 15), "10");

  // A folder that cannot be created.
  fs::remove_all(path_);
  Put("plain file");
  IniFile below(path_ / "Galdrin.ini");
  EXPECT_FALSE(below.WriteString("Global", "Language", "0"));
  EXPECT_EQ(Contents(), "plain file");
}

TEST(IniFileDefaultPath, FollowsXdgConfigHomeElseHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  std::string savedHome = oldHome ? oldHome : "";

  ::setenv("XDG_CONFIG_HOME", "/cfg/x", 1);
  EXPECT_EQ(IniFile::DefaultPath(), fs::path("/cfg/x/vendolar/Galdrin.ini"));
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(IniFile::DefaultPath(), fs::path("/home/u/.config/vendolar/Galdrin.ini"));
  ::setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(IniFile::DefaultPath(), fs::path("/home/u/.config/vendolar/Galdrin.ini"));

  if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
  if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

}  // namespace
}  // namespace vendolar
