// The clock file: bytes written and read, damaged and foreign files, the
// conversion question and the save commands.
#include "clocks/clock_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <thread>

#include "clocks/clock_edit.h"
#include "tests/clocks/clock_fixture.h"

namespace vendolar::testing {
namespace {

class ClockFileTest : public ClockTest {
 protected:
  ClockFileResult Read(const std::vector<std::uint8_t>& bytes) {
    WriteBytes(dir / "in.clk", bytes);
    doc.ClkPath = dir / "in.clk";
    return ReadClockFile(doc, *project, codes, texts);
  }

  TempDir dir;
};

TEST_F(ClockFileTest, WritesTheDocumentedLayoutByteForByte) {
  L(0) = GetClockLine(std::span<const std::uint8_t, 13>(
      std::array<std::uint8_t, 13>{9, 7, 3, 4, 5, 0, 3, 1, 1, 1, 0xFF, 0xFE, 0x00}));
  L(99).Minute = 0x42;
  L(99).TableHead = 0x17;
  project->SystemType = 0;
  doc.ClkVersion = 1;
  doc.ClkPath = dir / "week.clk";

  const ClockFileResult r = WriteClockFile(doc, *project, texts);

  ASSERT_EQ(r.status, ClockFileStatus::Done) << r.errorText;
  std::array<std::uint8_t, 13> last{};
  last[0] = 0x42;
  last[12] = 0x17;
  std::vector<std::array<std::uint8_t, 13>> lines(100);
  lines[0] = {9, 7, 3, 4, 5, 0, 3, 1, 1, 1, 0xFF, 0xFE, 0x00};
  lines[99] = last;
  const auto bytes = ReadBytes(doc.ClkPath);
  EXPECT_EQ(bytes.size(), 1308u);
  EXPECT_EQ(bytes, ClkFile(1, 0, lines));
  const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 7);
  EXPECT_EQ(head, (std::vector<std::uint8_t>{0x44, 0x43, 0x55, 0x01, 0x00, 0x09, 0x07}));
  EXPECT_TRUE(ui.boxes.empty());
  // Nothing but the clock file is left in its folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(ClockFileTest, ReadsEveryRecordAndTakesSystemTypeAndLimits) {
  std::vector<std::array<std::uint8_t, 13>> lines(100);
  for (std::size_t i = 0; i < 100; ++i)
    for (std::size_t b = 0; b < 13; ++b) lines[i][b] = static_cast<std::uint8_t>(i * 13 + b + 1);
  const auto file = ClkFile(1, 3, lines);
  project->SystemType = 0;

  const ClockFileResult r = Read(file);

  EXPECT_EQ(r.status, ClockFileStatus::Done);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(doc.ClkVersion, 1);
  EXPECT_EQ(project->SystemType, 3);
  EXPECT_EQ(project->MaxClockLines, 50);
  for (std::size_t i = 0; i < 100; ++i) {
    std::array<std::uint8_t, 13> got{};
    PutClockLine(doc.ClockLines[i], got);
    EXPECT_EQ(got, lines[i]) << "line " << i;
  }
  // Lines past the limit are kept and written again.
  doc.ClkPath = dir / "out.clk";
  ASSERT_EQ(WriteClockFile(doc, *project, texts).status, ClockFileStatus::Done);
  EXPECT_EQ(ReadBytes(doc.ClkPath), file);
}

TEST_F(ClockFileTest, FiveByteFileFreesEveryLineAndTakesTheSystemType) {
  L(4) = Line(3, 4, 5, 7, 9);
  project->SystemType = 0;

  const ClockFileResult r = Read({'D', 'C', 'U', 1, 3});

  EXPECT_EQ(r.status, ClockFileStatus::Damaged);
  EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"Read error in CLOCK File"});
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::None);
  for (const ClockLine& l : doc.ClockLines) EXPECT_TRUE(l.IsFree());
  EXPECT_EQ(L(4).Day, 3);  // the date stays, the line is free
  EXPECT_EQ(project->SystemType, 3);
  EXPECT_EQ(project->MaxClockLines, 50);
}

TEST_F(ClockFileTest, DamagedFileKeepsTheRecordsWhollyRead) {
  std::vector<std::array<std::uint8_t, 13>> lines(100);
  for (auto& l : lines) l = {0, 8, 1, 2, 26, 0, 0, 0, 2, 5, 128, 0xFF, 0xFE};
  const auto whole = ClkFile(1, 0, lines);
  struct Case {
    const char* what;
    std::size_t size;
    bool badTrailer;
    std::size_t linesRead;
  } cases[] = {
      {"trailer missing", 1305, false, 100},
      {"cut inside line 10", 5 + 13 * 10 + 6, false, 10},
      {"trailer wrong", 1308, true, 100},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    if (c.badTrailer) file[1307] = 'X';
    ui.boxes.clear();
    EXPECT_EQ(Read(file).status, ClockFileStatus::Damaged) << c.what;
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"Read error in CLOCK File"}) << c.what;
    for (std::size_t i = 0; i < 100; ++i)
      EXPECT_EQ(doc.ClockLines[i].FunctionType, i < c.linesRead ? 2 : 0) << c.what << " line " << i;
  }
}

TEST_F(ClockFileTest, ForeignFileLeavesTheTableClearedAndNoPathToOverwrite) {
  const std::vector<std::uint8_t> foreign[] = {{}, {'D', 'C'}, {'D', 'C', 'X', 1, 0}, {'d', 'c', 'u', 1, 0}};
  for (const auto& bytes : foreign) {
    L(0) = Line(1, 2, 26, 8, 0);
    doc.ClkVersion = 1;
    project->SystemType = 1;
    ui.boxes.clear();

    EXPECT_EQ(Read(bytes).status, ClockFileStatus::Foreign);

    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"NO DCU Clock file!"});
    EXPECT_EQ(ui.boxes[0].title, kAppTitle);
    EXPECT_TRUE(L(0).IsFree());
    EXPECT_TRUE(doc.ClkPath.empty());
    EXPECT_EQ(doc.ClkVersion, 1);
    EXPECT_EQ(project->SystemType, 1);
  }
  // A later Save asks for a name; cancelled, nothing is written and the
  // foreign file stays as it was.
  doc.ClocksChanged = true;
  const ClockFileResult r = SaveClocks(doc, *project, texts);
  EXPECT_EQ(r.status, ClockFileStatus::Cancelled);
  EXPECT_EQ(ui.saveRequests.size(), 1u);
  EXPECT_TRUE(doc.ClocksChanged);
  EXPECT_EQ(ReadBytes(dir / "in.clk"), (std::vector<std::uint8_t>{'d', 'c', 'u', 1, 0}));
}

TEST_F(ClockFileTest, OlderVersionLoadsQuietlyAndIsConvertedOnlyWhenTheUserAgrees) {
  std::vector<std::array<std::uint8_t, 13>> lines(1);
  lines[0] = {30, 6, 1, 2, 26, 0, 3, 1, 1, 4, 255, 0xFF, 0xFE};
  const auto file = ClkFile(7, 0, lines);
  ASSERT_EQ(Read(file).status, ClockFileStatus::Done);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(doc.ClkVersion, 7);
  doc.ClocksChanged = true;

  ui.boxAnswers = {MsgResult::Cancel};
  EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Cancelled);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "File is from an earlier Galdrin version and will be converted!\n\r"
            "(The file will no longer be usable by earlier Galdrin version!)");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(ui.boxes[0].defaultButton, 1);
  EXPECT_EQ(ui.boxes[0].title, kDuvantorTitle);
  EXPECT_EQ(ReadBytes(doc.ClkPath), file);
  EXPECT_EQ(doc.ClkVersion, 7);
  EXPECT_TRUE(doc.ClocksChanged) << "a cancelled save must ask again on closing";

  ui.boxAnswers = {MsgResult::Ok};
  EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Done);
  EXPECT_EQ(doc.ClkVersion, 1);
  EXPECT_FALSE(doc.ClocksChanged);
  EXPECT_EQ(ReadBytes(doc.ClkPath), ClkFile(1, 0, lines));

  // Written once as version 1, the next save asks nothing.
  ui.boxes.clear();
  EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Done);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ClockFileTest, FailedSaveKeepsTheOldFileAndTheChangedMark) {
  // The target is a folder: the rename over it fails after the temporary
  // file was written.
  std::filesystem::create_directory(dir / "taken.clk");
  struct Case {
    std::filesystem::path path;
  } cases[] = {{dir / "taken.clk"}, {dir / "no" / "such" / "folder.clk"}};
  for (const Case& c : cases) {
    doc.ClkPath = c.path;
    NoteClockFileUsed(doc, c.path);  // chosen earlier: Save writes without asking
    doc.ClkVersion = 1;
    doc.ClocksChanged = true;
    ui.boxes.clear();

    const ClockFileResult r = SaveClocks(doc, *project, texts);

    EXPECT_EQ(r.status, ClockFileStatus::Failed) << c.path;
    EXPECT_FALSE(r.errorText.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ui.boxes[0].title, kDuvantorTitle);
    EXPECT_TRUE(doc.ClocksChanged);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.clk"));
  EXPECT_FALSE(std::filesystem::exists(dir / "taken.clk.tmp"));
}

// Save writes with the settings file's writer: through a link to its
// target, never over a read-only file, keeping the mode, and never through
// a name planted beside the file.
TEST_F(ClockFileTest, SaveFollowsLinksKeepsTheModeAndRefusesReadOnlyFiles) {
  const std::vector<std::uint8_t> old(kClockFileBytes, 0x5A);
  L(0) = Line(14, 12, 26, 7, 0, 1, 3, 1);
  const auto expected = ClockFileBytes(doc, 1, project->SystemType);
  const auto mode = [](const std::filesystem::path& p) {
    return std::filesystem::status(p).permissions() & std::filesystem::perms::all;
  };
  using std::filesystem::perms;
  const auto save = [&](const std::filesystem::path& path) {
    doc.ClkPath = path;
    NoteClockFileUsed(doc, path);  // chosen earlier: Save writes without asking
    doc.ClkVersion = 1;
    doc.ClocksChanged = true;
    ui.boxes.clear();
    return SaveClocks(doc, *project, texts);
  };

  // A private file (the simulation table tells when a house is empty)
  // reached through a symbolic link.
  std::filesystem::create_directory(dir / "real");
  WriteBytes(dir / "real" / "house.clk", old);
  std::filesystem::permissions(dir / "real" / "house.clk", perms::owner_read | perms::owner_write);
  std::filesystem::create_symlink("real/house.clk", dir / "house.clk");
  EXPECT_EQ(save(dir / "house.clk").status, ClockFileStatus::Done);
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir / "house.clk")));
  EXPECT_EQ(ReadBytes(dir / "real" / "house.clk"), expected);
  EXPECT_EQ(mode(dir / "real" / "house.clk"), perms::owner_read | perms::owner_write);
  EXPECT_FALSE(doc.ClocksChanged);
  // The same for a plain private file.
  WriteBytes(dir / "empty-house.clk", old);
  std::filesystem::permissions(dir / "empty-house.clk", perms::owner_read | perms::owner_write);
  EXPECT_EQ(save(dir / "empty-house.clk").status, ClockFileStatus::Done);
  EXPECT_EQ(ReadBytes(dir / "empty-house.clk"), expected);
  EXPECT_EQ(mode(dir / "empty-house.clk"), perms::owner_read | perms::owner_write);

  // A read-only file is refused with a message naming it and the reason,
  // and stays as it was (also for root).
  WriteBytes(dir / "locked.clk", old);
  std::filesystem::permissions(dir / "locked.clk", perms::owner_read | perms::group_read | perms::others_read);
  const ClockFileResult r = save(dir / "locked.clk");
  EXPECT_EQ(r.status, ClockFileStatus::Failed);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "2100\n\r" + (dir / "locked.clk").string() + "\n\rPermission denied");
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Critical);
  EXPECT_EQ(ReadBytes(dir / "locked.clk"), old);
  EXPECT_EQ(mode(dir / "locked.clk"), perms::owner_read | perms::group_read | perms::others_read);
  EXPECT_TRUE(doc.ClocksChanged);

  // A link planted where a predictable temporary file would go is left
  // alone, and so is the file it points to.
  WriteBytes(dir / "victim", {'k', 'e', 'e', 'p'});
  std::filesystem::create_symlink(dir / "victim", dir / "demo.clk.tmp");
  EXPECT_EQ(save(dir / "demo.clk").status, ClockFileStatus::Done);
  EXPECT_EQ(ReadBytes(dir / "demo.clk"), expected);
  EXPECT_EQ(ReadBytes(dir / "victim"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(std::filesystem::read_symlink(dir / "demo.clk.tmp"), dir / "victim");

  // A folder that does not exist: the message names the file; nothing is
  // left behind anywhere.
  EXPECT_EQ(save(dir / "gone" / "x.clk").status, ClockFileStatus::Failed);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "2100\n\r" + (dir / "gone" / "x.clk").string() + "\n\rNo such file or directory");
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"real", "house.clk", "empty-house.clk", "locked.clk", "victim", "demo.clk.tmp",
                                          "demo.clk"}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "real"), {}), 1);
}

// A user other than root, whom file permissions do not stop, while it
// lives: the test's own user, or nobody when the test runs as root (the
// effective user only, so that root comes back).
class AsAnOrdinaryUser {
 public:
  AsAnOrdinaryUser() : wasRoot_(::geteuid() == 0) {
    if (wasRoot_) EXPECT_EQ(::seteuid(65534), 0) << "cannot act as nobody";
  }
  ~AsAnOrdinaryUser() {
    if (wasRoot_) EXPECT_EQ(::seteuid(0), 0);
  }
  AsAnOrdinaryUser(const AsAnOrdinaryUser&) = delete;
  AsAnOrdinaryUser& operator=(const AsAnOrdinaryUser&) = delete;

 private:
  bool wasRoot_;
};

// A FIFO, a link to a terminal, a folder or a file the user may not read
// typed as the clock file is refused at once, naming the file; nothing
// changes.
TEST_F(ClockFileTest, ANameThatIsNoRegularFileIsRefusedAtOnceAndChangesNothing) {
  ASSERT_EQ(::mkfifo((dir / "pipe.clk").c_str(), 0644), 0);
  // A clock file nobody may read, in a folder everyone may search.
  WriteBytes(dir / "secret.clk", ClkFile(1, 0, {{30, 6, 1, 2, 26, 0, 0, 0, 2, 3, 128, 0xFF, 0xFE}}));
  std::filesystem::permissions(dir / "secret.clk", std::filesystem::perms::none);
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::group_exec | std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  // A terminal that has nothing to read answers a read at once with
  // nothing: a reader that reads it gets an empty file rather than waiting.
  struct termios raw {};
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  int master = -1;
  int slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, &raw, nullptr), 0);
  std::filesystem::create_symlink(::ttyname(slave), dir / "tty.clk");
  std::filesystem::create_directory(dir / "folder.clk");
  const ClockLine kept = Line(14, 12, 26, 7, 30, 1, 3, 1);

  const std::pair<std::filesystem::path, std::string> cases[] = {{dir / "pipe.clk", "2101"},
                                                                  {dir / "tty.clk", "2101"},
                                                                  {dir / "folder.clk", "Is a directory"},
                                                                  {dir / "secret.clk", "Permission denied"}};
  for (const auto& [name, reason] : cases) {
    L(0) = kept;
    doc.ClkVersion = 7;
    doc.ClkPath = name;
    project->SystemType = 1;
    ui.boxes.clear();
    // A reader that opens a FIFO as a plain file waits for a writer: this
    // one comes, writes nothing and goes, so that such a reader reads an
    // empty file instead of hanging. It waits for a reader in turn, which
    // the test is once the reader returned.
    std::thread writer([&name = name] {
      if (name.filename() != "pipe.clk") return;
      const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    });

    ClockFileResult r;
    {
      const AsAnOrdinaryUser user;
      r = ReadClockFile(doc, *project, codes, texts);
    }

    const int reader = ::open((dir / "pipe.clk").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    ::close(reader);
    EXPECT_EQ(r.status, ClockFileStatus::Failed) << name;
    EXPECT_EQ(r.errorText, name.string() + "\n\r" + reason);
    EXPECT_TRUE(ui.boxes.empty()) << name;
    EXPECT_EQ(L(0), kept) << name;
    EXPECT_EQ(doc.ClkVersion, 7) << name;
    EXPECT_EQ(doc.ClkPath, name);
    EXPECT_EQ(project->SystemType, 1) << name;
  }

  // Chosen in the open dialog: the message at once, and the lines and
  // their file (the window's title) stay the current ones.
  for (const auto& [name, reason] : {cases[1], cases[3]}) {
    doc.ClkPath = dir / "house.clk";
    doc.ClocksChanged = true;
    ui.boxes.clear();
    ui.AnswerOpen(name);
    {
      const AsAnOrdinaryUser user;
      EXPECT_EQ(OpenClocks(doc, *project, codes, texts).status, ClockFileStatus::Failed) << name;
    }
    ASSERT_EQ(ui.boxes.size(), 1u) << name;
    EXPECT_EQ(ui.boxes[0].text, name.string() + "\n\r" + reason);
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Critical);
    EXPECT_EQ(L(0), kept) << name;
    EXPECT_EQ(doc.ClkPath, dir / "house.clk");
    EXPECT_TRUE(doc.ClocksChanged);
  }
  ::close(slave);
  ::close(master);
}

// Saving onto a FIFO says that the name is no regular file.
TEST_F(ClockFileTest, SaveOntoANameThatIsNoRegularFileSaysSo) {
  ASSERT_EQ(::mkfifo((dir / "pipe.clk").c_str(), 0644), 0);
  doc.ClkPath = dir / "pipe.clk";
  NoteClockFileUsed(doc, doc.ClkPath);  // chosen earlier: Save writes without asking
  doc.ClkVersion = 1;
  doc.ClocksChanged = true;

  EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Failed);

  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "2100\n\r" + (dir / "pipe.clk").string() + "\n\r2101");
  EXPECT_TRUE(doc.ClocksChanged);
  EXPECT_EQ(std::filesystem::status(dir / "pipe.clk").type(), std::filesystem::file_type::fifo);
}

// A clock file with a second name (a hard link) is one file: Save updates
// it under both names.
TEST_F(ClockFileTest, SaveUpdatesAClockFileUnderEveryNameItHas) {
  WriteBytes(dir / "house.clk", std::vector<std::uint8_t>(kClockFileBytes, 0x5A));
  std::filesystem::create_hard_link(dir / "house.clk", dir / "copy.clk");
  struct stat before {};
  ASSERT_EQ(::stat((dir / "house.clk").c_str(), &before), 0);
  L(0) = Line(14, 12, 26, 7, 0, 1, 3, 1);
  doc.ClkPath = dir / "house.clk";
  NoteClockFileUsed(doc, doc.ClkPath);  // chosen earlier: Save writes without asking
  doc.ClkVersion = 1;
  doc.ClocksChanged = true;

  EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Done);

  const auto expected = ClockFileBytes(doc, 1, project->SystemType);
  EXPECT_EQ(ReadBytes(dir / "house.clk"), expected);
  EXPECT_EQ(ReadBytes(dir / "copy.clk"), expected);
  struct stat after {};
  ASSERT_EQ(::stat((dir / "house.clk").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_FALSE(doc.ClocksChanged);
}

// A clock file far larger than memory (sparse, its lines at the start) with
// a second name is opened, changed and saved in place: Save ends, with the
// lines written or a message, and never lets an exception out.
TEST_F(ClockFileTest, SaveOfAHugeClockFileWithTwoNamesEndsWithoutAnException) {
  WriteBytes(dir / "house.clk", ClkFile(1, 0, {}));
  if (::truncate((dir / "house.clk").c_str(), off_t{1} << 40) != 0)
    GTEST_SKIP() << "this file system holds no sparse file of 1 TiB: " << std::strerror(errno);
  std::filesystem::create_hard_link(dir / "house.clk", dir / "copy.clk");
  doc.ClkPath = dir / "house.clk";
  ASSERT_EQ(ReadClockFile(doc, *project, codes, texts).status, ClockFileStatus::Done);
  L(0) = Line(14, 12, 26, 7, 0, 1, 3, 1);
  doc.ClocksChanged = true;

  ClockFileResult r;
  ASSERT_NO_THROW(r = SaveClocks(doc, *project, texts));

  if (r.status == ClockFileStatus::Done) {
    EXPECT_EQ(ReadBytes(dir / "copy.clk"), ClockFileBytes(doc, 1, project->SystemType));
    EXPECT_FALSE(doc.ClocksChanged);
  } else {
    EXPECT_EQ(r.status, ClockFileStatus::Failed);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(doc.ClocksChanged);
  }
}

TEST_F(ClockFileTest, SaveAsWritesUnderTheChosenNameAndACancelChangesNothing) {
  doc.ClkPath = "house.clk";
  doc.ClkVersion = 1;
  doc.ClocksChanged = true;

  ui.CancelSave();
  EXPECT_EQ(SaveClocksAs(doc, *project, texts).status, ClockFileStatus::Cancelled);
  ASSERT_EQ(ui.saveRequests.size(), 1u);
  EXPECT_EQ(ui.saveRequests[0].defaultName, "house.clk");
  EXPECT_EQ(ui.saveRequests[0].filter, "Klok bestanden (*.clk) |*.clk|5 (*.*) |*.*");
  EXPECT_EQ(doc.ClkPath, "house.clk");
  EXPECT_TRUE(doc.ClocksChanged);
  EXPECT_TRUE(ui.boxes.empty());

  ui.AnswerSave(dir / "villa.clk");
  EXPECT_EQ(SaveClocksAs(doc, *project, texts).status, ClockFileStatus::Done);
  EXPECT_EQ(doc.ClkPath, dir / "villa.clk");
  EXPECT_FALSE(doc.ClocksChanged);
  EXPECT_EQ(ReadBytes(dir / "villa.clk").size(), 1308u);

  // Cancelled at the version question: the old name stays.
  doc.ClkVersion = 7;
  doc.ClocksChanged = true;
  ui.AnswerSave(dir / "other.clk");
  ui.boxAnswers = {MsgResult::Cancel};
  EXPECT_EQ(SaveClocksAs(doc, *project, texts).status, ClockFileStatus::Cancelled);
  EXPECT_EQ(doc.ClkPath, dir / "villa.clk");
  EXPECT_FALSE(std::filesystem::exists(dir / "other.clk"));
  EXPECT_TRUE(doc.ClocksChanged);
}

// The file dialogs move the working directory; a test that chooses files
// goes back to where it started.
struct BackToWorkingDirectory {
  std::filesystem::path was = std::filesystem::current_path();
  ~BackToWorkingDirectory() { std::filesystem::current_path(was); }
};

// New names the clock file after the project, in the working directory.
// Save writes that name without a question once this run has read or
// written that very file, or when no file of that name exists; an existing
// file the user never chose here goes through Save As and stays byte for
// byte as it was until the user confirms the dialog. After that, Save
// writes it without a question again.
TEST_F(ClockFileTest, SaveReplacesOnlyAClockFileThisRunHasReadOrWritten) {
  const BackToWorkingDirectory back;
  const std::filesystem::path archive = dir / "archive";
  std::filesystem::create_directory(archive);
  // The user's own file: six lines.
  const std::vector<std::array<std::uint8_t, 13>> six(6, {0, 8, 1, 2, 26, 1, 3, 1, 1, 1, 255, 0xFF, 0xFE});
  const auto users = ClkFile(1, 0, six);
  const auto other = ClkFile(1, 0, {{30, 6, 1, 2, 26, 0, 0, 0, 2, 3, 128, 0xFF, 0xFE}});
  const auto open = [&](const std::filesystem::path& file) {
    ui.AnswerOpen(file);
    ASSERT_EQ(OpenClocks(doc, *project, codes, texts).status, ClockFileStatus::Done) << file;
  };

  struct Case {
    const char* what;
    std::filesystem::path folder;  // where the default name is saved
    bool fileThere;                // the user's p0.clk lies there
    std::function<void()> before;  // what this run did first
    bool asks;
  } cases[] = {
      {"nothing read or written", dir.Path(), true, [] {}, true},
      {"another clock file opened beside it", dir.Path(), true, [&] { open(dir / "a.clk"); }, true},
      {"a file of that name opened in another folder", dir.Path(), true, [&] {
         std::filesystem::current_path(archive);
         open("p0.clk");
         std::filesystem::current_path(dir.Path());
       }, true},
      {"the open dialog moved the working directory to it", archive, true, [&] { open(archive / "old.clk"); },
       true},
      {"the file opened by its full path", dir.Path(), true, [&] { open(dir / "p0.clk"); }, false},
      {"the file opened by another spelling", dir.Path(), true, [&] { open(archive / ".." / "p0.clk"); }, false},
      {"the file written by Save As", dir.Path(), true, [&] {
         ui.AnswerSave(dir / "p0.clk");
         ASSERT_EQ(SaveClocksAs(doc, *project, texts).status, ClockFileStatus::Done);
       }, false},
      {"no file of that name", dir.Path(), false, [] {}, false},
      {"no file of that name where the dialog went", archive, false, [&] { open(archive / "old.clk"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc = ClockDoc{};
    doc.ClkVersion = 1;
    ui.saveAnswers.clear();
    std::filesystem::current_path(dir.Path());
    for (const std::filesystem::path& folder : {dir.Path(), archive}) {
      WriteBytes(folder / "p0.clk", users);
      WriteBytes(folder / "a.clk", other);
      WriteBytes(folder / "old.clk", other);
    }
    if (!c.fileThere) std::filesystem::remove(c.folder / "p0.clk");
    const auto initial = ReadBytes(c.folder / "p0.clk");
    project->NbtPath = dir / "p0.nbt";
    c.before();
    ui.saveRequests.clear();
    ui.boxes.clear();

    // New, one line, Save.
    StartNewClockTable(doc, *project);
    ASSERT_EQ(doc.ClkPath, "p0.clk");
    L(0) = Line(14, 12, 26, 7, 0, 1, 3, 1);
    doc.ClocksChanged = true;
    const ClockFileResult r = SaveClocks(doc, *project, texts);  // a dialog is cancelled

    if (c.asks) {
      EXPECT_EQ(r.status, ClockFileStatus::Cancelled);
      EXPECT_EQ(ui.saveRequests.size(), 1u) << "the Save As dialog";
      if (!ui.saveRequests.empty()) EXPECT_EQ(ui.saveRequests[0].defaultName, "p0.clk");
      EXPECT_EQ(ReadBytes(c.folder / "p0.clk"), users) << "replaced without the user's word";
      EXPECT_TRUE(doc.ClocksChanged);
      EXPECT_EQ(doc.ClkPath, "p0.clk");
      // Confirmed in the dialog: written, and from now on Save asks nothing.
      ui.AnswerSave(c.folder / "p0.clk");
      EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Done);
      EXPECT_EQ(ReadBytes(c.folder / "p0.clk"), ClockFileBytes(doc, 1, project->SystemType));
      EXPECT_FALSE(doc.ClocksChanged);
      ui.saveRequests.clear();
    } else {
      EXPECT_EQ(r.status, ClockFileStatus::Done);
      EXPECT_TRUE(ui.saveRequests.empty());
      EXPECT_FALSE(doc.ClocksChanged);
    }
    L(1) = Line(15, 12, 26, 8, 0, 1, 3, 1);
    doc.ClocksChanged = true;
    EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Done);
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_EQ(ReadBytes(c.folder / "p0.clk"), ClockFileBytes(doc, 1, project->SystemType));
    EXPECT_NE(ReadBytes(c.folder / "p0.clk"), initial);
    EXPECT_TRUE(ui.boxes.empty());
  }
}

// Save writes without a question only while the very file this run last
// read or wrote is under the name. Any other file put there since (renamed
// over it by another program, saved by another window or run on the same
// file, written in place with another size or a later time) goes through
// Save As and stays as it is while the dialog is cancelled. Our own saves,
// by rename or in place, leave the next Save quiet.
TEST_F(ClockFileTest, SaveAsksWhenAnotherFileTookTheNameSinceThisRunHadIt) {
  const std::filesystem::path p0 = dir / "p0.clk";
  const std::vector<std::array<std::uint8_t, 13>> six(6, {0, 8, 1, 2, 26, 1, 3, 1, 1, 1, 255, 0xFF, 0xFE});
  const std::vector<std::array<std::uint8_t, 13>> nine(9, {30, 6, 1, 2, 26, 0, 0, 0, 2, 3, 128, 0xFF, 0xFE});
  const auto modified = [](const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_mtim;
  };
  const auto setModified = [](const std::filesystem::path& file, struct timespec when) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  };
  const auto saveAgain = [&] {
    L(2) = Line(16, 12, 26, 9, 0, 1, 3, 1);
    doc.ClocksChanged = true;
    ASSERT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Done);
    ASSERT_TRUE(ui.saveRequests.empty());
  };

  struct Case {
    const char* what;
    bool secondName;  // p0.clk has a second hard link: our save writes in place
    std::function<void()> meanwhile;
    bool asks;
  } cases[] = {
      {"another program renamed its file over it", false,
       [&] {
         WriteBytes(dir / "nine.tmp", ClkFile(1, 0, nine));
         std::filesystem::rename(dir / "nine.tmp", p0);
       },
       true},
      {"another window saved it", false,
       [&] {
         ClockDoc other;
         other.ClkPath = p0;
         ASSERT_EQ(ReadClockFile(other, *project, codes, texts).status, ClockFileStatus::Done);
         other.ClockLines[6] = Line(20, 12, 26, 6, 0);
         other.ClockLines[7] = Line(21, 12, 26, 6, 0);
         other.ClocksChanged = true;
         ASSERT_EQ(SaveClocks(other, *project, texts).status, ClockFileStatus::Done);
         ASSERT_TRUE(ui.saveRequests.empty()) << "the other window's own file";
       },
       true},
      {"written in place with another size, at the same time", false,
       [&] {
         const struct timespec was = modified(p0);
         auto longer = ClkFile(1, 0, nine);
         longer.push_back(0);
         WriteBytes(p0, longer);
         setModified(p0, was);
       },
       true},
      {"written in place with the same size, a nanosecond later", false,
       [&] {
         struct timespec was = modified(p0);
         WriteBytes(p0, ClkFile(1, 0, nine));
         if (++was.tv_nsec == 1000000000) {
           was.tv_nsec = 0;
           ++was.tv_sec;
         }
         setModified(p0, was);
       },
       true},
      {"our own Save, by rename", false, saveAgain, false},
      {"our own Save, in place", true, saveAgain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc = ClockDoc{};
    std::filesystem::remove(dir / "copy.clk");
    WriteBytes(p0, ClkFile(1, 0, six));
    // Written long ago: every later write changes the time.
    setModified(p0, {1000000000, 0});
    if (c.secondName) std::filesystem::create_hard_link(p0, dir / "copy.clk");
    struct stat before {};
    ASSERT_EQ(::stat(p0.c_str(), &before), 0);
    doc.ClkPath = p0;
    ASSERT_EQ(ReadClockFile(doc, *project, codes, texts).status, ClockFileStatus::Done);
    ui.saveRequests.clear();
    ui.saveAnswers.clear();
    ui.boxes.clear();
    c.meanwhile();
    const auto there = ReadBytes(p0);

    L(0) = Line(14, 12, 26, 7, 0, 1, 3, 1);
    doc.ClocksChanged = true;
    const ClockFileResult r = SaveClocks(doc, *project, texts);  // a dialog is cancelled

    if (c.asks) {
      EXPECT_EQ(r.status, ClockFileStatus::Cancelled);
      EXPECT_EQ(ui.saveRequests.size(), 1u) << "the Save As dialog";
      EXPECT_EQ(ReadBytes(p0), there) << "replaced without the user's word";
      EXPECT_TRUE(doc.ClocksChanged);
    } else {
      EXPECT_EQ(r.status, ClockFileStatus::Done);
      EXPECT_TRUE(ui.saveRequests.empty());
      EXPECT_EQ(ReadBytes(p0), ClockFileBytes(doc, 1, project->SystemType));
      EXPECT_FALSE(doc.ClocksChanged);
    }
    EXPECT_TRUE(ui.boxes.empty());
    struct stat after {};
    ASSERT_EQ(::stat(p0.c_str(), &after), 0);
    if (c.secondName) EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
  }
}

TEST_F(ClockFileTest, OpenReadsTheChosenFileAndMarksItUnchanged) {
  doc.ClocksChanged = true;
  doc.ClkPath = "before.clk";
  L(0) = Line(1, 2, 26, 8, 0);
  ui.CancelOpen();
  EXPECT_EQ(OpenClocks(doc, *project, codes, texts).status, ClockFileStatus::Cancelled);
  EXPECT_EQ(doc.ClkPath, "before.clk");
  EXPECT_FALSE(L(0).IsFree());
  EXPECT_TRUE(doc.ClocksChanged);

  std::vector<std::array<std::uint8_t, 13>> lines(1);
  lines[0] = {0, 9, 14, 12, 26, 3, 0, 0, 2, 1, 128, 0xFF, 0xFE};
  WriteBytes(dir / "open.clk", ClkFile(1, 1, lines));
  ui.AnswerOpen(dir / "open.clk");
  EXPECT_EQ(OpenClocks(doc, *project, codes, texts).status, ClockFileStatus::Done);
  EXPECT_EQ(doc.ClkPath, dir / "open.clk");
  EXPECT_EQ(L(0), GetClockLine(lines[0]));
  EXPECT_FALSE(doc.ClocksChanged);
  EXPECT_EQ(ui.openRequests.at(1).filter, kClkFileFilter);

  // A file that cannot be opened: the error is shown, the table is left
  // cleared without a path to save it to, and stays marked as it was.
  doc.ClocksChanged = true;
  ui.AnswerOpen(dir / "missing.clk");
  EXPECT_EQ(OpenClocks(doc, *project, codes, texts).status, ClockFileStatus::Failed);
  EXPECT_EQ(ui.boxes.back().icon, MsgIcon::Critical);
  EXPECT_EQ(ui.boxes.back().title, kDuvantorTitle);
  EXPECT_TRUE(L(0).IsFree());
  EXPECT_TRUE(doc.ClkPath.empty());
  EXPECT_TRUE(doc.ClocksChanged);
  EXPECT_EQ(SaveClocks(doc, *project, texts).status, ClockFileStatus::Cancelled);  // asks for a name
  EXPECT_EQ(ui.saveRequests.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "open.clk.tmp"));
  EXPECT_EQ(ReadBytes(dir / "open.clk"), ClkFile(1, 1, lines));
}

TEST_F(ClockFileTest, SaveQuestionNamesTheFileAndReturnsTheAnswer) {
  doc.ClkPath = "Villa.clk";
  ui.boxAnswers = {MsgResult::No};
  EXPECT_EQ(AskSaveClockFile(doc, texts), MsgResult::No);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "600 Villa.clk 907\n\r908");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Question);
  EXPECT_EQ(ui.boxes[0].defaultButton, 0);
  EXPECT_EQ(ui.boxes[0].title, "DUVANTOR Domotic system");

  // In the right-to-left block the path keeps its own order.
  project->SystemSettings.LanguageOffset = 5000;
  doc.ClkPath = "/home/x/Villa.clk";
  AskSaveClockFile(doc, texts);
  EXPECT_EQ(ui.boxes.back().text, "5600 \u2066/home/x/Villa.clk\u2069 5907\n\r5908");
}

TEST_F(ClockFileTest, ClearingFreesLinesButKeepsDateTimeTableAndLinks) {
  ClockLine l = Line(3, 4, 5, 7, 9, 4, 3, 2, 9, 128);
  l.FunctionNumber = 12;
  l.NextInTable = 7;
  l.TableHead = 0xFE;
  L(17) = l;
  doc.SelectedClock = 18;
  ClearClockTable(doc);
  ClockLine expected = l;
  expected.RepeatUnit = expected.RepeatCount = expected.FunctionType = expected.FunctionNumber = expected.Level = 0;
  EXPECT_EQ(L(17), expected);
  EXPECT_EQ(doc.SelectedClock, 0);
}

TEST(ClockFileName, IsTheProjectFilesBareNameWithClk) {
  const std::pair<std::filesystem::path, std::filesystem::path> cases[] = {
      {"/home/a/Villa.nbt", "Villa.clk"}, {"Villa.nbt", "Villa.clk"}, {"/home/a/Villa", "Villa.clk"},
      {"/home/my.proj/house", "house.clk"}, {"", ""}, {"/home/a/", ""},
  };
  for (const auto& [project, clk] : cases) EXPECT_EQ(ClockFileNameFor(project), clk) << project;
}

}  // namespace
}  // namespace vendolar::testing
