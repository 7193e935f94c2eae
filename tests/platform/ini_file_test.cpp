#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/ini_file.h"
#include "support/folder_watch.h"
#include "support/temp_dir.h"

namespace vendolar {
namespace {

namespace fs = std::filesystem;
using testing::FolderWatch;

// Records what happens to the files of one folder (inotify), so a test can
// count how often a file was opened or renamed into place. Closes are
// watched as well: inotify merges repeated events that follow each other,
// and a close between two opens keeps them apart.
// Sets the umask for as long as it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved_); }

 private:
  mode_t saved_;
};

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

ino_t InodeOf(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class IniFileTest : public ::testing::Test {
 protected:
  void Put(const std::string& text) {
    std::ofstream out(path_, std::ios::binary);
    out << text;
  }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
  fs::path path_ = dir_ / "Galdrin.ini";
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
  for (const auto& c : cases)
    EXPECT_EQ(ini.GetString(c.section, c.key, "dflt", 500), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, MissingFileGivesTheDefault) {
  IniFile ini(dir_ / "none" / "Galdrin.ini");
  EXPECT_EQ(ini.GetString("Global", "Language", "10", 15), "10");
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
  for (const auto& c : cases)
    EXPECT_EQ(ini.GetString("G", c.key, "default", c.buffer), c.expected) << c.key << " " << c.buffer;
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

// A Windows file converted once too often ends its lines "\r\r\n". Read
// with the extra carriage return as part of the value, the path could not be
// written back (the writer refuses a carriage return), so the program could
// save none of its settings; and any other write turned "\r\r\n" into
// "\r\n", changing the value of every such line.
TEST_F(IniFileTest, CarriageReturnsBeforeALineEndBelongToTheLineEnd) {
  Put("[Global]\r\r\nLanguage=0\r\r\n[Clock]\r\r\nNBTFile=/x/y.nbt\r\r\nTimeSet=1\r");
  IniFile ini(path_);
  EXPECT_EQ(ini.GetString("Clock", "NBTFile", "", 250), "/x/y.nbt");
  EXPECT_EQ(ini.GetString("Clock", "TimeSet", "", 250), "1");

  const std::string path = ini.GetString("Clock", "NBTFile", "", 250);
  ASSERT_TRUE(ini.WriteStrings({{"Global", "Language", "10000"}, {"Clock", "NBTFile", path}}));
  EXPECT_EQ(Contents(), "[Global]\r\nLanguage=10000\r\n[Clock]\r\nNBTFile=/x/y.nbt\r\nTimeSet=1");
  IniFile again(path_);
  EXPECT_EQ(again.GetString("Clock", "NBTFile", "", 250), "/x/y.nbt");
  EXPECT_EQ(again.GetString("Clock", "TimeSet", "", 250), "1");
}

// The writer stores section and key names without the blanks around them;
// given with blanks, they must find that same line again, on reading and on
// the next write, instead of a second section or key that no read reaches.
TEST_F(IniFileTest, NamesWithBlanksAroundThemFindWhatWasWrittenUnderThem) {
  Put("[Global]\nLanguage=0\n");
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString(" Global\t", " Language ", "5000"));
  ASSERT_TRUE(ini.WriteString(" Ports ", "\tCOM1 ", "/dev/ttyUSB0"));
  ASSERT_TRUE(ini.WriteString(" Ports ", "\tCOM1 ", "/dev/ttyUSB1"));
  EXPECT_EQ(Contents(), "[Global]\nLanguage=5000\n[Ports]\nCOM1=/dev/ttyUSB1\n");
  IniFile again(path_);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Global", "Language", "5000"},
      {" Global ", " Language\t", "5000"},
      {"Ports", "COM1", "/dev/ttyUSB1"},
      {"\tPorts", "COM1 ", "/dev/ttyUSB1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.GetString(c.section, c.key, "dflt", 500), c.expected) << "[" << c.section << "] " << c.key;
    EXPECT_EQ(again.GetString(c.section, c.key, "dflt", 500), c.expected) << "[" << c.section << "] " << c.key;
  }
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

TEST_F(IniFileTest, ValueWithLineBreakIsRefusedAndTheRestOfTheBatchWritten) {
  Put("[Clock]\nNBTFile=/a.nbt\n");
  IniFile ini(path_);
  EXPECT_FALSE(ini.WriteString("Clock", "NBTFile", "/evil\n[Global]\nLanguage=70000"));
  EXPECT_FALSE(ini.WriteString("Clock", "NBT\rFile", "x"));
  EXPECT_FALSE(ini.WriteString("Clo]ck", "NBTFile", "x"));
  EXPECT_FALSE(ini.WriteString("Clock", "a=b", "x"));
  EXPECT_EQ(Contents(), "[Clock]\nNBTFile=/a.nbt\n");
  // A refused entry is left out; the others of its batch are written.
  const IniEntry nul{"Clock", "NBTFile", std::string("/b\0.nbt", 7)};
  const IniEntry cr{"Global", "Path", "/c\r"};
  const IniWriteResult batch = ini.WriteStrings({{"Clock", "TimeSet", "1"}, nul, {"Global", "Language", "0"}, cr});
  EXPECT_EQ(batch.error, EINVAL);
  ASSERT_EQ(batch.refused.size(), 2u);
  EXPECT_EQ(batch.refused[0].key, "NBTFile");
  EXPECT_EQ(batch.refused[0].value, nul.value);
  EXPECT_EQ(batch.refused[1].key, "Path");
  EXPECT_EQ(Contents(), "[Clock]\nNBTFile=/a.nbt\nTimeSet=1\n[Global]\nLanguage=0\n");
  EXPECT_EQ(ini.GetString("Clock", "TimeSet", "", 10), "1");
}

// A folder the user may not write: the file the user may write is written
// in place, a read-only one is left as it was.
TEST_F(IniFileTest, UnwritableFolderGetsAWritableFileWrittenInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere (the file writer's tests play such a folder)";
  Put("[Global]\nLanguage=0\n");
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  IniFile ini(path_);
  const IniWriteResult written = ini.WriteString("Global", "Language", "10000");
  EXPECT_TRUE(written) << written.Reason();
  EXPECT_EQ(Contents(), "[Global]\nLanguage=10000\n");

  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  EXPECT_EQ(ini.WriteString("Global", "Language", "0").error, EACCES);
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(Contents(), "[Global]\nLanguage=10000\n");
}

TEST_F(IniFileTest, AFileWithTwoNamesIsWrittenUnderBoth) {
  Put("[Global]\nLanguage=0\n");
  fs::create_hard_link(path_, dir_ / "Galdrin.ini.keep");
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString("Global", "Language", "10000"));
  EXPECT_EQ(Contents(), "[Global]\nLanguage=10000\n");
  std::ifstream other(dir_ / "Galdrin.ini.keep", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "[Global]\nLanguage=10000\n");
  EXPECT_EQ(fs::hard_link_count(path_), 2u);
}

TEST_F(IniFileTest, FailedWriteReportsAndLeavesNoTemporaryFile) {
  // The settings path is taken by a folder: the rename cannot succeed.
  fs::create_directories(path_ / "inside");
  IniFile ini(path_);
  const IniWriteResult result = ini.WriteString("Global", "Language", "0");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, EISDIR);
  EXPECT_EQ(result.Reason(), "Is a directory");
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
  EXPECT_EQ(below.WriteString("Global", "Language", "0").error, ENOTDIR);
  EXPECT_EQ(Contents(), "plain file");
}

TEST_F(IniFileTest, ReadsTheFileOnceAndAgainOnlyAfterItsOwnWriteOrWhenAsked) {
  Put("[Global]\nLanguage=10000\nBaudrate=9600\n");
  FolderWatch watch(dir_);
  ASSERT_TRUE(watch.Ok());
  IniFile ini(path_);
  EXPECT_EQ(ini.GetString("Global", "Language", "", 15), "10000");
  EXPECT_EQ(ini.GetString("Global", "Baudrate", "", 10), "9600");
  EXPECT_EQ(ini.GetString("Global", "ComPort", "2", 10), "2");
  EXPECT_EQ(ini.GetString("Clock", "TimeSet", "0", 10), "0");
  EXPECT_EQ(watch.Count(IN_OPEN, "Galdrin.ini"), 1);

  // Changed behind the object's back: look-ups keep what was read.
  Put("[Global]\nLanguage=20000\nBaudrate=9600\nExtra=new\n");
  EXPECT_EQ(ini.GetString("Global", "Language", "", 15), "10000");
  EXPECT_EQ(ini.GetString("Global", "Extra", "none", 15), "none");

  // A write reads the file afresh, so the other program's lines stay, and
  // look-ups then see what was written.
  ASSERT_TRUE(ini.WriteString("Global", "Baudrate", "4800"));
  EXPECT_EQ(Contents(), "[Global]\nLanguage=20000\nBaudrate=4800\nExtra=new\n");
  EXPECT_EQ(ini.GetString("Global", "Language", "", 15), "20000");
  EXPECT_EQ(ini.GetString("Global", "Extra", "none", 15), "new");

  Put("[Global]\nLanguage=30000\n");
  EXPECT_EQ(ini.GetString("Global", "Language", "", 15), "20000");
  ini.Reload();
  EXPECT_EQ(ini.GetString("Global", "Language", "", 15), "30000");
}

TEST_F(IniFileTest, WriteStringsSetsEveryEntryInOneReplacement) {
  Put("[Global]\nLanguage=0\n\n[Clock]\nTimeSet=1\n");
  FolderWatch watch(dir_);
  ASSERT_TRUE(watch.Ok());
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteStrings({{"global", "language", "10000"},
                                {"Global", "ComPort", "3"},
                                {"CLOCK", "TimeSet", "0"},
                                {"Clock", "NBTFile", "/a.nbt"},
                                {"Ports", "COM3", "/dev/ttyUSB0"},
                                {"Global", "ComPort", "4"}}));  // the later entry wins
  EXPECT_EQ(Contents(),
            "[Global]\nLanguage=10000\nComPort=4\n\n"
            "[Clock]\nTimeSet=0\nNBTFile=/a.nbt\n"
            "[Ports]\nCOM3=/dev/ttyUSB0\n");
  EXPECT_EQ(watch.Count(IN_MOVED_TO), 1);
  EXPECT_EQ(watch.Count(IN_CREATE), 1);  // the one temporary file
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Galdrin.ini"});
}

// The settings file is a symbolic link, or the first of a chain of them.
TEST_F(IniFileTest, WritingThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link in conf/ -> what it holds
  } cases[] = {
      {"absolute", {{"Galdrin.ini", "@/real/settings.ini"}}},
      {"relative", {{"Galdrin.ini", "../real/settings.ini"}}},
      {"chain", {{"Galdrin.ini", "middle.ini"}, {"middle.ini", "../real/settings.ini"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path conf = dir_ / "conf";
    const fs::path real = dir_ / "real";
    fs::remove_all(conf);
    fs::remove_all(real);
    fs::create_directories(conf);
    fs::create_directories(real);
    const fs::path target = real / "settings.ini";
    { std::ofstream(target, std::ios::binary) << "; mine\n[Global]\nLanguage=0\n"; }
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    for (const auto& [link, to] : c.links) {
      const std::string held = to[0] == '@' ? dir_.string() + to.substr(1) : to;
      fs::create_symlink(held, conf / link);
    }
    FolderWatch linkFolder(conf);
    FolderWatch targetFolder(real);

    IniFile ini(conf / "Galdrin.ini");
    ASSERT_TRUE(ini.WriteStrings({{"Global", "Language", "20000"}, {"Clock", "TimeSet", "1"}}));

    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(conf / link)) << link;
      EXPECT_EQ(fs::read_symlink(conf / link).string(), to[0] == '@' ? dir_.string() + to.substr(1) : to);
    }
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "; mine\n[Global]\nLanguage=20000\n[Clock]\nTimeSet=1\n");
    EXPECT_EQ(ModeOf(target), 0640u);
    // The temporary file was made in the target's folder, not beside the link.
    EXPECT_EQ(targetFolder.Count(IN_CREATE), 1);
    EXPECT_EQ(targetFolder.Count(IN_MOVED_TO, "settings.ini"), 1);
    EXPECT_EQ(linkFolder.Count(IN_CREATE | IN_MOVED_TO), 0);
    EXPECT_EQ(Names(real), std::vector<std::string>{"settings.ini"});
    EXPECT_EQ(ini.GetString("global", "language", "", 15), "20000");
  }
}

TEST_F(IniFileTest, LinkToNothingGetsItsTargetCreatedAndStays) {
  ScopedUmask mask(022);
  const fs::path target = dir_ / "later" / "settings.ini";  // neither exists yet
  fs::create_symlink("later/settings.ini", path_);
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString("Global", "Language", "0"));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(fs::read_symlink(path_), "later/settings.ini");
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Global]\nLanguage=0\n");
  EXPECT_EQ(ModeOf(target), 0644u);
}

TEST_F(IniFileTest, LinkLoopIsReportedAndLeftAsItIs) {
  fs::create_symlink("other.ini", path_);
  fs::create_symlink("Galdrin.ini", dir_ / "other.ini");
  IniFile ini(path_);
  EXPECT_EQ(ini.GetString("Global", "Language", "10", 15), "10");
  EXPECT_EQ(ini.WriteString("Global", "Language", "0").error, ELOOP);
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_TRUE(fs::is_symlink(dir_ / "other.ini"));
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"Galdrin.ini", "other.ini"}));
}

// Root may write any file, so the permission bits are what tells a file the
// user made read-only: no write bit for the owner means "leave it".
TEST_F(IniFileTest, FileWithoutWritePermissionIsLeftAsItWas) {
  struct Case {
    mode_t mode;
    bool written;
  } cases[] = {
      {0444, false}, {0400, false}, {0555, false}, {0466, false},
      {0644, true},  {0600, true},  {0640, true},  {0755, true},
  };
  const std::string before = "[Global]\nLanguage=0\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << c.mode);
    fs::remove(path_);
    Put(before);
    ASSERT_EQ(::chmod(path_.c_str(), c.mode), 0);
    const ino_t inode = InodeOf(path_);
    IniFile ini(path_);
    EXPECT_EQ(ini.GetString("Global", "Language", "", 15), "0");  // read all the same
    const IniWriteResult result = ini.WriteString("Global", "Language", "10000");
    if (c.written) {
      EXPECT_TRUE(result);
      EXPECT_EQ(Contents(), "[Global]\nLanguage=10000\n");
    } else {
      EXPECT_EQ(result.error, EACCES);
      EXPECT_EQ(result.Reason(), "Permission denied");
      EXPECT_EQ(Contents(), before);
      EXPECT_EQ(InodeOf(path_), inode);  // not replaced by a rename either
      EXPECT_EQ(ini.GetString("Global", "Language", "", 15), "0");
    }
    EXPECT_EQ(ModeOf(path_), c.mode);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"Galdrin.ini"});
  }
}

TEST_F(IniFileTest, ReplacementKeepsTheOwnerOfTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  Put("[Global]\nLanguage=0\n");
  ASSERT_EQ(::chown(path_.c_str(), 4321, 4322), 0);
  IniFile ini(path_);
  ASSERT_TRUE(ini.WriteString("Global", "Language", "10000"));
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(Contents(), "[Global]\nLanguage=10000\n");
}

TEST_F(IniFileTest, NewFileGetsThePermissionsOfTheUmask) {
  struct Case {
    mode_t umask;
    mode_t mode;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}, {0277, 0400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask);
    fs::remove(path_);
    ScopedUmask mask(c.umask);
    IniFile ini(path_);
    ASSERT_TRUE(ini.WriteString("Global", "Language", "0"));
    EXPECT_EQ(ModeOf(path_), c.mode);
  }
}

// Sizes around the limit; above it the file is not one of ours.
TEST_F(IniFileTest, FileAboveOneMebibyteIsReadAsMissingAndNeverWritten) {
  const std::string head = "[Global]\nLanguage=20000\n";
  const auto Padded = [&](std::uintmax_t size) { return head + std::string(size - head.size() - 1, ';') + "\n"; };
  struct Case {
    const char* what;
    std::uintmax_t size;
    bool ours;
  } cases[] = {
      {"at the limit", IniFile::kMaxFileSize, true},
      {"one byte above", IniFile::kMaxFileSize + 1, false},
      {"2 MiB", 2 * IniFile::kMaxFileSize, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Padded(c.size);
    Put(before);
    FolderWatch watch(dir_);
    IniFile ini(path_);
    EXPECT_EQ(ini.GetString("Global", "Language", "10", 15), c.ours ? "20000" : "10");
    EXPECT_EQ(ini.TooLarge(), !c.ours);
    const IniWriteResult result = ini.WriteString("Global", "Language", "30000");
    if (c.ours) {
      EXPECT_TRUE(result);
      EXPECT_EQ(ini.GetString("Global", "Language", "10", 15), "30000");
    } else {
      EXPECT_EQ(result.error, EFBIG);
      EXPECT_EQ(Contents(), before);
      EXPECT_EQ(watch.Count(IN_CREATE | IN_MOVED_TO), 0);
    }
  }
}

TEST_F(IniFileTest, HugeSparseFileIsNeitherReadNorWritten) {
  Put("[Global]\nLanguage=20000\n");
  fs::resize_file(path_, std::uintmax_t{4} << 30);  // 4 GiB of holes
  const ino_t inode = InodeOf(path_);
  IniFile ini(path_);
  EXPECT_EQ(ini.GetString("Global", "Language", "10", 15), "10");
  EXPECT_TRUE(ini.TooLarge());
  EXPECT_EQ(ini.WriteString("Global", "Language", "0").error, EFBIG);
  EXPECT_EQ(fs::file_size(path_), std::uintmax_t{4} << 30);
  EXPECT_EQ(InodeOf(path_), inode);
}

TEST_F(IniFileTest, FileThatGrewAboveTheLimitAfterTheFirstReadIsNotWritten) {
  Put("[Global]\nLanguage=20000\n");
  IniFile ini(path_);
  EXPECT_EQ(ini.GetString("Global", "Language", "10", 15), "20000");
  EXPECT_FALSE(ini.TooLarge());
  const std::string grown = "[Global]\nLanguage=20000\n" + std::string(IniFile::kMaxFileSize, 'x');
  Put(grown);
  EXPECT_EQ(ini.WriteString("Global", "Language", "0").error, EFBIG);
  EXPECT_EQ(Contents(), grown);
  EXPECT_TRUE(ini.TooLarge());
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
