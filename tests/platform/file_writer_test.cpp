// The file writer where a rename would lose something: a file with several
// names, a folder that refuses new files. Such a file is written in place
// and stays the same file.
#include "platform/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace vendolar::testing {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

struct stat Stat(const fs::path& p) {
  struct stat info {};
  EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
  return info;
}

std::size_t Entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

// Plays a folder that refuses the temporary file with `error` while it
// lives. `meanwhile` runs where the temporary file would be created: after
// the writer looked at the file, before it opens it.
class RefusingFolder {
 public:
  explicit RefusingFolder(int error, std::function<void()> meanwhile = {}) {
    error_ = error;
    meanwhile_ = std::move(meanwhile);
    attempts_ = 0;
    g_openTemporaryFile = &Refuse;
  }
  ~RefusingFolder() { g_openTemporaryFile = saved_; }
  RefusingFolder(const RefusingFolder&) = delete;
  RefusingFolder& operator=(const RefusingFolder&) = delete;
  static int Attempts() { return attempts_; }

 private:
  static int Refuse(const char*, int, mode_t) {
    ++attempts_;
    if (meanwhile_) meanwhile_();
    errno = error_;
    return -1;
  }
  static inline int error_ = 0;
  static inline int attempts_ = 0;
  static inline std::function<void()> meanwhile_;
  int (*saved_)(const char*, int, mode_t) = g_openTemporaryFile;
};

// Longer, then shorter than what the file held: the rest is cut off.
const std::string kTexts[] = {"[Clock]\nNBTFile=/home/u/Villa with a long name.nbt\n", "[Clock]\n"};

TEST(FileWriter, AFileWithTwoNamesIsWrittenInPlaceAndBothShowTheNewText) {
  TempDir dir;
  Put(dir / "house.clk", "old text");
  fs::create_hard_link(dir / "house.clk", dir / "backup.clk");
  fs::permissions(dir / "house.clk", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const struct stat before = Stat(dir / "house.clk");

  for (const std::string& text : kTexts) {
    const FileWriteResult r = WriteWholeFile(dir / "house.clk", text);

    ASSERT_TRUE(r) << r.Reason();
    EXPECT_EQ(Contents(dir / "house.clk"), text);
    EXPECT_EQ(Contents(dir / "backup.clk"), text);
    const struct stat after = Stat(dir / "house.clk");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Entries(dir.Path()), 2u) << "no temporary file is left";
  }

  // A file with one name is still replaced through a new file.
  Put(dir / "single.clk", "old text");
  const ino_t single = Stat(dir / "single.clk").st_ino;
  ASSERT_TRUE(WriteWholeFile(dir / "single.clk", kTexts[0]));
  EXPECT_EQ(Contents(dir / "single.clk"), kTexts[0]);
  EXPECT_NE(Stat(dir / "single.clk").st_ino, single);
}

TEST(FileWriter, AFolderThatRefusesTheTemporaryFileGetsTheFileWrittenInPlace) {
  const bool root = ::geteuid() == 0;
  for (const int refusal : {EACCES, EPERM}) {
    TempDir dir;
    Put(dir / "house.clk", "old text");
    ::chmod((dir / "house.clk").c_str(), 0640);
    // Root keeps a user's file that user's.
    if (root) ASSERT_EQ(::chown((dir / "house.clk").c_str(), 1234, 5678), 0);
    const struct stat before = Stat(dir / "house.clk");
    const RefusingFolder folder(refusal);

    for (const std::string& text : kTexts) {
      const FileWriteResult r = WriteWholeFile(dir / "house.clk", text);

      ASSERT_TRUE(r) << refusal << ": " << r.Reason();
      EXPECT_EQ(Contents(dir / "house.clk"), text) << refusal;
      const struct stat after = Stat(dir / "house.clk");
      EXPECT_EQ(after.st_ino, before.st_ino) << refusal;
      EXPECT_EQ(after.st_mode, before.st_mode) << refusal;
      EXPECT_EQ(after.st_uid, before.st_uid) << refusal;
      EXPECT_EQ(after.st_gid, before.st_gid) << refusal;
      EXPECT_EQ(Entries(dir.Path()), 1u) << refusal;
    }
    EXPECT_GT(RefusingFolder::Attempts(), 0) << "the rename was tried first";
  }
}

TEST(FileWriter, WhatCannotBeWrittenInPlaceIsRefusedAndLeftAsItWas) {
  TempDir dir;
  Put(dir / "house.clk", "old text");
  Put(dir / "victim", "keep");
  struct Case {
    const char* what;
    int refusal;
    std::function<void()> meanwhile;
    fs::path name;
    int error;
    std::string left;  // what the name shows afterwards
  } cases[] = {
      // No permission decides over a full disk: the rename's error stands.
      {"disk full", ENOSPC, {}, dir / "house.clk", ENOSPC, "old text"},
      // There is no file to write in place.
      {"new file", EACCES, {}, dir / "new.clk", EACCES, ""},
      // A link planted in the file's place after the writer looked at it is
      // not followed.
      {"link planted",
       EACCES,
       [&] {
         fs::rename(dir / "house.clk", dir / "moved.clk");
         fs::create_symlink(dir / "victim", dir / "house.clk");
       },
       dir / "house.clk",
       ELOOP,
       "keep"},
      // Nor is another file that took the name written over.
      {"file replaced",
       EACCES,
       [&] {
         Put(dir / "other", "other text");
         fs::rename(dir / "other", dir / "house.clk");
       },
       dir / "house.clk",
       EAGAIN,
       "other text"},
  };
  for (const Case& c : cases) {
    fs::remove(dir / "house.clk");
    Put(dir / "house.clk", "old text");
    const RefusingFolder folder(c.refusal, c.meanwhile);

    const FileWriteResult r = WriteWholeFile(c.name, kTexts[0]);

    EXPECT_EQ(r.error, c.error) << c.what << ": " << r.Reason();
    EXPECT_EQ(Contents(c.name), c.left) << c.what;
    EXPECT_EQ(Contents(dir / "victim"), "keep") << c.what;
  }
  EXPECT_FALSE(fs::exists(dir / "new.clk"));
  EXPECT_EQ(Contents(dir / "moved.clk"), "old text");
}

TEST(FileWriter, ANameThatIsNoRegularFileIsRefusedWithItsOwnReason) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.clk").c_str(), 0644), 0);
  fs::create_directory(dir / "folder.clk");

  const FileWriteResult pipe = WriteWholeFile(dir / "pipe.clk", "text");
  EXPECT_EQ(pipe.error, kErrorNotRegularFile);
  EXPECT_EQ(pipe.Reason(), "Not a regular file");
  EXPECT_EQ(WriteWholeFile(dir / "folder.clk", "text").error, EISDIR);
  EXPECT_EQ(fs::status(dir / "pipe.clk").type(), fs::file_type::fifo);
  EXPECT_EQ(Entries(dir.Path()), 2u);
}

}  // namespace
}  // namespace vendolar::testing
