// The file writer where a rename would lose something: a file with several
// names, a folder that refuses new files. Such a file is written in place
// and stays the same file.
#include "platform/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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

// Plays a file system that fails while it lives: the reservation of room
// answers `refusal` (0: granted); the writes of the new text take `taken`
// bytes for real and then answer `result` (-1 with `error`, or 0).
class FailingDisk {
 public:
  FailingDisk(int refusal, std::size_t taken, ssize_t result, int error) {
    refusal_ = refusal;
    taken_ = taken;
    result_ = result;
    error_ = error;
    g_reserveFileSpace = &Reserve;
    g_writeFile = &Write;
  }
  ~FailingDisk() {
    g_reserveFileSpace = savedReserve_;
    g_writeFile = savedWrite_;
  }
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

 private:
  static int Reserve(int, off_t) { return refusal_; }
  static ssize_t Write(int fd, const void* data, std::size_t size) {
    if (taken_ > 0) {
      const ssize_t n = ::write(fd, data, std::min(size, taken_));
      if (n > 0) taken_ -= static_cast<std::size_t>(n);
      return n;
    }
    errno = error_;
    return result_;
  }
  static inline int refusal_ = 0;
  static inline std::size_t taken_ = 0;
  static inline ssize_t result_ = 0;
  static inline int error_ = 0;
  int (*savedReserve_)(int, off_t) = g_reserveFileSpace;
  ssize_t (*savedWrite_)(int, const void*, std::size_t) = g_writeFile;
};

// A modification time well before any the tests' writes could give.
constexpr timespec kLastYear{1'735'689'600, 123'456'789};

void SetModified(const fs::path& p, const timespec& when) {
  const timespec times[2] = {{0, UTIME_OMIT}, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0) << std::strerror(errno);
}

TEST(FileWriter, AWriteInPlaceThatFailsLeavesTheOldFileWholeUnderEveryName) {
  const std::string old = "[Ports]\nCOM1=/dev/ttyUSB0\n[Link]\nIdConstantA=ABCDEFGH\nHandshakeMask=0x5A\n";
  const std::string longer(9000, 'x');
  struct Case {
    const char* what;
    int refusal;
    std::size_t taken;
    ssize_t result;
    int error;
    std::string text;
    int expected;
  } cases[] = {
      // The disk has no room for the new text: refused before its first byte.
      {"no room", ENOSPC, 0, 0, 0, longer, ENOSPC},
      {"quota", EDQUOT, 0, 0, 0, longer, EDQUOT},
      // The disk fills part-way all the same: the old text is put back.
      {"full part-way", 0, 4096, -1, ENOSPC, longer, ENOSPC},
      {"I/O error at once", 0, 0, -1, EIO, kTexts[1], EIO},
      // A shorter text: only what it overwrote is put back, the rest was
      // never touched, and the file was not yet cut.
      {"shorter, I/O error part-way", 0, 4, -1, EIO, kTexts[1], EIO},
      // A file system whose write takes nothing: an I/O error, not a loop.
      {"write takes nothing", 0, 10, 0, 0, longer, EIO},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Put(dir / "Galdrin.ini", old);
    fs::create_hard_link(dir / "Galdrin.ini", dir / "backup.ini");
    SetModified(dir / "Galdrin.ini", kLastYear);
    const struct stat before = Stat(dir / "Galdrin.ini");
    const FailingDisk disk(c.refusal, c.taken, c.result, c.error);

    const FileWriteResult r = WriteWholeFile(dir / "Galdrin.ini", c.text);

    EXPECT_EQ(r.error, c.expected) << c.what << ": " << r.Reason();
    EXPECT_FALSE(r.Reason().empty()) << c.what;
    for (const char* name : {"Galdrin.ini", "backup.ini"}) {
      const std::string left = Contents(dir / name);
      EXPECT_TRUE(left == old) << c.what << ", " << name << ": " << left.size() << " bytes, starting "
                               << left.substr(0, 20);
      const struct stat after = Stat(dir / name);
      EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
      EXPECT_EQ(after.st_size, before.st_size) << c.what;
      EXPECT_EQ(after.st_mtim.tv_sec, kLastYear.tv_sec) << c.what << ", " << name << ": modification time";
      EXPECT_EQ(after.st_mtim.tv_nsec, kLastYear.tv_nsec) << c.what << ", " << name;
    }
    EXPECT_EQ(Entries(dir.Path()), 2u) << c.what;
  }
}

// The first `size` bytes of the file `p`.
std::string Head(const fs::path& p, std::size_t size) {
  std::string text(size, '\0');
  std::ifstream in(p, std::ios::binary);
  in.read(text.data(), static_cast<std::streamsize>(size));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// A file far larger than memory (sparse) with a second name, so that it is
// written in place: only the bytes the new text overwrites are kept aside,
// and the cut to the new length comes last, so a write that fails part-way
// leaves the old length and the old first bytes, and one that succeeds
// holds the new text. Neither throws.
TEST(FileWriter, AHugeFileWithTwoNamesIsWrittenInPlaceKeepingAsideOnlyWhatIsOverwritten) {
  TempDir dir;
  constexpr off_t kHuge = off_t{1} << 40;  // 1 TiB
  Put(dir / "house.clk", "old text");
  if (::truncate((dir / "house.clk").c_str(), kHuge) != 0)
    GTEST_SKIP() << "this file system holds no sparse file of 1 TiB: " << std::strerror(errno);
  fs::create_hard_link(dir / "house.clk", dir / "backup.clk");

  {
    const FailingDisk disk(0, 4, -1, EIO);
    EXPECT_EQ(WriteWholeFile(dir / "house.clk", kTexts[0]).error, EIO);
  }
  EXPECT_EQ(Stat(dir / "backup.clk").st_size, kHuge);
  EXPECT_EQ(Head(dir / "backup.clk", 8), "old text");

  const FileWriteResult r = WriteWholeFile(dir / "house.clk", kTexts[0]);
  ASSERT_TRUE(r) << r.Reason();
  EXPECT_EQ(Contents(dir / "backup.clk"), kTexts[0]);
  EXPECT_EQ(Stat(dir / "house.clk").st_nlink, 2u);
}

// A reservation that takes room and is refused all the same, as ext4's is
// when the disk fills part-way through it (it keeps the blocks it took past
// the end of the file).
int ReserveThenRefuse(int fd, off_t size) {
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0) return errno;
  return ENOSPC;
}

TEST(FileWriter, ARefusedReservationGivesBackTheRoomItTook) {
  TempDir dir;
  Put(dir / "probe", "");
  {
    const int probe = ::open((dir / "probe").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    const int reserved = ::fallocate(probe, FALLOC_FL_KEEP_SIZE, 0, 4096);
    const int error = errno;
    ::close(probe);
    if (reserved != 0) GTEST_SKIP() << "this file system reserves no room: " << std::strerror(error);
  }
  Put(dir / "Galdrin.ini", "old text");
  fs::create_hard_link(dir / "Galdrin.ini", dir / "backup.ini");
  SetModified(dir / "Galdrin.ini", kLastYear);
  const struct stat before = Stat(dir / "Galdrin.ini");
  int (*const saved)(int, off_t) = g_reserveFileSpace;
  g_reserveFileSpace = &ReserveThenRefuse;

  const FileWriteResult r = WriteWholeFile(dir / "Galdrin.ini", std::string(1 << 20, 'x'));
  g_reserveFileSpace = saved;

  EXPECT_EQ(r.error, ENOSPC) << r.Reason();
  EXPECT_EQ(Contents(dir / "backup.ini"), "old text");
  const struct stat after = Stat(dir / "Galdrin.ini");
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_blocks, before.st_blocks) << "blocks past the end of the file are kept";
  EXPECT_EQ(after.st_mtim.tv_sec, kLastYear.tv_sec) << "the cut left its own modification time";
  EXPECT_EQ(after.st_mtim.tv_nsec, kLastYear.tv_nsec);
}

TEST(FileWriter, AFileSystemThatCannotReserveRoomIsWrittenWithout) {
  TempDir dir;
  Put(dir / "house.clk", "old text");
  fs::create_hard_link(dir / "house.clk", dir / "backup.clk");
  const FailingDisk disk(EOPNOTSUPP, SIZE_MAX, 0, 0);

  ASSERT_TRUE(WriteWholeFile(dir / "house.clk", kTexts[0]));
  EXPECT_EQ(Contents(dir / "backup.clk"), kTexts[0]);
}

TEST(FileWriter, AWriteThatTakesNothingEndsAlsoThroughATemporaryFile) {
  TempDir dir;
  Put(dir / "house.clk", "old text");
  const ino_t before = Stat(dir / "house.clk").st_ino;
  const FailingDisk disk(0, 3, 0, 0);

  EXPECT_EQ(WriteWholeFile(dir / "house.clk", kTexts[0]).error, EIO);
  EXPECT_EQ(Contents(dir / "house.clk"), "old text");
  EXPECT_EQ(Stat(dir / "house.clk").st_ino, before);
  EXPECT_EQ(Entries(dir.Path()), 1u) << "the temporary file is removed";
}

// The kernel does not follow a link in a sticky folder that everyone may
// write (/tmp) when the link belongs neither to the user nor to the folder's
// owner; nor does the writer, which follows links itself.
TEST(FileWriter, ALinkTheKernelWouldNotFollowIsRefusedAndItsTargetKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  const uid_t me = ::geteuid();
  const uid_t other = 1234;
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in /tmp", 01777, me, other, false},
      {"the user's own link in /tmp", 01777, me, me, true},
      {"the folder owner's link", 01777, other, other, true},
      {"a folder that is not sticky", 0777, me, other, true},
      {"a sticky folder only its owner writes", 01755, me, other, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Put(dir / "secret", "root only");
    ::chmod((dir / "secret").c_str(), 0600);
    fs::create_directory(dir / "shared");
    ASSERT_EQ(::chmod((dir / "shared").c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown((dir / "shared").c_str(), c.folderOwner, 0), 0);
    fs::create_symlink(dir / "secret", dir / "shared" / "house.clk");
    ASSERT_EQ(::lchown((dir / "shared" / "house.clk").c_str(), c.linkOwner, 0), 0);

    const FileWriteResult r = WriteWholeFile(dir / "shared" / "house.clk", kTexts[0]);

    EXPECT_EQ(r.error, c.followed ? 0 : EACCES) << c.what << ": " << r.Reason();
    EXPECT_EQ(Contents(dir / "secret"), c.followed ? kTexts[0] : "root only") << c.what;
    EXPECT_TRUE(fs::is_symlink(dir / "shared" / "house.clk")) << c.what;
  }

  // Nor is such a link followed as a later step of a chain that starts with
  // the user's own link.
  TempDir dir;
  Put(dir / "secret", "root only");
  fs::create_directory(dir / "shared");
  ::chmod((dir / "shared").c_str(), 01777);
  fs::create_symlink(dir / "secret", dir / "shared" / "planted");
  ASSERT_EQ(::lchown((dir / "shared" / "planted").c_str(), other, 0), 0);
  fs::create_symlink(dir / "shared" / "planted", dir / "mine.clk");
  EXPECT_EQ(WriteWholeFile(dir / "mine.clk", kTexts[0]).error, EACCES);
  EXPECT_EQ(Contents(dir / "secret"), "root only");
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
