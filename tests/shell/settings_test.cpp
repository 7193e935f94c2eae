/*
 * Checks how the settings file is read and written. The fixture's Read wraps ReadSettings with a
 * language-window callback that counts how often it is shown and can pick a button. The tests
 * cover language offsets, baud rate and port parsing, the working folder, [Clock] values, and
 * keeping other sections, keys and comments on write. They also check single-read and
 * single-rename behaviour through folder events, and the failure reports for unwritable files,
 * values with line breaks and oversized files. Each Read builds a fresh IniFile, so a file
 * rewritten by WriteText is seen on the next read.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"
#include "shell/settings.h"
#include "shell_test_support.h"
#include "support/fake_ui.h"
#include "support/folder_watch.h"

namespace vendolar {
namespace {

using testing::KeepCurrentDir;
using testing::ReadText;
using testing::TempDir;
using testing::FolderWatch;
using testing::WriteText;

// Counts opens of, and renames onto, the files of one folder (inotify).
// Closes are watched too, so that two opens are never merged into one.
class SettingsTest : public ::testing::Test {
 protected:
  // The settings file lives in the scratch folder, so every test starts from a file it wrote
  // itself or from no file at all.
  std::filesystem::path Ini() const { return dir_.Path() / "Galdrin.ini"; }
  // Reads [Global] with a language window that records being shown and
  // picks `pick` (or closes without a choice when empty).
  void Read(AppState& state, std::optional<std::int16_t> pick = std::nullopt) {
    // The counter is reset on each call, so in a loop it reflects only the read just made.
    windowShown_ = 0;
    // A new IniFile per call is needed because one IniFile opens its file only once and serves
    // later reads from that single read.
    IniFile ini(Ini());
    ReadSettings(state, ini, [&] {
      ++windowShown_;
      // CmdTaalClick applies the picked button to the state, standing in for the user's choice in
      // the window.
      if (pick) CmdTaalClick(state, *pick);
    });
  }
  // Members are destroyed in reverse order: keepDir_ restores the process folder before dir_ goes,
  // which matters for tests that change into the scratch folder.
  TempDir dir_;
  KeepCurrentDir keepDir_;
  int windowShown_ = 0;
};

// As the cases show, a number under 5000 is taken ten times and halves round to even (2.5 gives 2,
// 3.5 gives 4). Any result that is not one of the eight button offsets leaves 0 and opens the
// window. For example, "1e3" reads as 1000, becomes 10000, and is kept without asking.
TEST_F(SettingsTest, StoredLanguageValues) {
  struct Case {
    const char* line;  // the Language line of [Global]; nullptr: no such key
    std::int32_t offset;
    bool asks;
  } cases[] = {
      {"Language=0", 0, false},
      {"Language=500", 5000, false},
      {"Language=1000", 10000, false},
      {"Language=10000", 10000, false},
      {"Language=4999", 0, true},            // 49990
      {"Language=5000", 5000, false},
      {"Language=60000", 60000, false},
      {"Language=70000", 0, true},
      {"Language=10", 0, true},              // 100
      {nullptr, 0, true},                    // default "10"
      {"Language=", 0, false},
      {"Language=3.5", 0, true},             // 4, then 40
      {"Language=2.5", 0, true},             // 2, then 20
      {"Language=abc", 0, false},
      {"Language=99999999999", 0, false},    // too large: the initial 0 stays
      {"Language=-999999999", 0, true},      // ten times it does not fit
      {"Language=-5", 0, true},              // -50
      {"Language=30000abc", 30000, false},
      {"Language=1e3", 10000, false},
      {"Language=-0.4", 0, false},
      {"Language=000000000000005", 0, false},  // cut to 14 characters: 0, not 5
  };
  for (const auto& c : cases) {
    WriteText(Ini(), std::string("[Global]\n") + (c.line ? std::string(c.line) + "\n" : ""));
    AppState state;
    Read(state);
    const char* what = c.line ? c.line : "(missing)";
    EXPECT_EQ(state.project.SystemSettings.LanguageOffset, c.offset) << what;
    EXPECT_EQ(state.shell.IniLanguage, c.offset) << what;
    EXPECT_EQ(windowShown_, c.asks ? 1 : 0) << what;
  }
}

// Picking button 4 after the rejection shows that the window's choice, not the unusable stored
// value, decides the offset.
TEST_F(SettingsTest, FailedNegativeStepKeepsTheValueUntilRejected) {
  // -999999999 cannot be multiplied by ten; it is rejected and the window
  // picks Spanish.
  WriteText(Ini(), "[Global]\nLanguage=-999999999\n");
  AppState state;
  Read(state, 4);
  EXPECT_EQ(windowShown_, 1);
  EXPECT_EQ(state.project.SystemSettings.LanguageOffset, 40000);
  EXPECT_EQ(state.shell.IniLanguage, 40000);
}

TEST_F(SettingsTest, LanguageWindowChoiceIsStoredAndReadBackWithoutAsking) {
  // Button n gives n times 10000, except the last button, whose offset is 5000.
  const std::int32_t expected[] = {0, 10000, 20000, 30000, 40000, 50000, 60000, 5000};
  for (std::int16_t button = 0; button < 8; ++button) {
    // Removing the file makes the first Read find no stored language, so the window is shown every
    // round.
    std::filesystem::remove(Ini());
    AppState first;
    Read(first, button);
    ASSERT_EQ(windowShown_, 1);
    EXPECT_EQ(first.project.SystemSettings.LanguageOffset, expected[button]) << button;
    IniFile ini(Ini());
    // Writing through the same IniFile stores the chosen offset; the second Read opens a fresh
    // IniFile and must then not ask.
    WriteSettings(first, ini);

    AppState next;
    Read(next);
    EXPECT_EQ(windowShown_, 0) << "button " << button;
    EXPECT_EQ(next.project.SystemSettings.LanguageOffset, expected[button]) << button;
  }
}

TEST_F(SettingsTest, LanguageButtons) {
  const char* captions[] = {"English", "Nederlands", "Français", "Deutsch", "Spaans", "Italiaans", "Português", "Hebrew"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(LanguageButtonCaption(i), captions[i]);
  // Offsets do not follow button order past 6: button 7 maps to 5000, below all the others except
  // English.
  EXPECT_EQ(LanguageButtonOffset(6), 60000);
  EXPECT_EQ(LanguageButtonOffset(7), 5000);
}

// Each value is cut to 9 characters before it is parsed, then rounded. For example,
// "1234567890123" becomes 123456789 and "3.5" becomes port 4. Text that is not a number gives 0,
// while a number too large for the target keeps the earlier value.
TEST_F(SettingsTest, BaudrateAndComPort) {
  struct Case {
    const char* lines;
    std::int32_t baud;
    std::int16_t port;
  } cases[] = {
      {"", 19200, 2},                             // defaults
      {"Baudrate=9600abc\nComPort=3\n", 9600, 3},
      {"Baudrate=57600.5\nComPort=2.5\n", 57600, 2},
      {"Baudrate=1234567890123\nComPort=3.5\n", 123456789, 4},  // cut to 9 characters
      {"Baudrate=x\nComPort=COM3\n", 0, 0},
      {"Baudrate=   4800\nComPort=-32768\n", 4800, -32768},
      // Too large for the target: the step fails and the previous values stay.
      {"Baudrate=9e99\nComPort=40000\n", 111, 5},
      {"Baudrate=-9e10\nComPort=32767.5\n", 111, 5},
  };
  for (const auto& c : cases) {
    WriteText(Ini(), std::string("[Global]\nLanguage=0\n") + c.lines);
    AppState state;
    // These prior values are set so the overflow cases can show that nothing was assigned.
    state.shell.IniBaudrate = 111;
    state.shell.ComPort = 5;
    Read(state);
    EXPECT_EQ(state.shell.IniBaudrate, c.baud) << c.lines;
    EXPECT_EQ(state.project.SystemSettings.Baudrate, c.baud) << c.lines;
    EXPECT_EQ(state.shell.ComPort, c.port) << c.lines;
  }
}

TEST_F(SettingsTest, PathChangesToAnExistingDirectoryOnly) {
  const std::filesystem::path target = std::filesystem::canonical(dir_.Path());
  const std::filesystem::path start = CurrentDirectory();
  // The start folder must differ from the target, or the second check would pass without any
  // change being made.
  ASSERT_NE(start, target);

  // A Path naming a folder that does not exist must leave the process folder where it was.
  WriteText(Ini(), "[Global]\nLanguage=0\nPath=" + (target / "missing").string() + "\n");
  AppState state;
  Read(state);
  EXPECT_EQ(CurrentDirectory(), start);

  WriteText(Ini(), "[Global]\nLanguage=0\nPath=" + target.string() + "\n");
  Read(state);
  EXPECT_EQ(CurrentDirectory(), target);
}

// Keys already in [Global] are updated in place. New keys (Baudrate, ComPort, Path) follow the
// section's last key, before the blank line and the next section. The hand comment and [Clock]
// stay byte for byte.
TEST_F(SettingsTest, WriteKeepsOtherSectionsKeysAndComments) {
  WriteText(Ini(),
            "; written by hand\n"
            "[Global]\n"
            "Language=0\n"
            "Extra=kept\n"
            "\n"
            "[Clock]\n"
            "NBTFile=/data/house.nbt\n"
            "TimeSet=1\n");
  const std::filesystem::path here = std::filesystem::canonical(dir_.Path());
  // Path is written from the process's current folder, so the test moves into a known canonical
  // folder to predict it.
  ASSERT_TRUE(ChangeDirectory(here));
  AppState state;
  state.project.SystemSettings.LanguageOffset = 30000;
  state.project.SystemSettings.Baudrate = 9600;
  state.shell.IniBaudrate = 1;  // the stored rate is the one in use
  state.shell.ComPort = 4;
  IniFile ini(Ini());
  WriteSettings(state, ini);
  EXPECT_EQ(ReadText(Ini()),
            "; written by hand\n"
            "[Global]\n"
            "Language=30000\n"
            "Extra=kept\n"
            "Baudrate=9600\n"
            "ComPort=4\n"
            "Path=" + here.string() + "\n"
            "\n"
            "[Clock]\n"
            "NBTFile=/data/house.nbt\n"
            "TimeSet=1\n");
}

// TimeSet is trimmed, and must be a whole number from 0 to 255. A missing key counts as "0", while
// any other unusable text keeps the value already in the state.
TEST_F(SettingsTest, ClockSection) {
  struct Case {
    const char* lines;
    std::uint8_t timeSetBefore;
    std::uint8_t timeSet;
  } cases[] = {
      {"", 1, 0},                 // missing key: default "0"
      {"TimeSet=7\n", 0, 7},
      {"TimeSet= 1 \n", 0, 1},
      {"TimeSet=255\n", 0, 255},
      {"TimeSet=1x\n", 1, 1},     // not a number: unchanged
      {"TimeSet=1x\n", 0, 0},
      {"TimeSet=300\n", 1, 1},    // out of range: unchanged
      {"TimeSet=-1\n", 1, 1},
      {"TimeSet=\n", 1, 1},
      {"TimeSet=abc\n", 1, 1},
  };
  for (const auto& c : cases) {
    WriteText(Ini(), std::string("[Clock]\n") + c.lines);
    AppState state;
    state.clocks.TimeSet = c.timeSetBefore;
    IniFile ini(Ini());
    ReadClockSettings(state, ini);
    EXPECT_EQ(state.clocks.TimeSet, c.timeSet) << c.lines;
    // No NBTFile key in these files, so the project path must stay empty.
    EXPECT_TRUE(state.project.NbtPath.empty());
  }
}

TEST_F(SettingsTest, ClockSectionProjectPathIsCutTo249Characters) {
  const std::string longPath = "/" + std::string(300, 'p') + ".nbt";
  // Section and key are written in lower case to show that names match regardless of case; the
  // 306-character path is cut to its first 249 characters.
  WriteText(Ini(), "[clock]\nnbtfile=" + longPath + "\n");
  AppState state;
  IniFile ini(Ini());
  ReadClockSettings(state, ini);
  EXPECT_EQ(state.project.NbtPath.string(), longPath.substr(0, 249));
}

TEST_F(SettingsTest, ClockSectionWrittenAndReadBack) {
  WriteText(Ini(), "[Global]\nLanguage=10000\n");
  AppState state;
  state.project.NbtPath = "/data/Huis Één.nbt";
  state.clocks.TimeSet = 1;
  IniFile ini(Ini());
  WriteClockSettings(state, ini);
  // With no [Clock] section yet, it is appended after [Global], which is left as it was.
  EXPECT_EQ(ReadText(Ini()), "[Global]\nLanguage=10000\n[Clock]\nNBTFile=/data/Huis Één.nbt\nTimeSet=1\n");

  AppState back;
  // The same IniFile serves the read after the write, and the non-ASCII path comes back unchanged.
  ReadClockSettings(back, ini);
  EXPECT_EQ(back.project.NbtPath, state.project.NbtPath);
  EXPECT_EQ(back.clocks.TimeSet, 1);
}

// Both sections are read through one IniFile; the folder watch proves the file was opened once for
// both.
TEST_F(SettingsTest, StartReadsTheFileOnce) {
  WriteText(Ini(), "[Global]\nLanguage=20000\nBaudrate=4800\nComPort=3\n[Clock]\nNBTFile=/p.nbt\nTimeSet=1\n");
  FolderWatch watch(dir_.Path());
  ASSERT_TRUE(watch.Ok());
  AppState state;
  IniFile ini(Ini());
  // The callback fails the test if the window appears, since the stored 20000 is a valid offset.
  ReadSettings(state, ini, [] { FAIL() << "the language is stored"; });
  ReadClockSettings(state, ini);
  EXPECT_EQ(watch.Count(IN_OPEN, "Galdrin.ini"), 1);
  EXPECT_EQ(state.project.SystemSettings.LanguageOffset, 20000);
  EXPECT_EQ(state.shell.IniBaudrate, 4800);
  EXPECT_EQ(state.shell.ComPort, 3);
  EXPECT_EQ(state.project.NbtPath, "/p.nbt");
  EXPECT_EQ(state.clocks.TimeSet, 1);
}

// Existing [Clock] keys are updated in place and new ones appended to that section. The missing
// [Global] section is added at the end. The single IN_MOVED_TO event shows the whole result
// reaches the file name by one rename.
TEST_F(SettingsTest, UnloadWritesBothSectionsInOneReplacement) {
  WriteText(Ini(), "[Clock]\nTimeSet=0\nOther=kept\n");
  const std::filesystem::path here = std::filesystem::canonical(dir_.Path());
  ASSERT_TRUE(ChangeDirectory(here));
  AppState state;
  state.project.SystemSettings.LanguageOffset = 5000;
  state.project.SystemSettings.Baudrate = 9600;
  state.shell.ComPort = 2;
  state.project.NbtPath = "/data/villa.nbt";
  state.clocks.TimeSet = 1;
  FolderWatch watch(dir_.Path());
  ASSERT_TRUE(watch.Ok());
  IniFile ini(Ini());
  EXPECT_TRUE(WriteAllSettings(state, ini));
  EXPECT_EQ(watch.Count(IN_MOVED_TO, "Galdrin.ini"), 1);
  EXPECT_EQ(ReadText(Ini()),
            "[Clock]\n"
            "TimeSet=1\n"
            "Other=kept\n"
            "NBTFile=/data/villa.nbt\n"
            "[Global]\n"
            "Language=5000\n"
            "Baudrate=9600\n"
            "ComPort=2\n"
            "Path=" + here.string() + "\n");
}

// Each write function reports a failure with the system's reason, and the
// message names the file; the file is left as it was.
TEST_F(SettingsTest, FailedWriteGivesTheFileAndTheReason) {
  using Write = IniWriteResult (*)(const AppState&, IniFile&);
  // One table runs the same failure check over all three write functions, since they share the
  // IniWriteResult signature.
  const struct {
    const char* what;
    Write write;
  } writers[] = {{"WriteSettings", WriteSettings},
                 {"WriteClockSettings", WriteClockSettings},
                 {"WriteAllSettings", WriteAllSettings}};
  const std::string before = "[Global]\nLanguage=0\n";
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    // The previous round left a read-only file, so it is removed before WriteText can rewrite it.
    std::filesystem::remove(Ini());
    WriteText(Ini(), before);
    ASSERT_EQ(::chmod(Ini().c_str(), 0444), 0);  // read-only, also to root
    AppState state;
    state.project.SystemSettings.LanguageOffset = 10000;
    IniFile ini(Ini());
    const IniWriteResult result = w.write(state, ini);
    EXPECT_FALSE(result);
    // The error carries the system's errno, which SettingsWriteFailedText turns into the reason
    // text.
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(SettingsWriteFailedText(ini, result),
              "The settings could not be saved to " + Ini().string() + ": Permission denied.");
    // The failed write must not have altered the file.
    EXPECT_EQ(ReadText(Ini()), before);
  }
}

// A path with a line break is a legal name on Linux, but the settings file
// cannot hold it: that value alone is left out (its old line stays), every
// other value is saved, and the message names what was left out.
TEST_F(SettingsTest, AValueTheFileCannotHoldIsLeftOutAndTheOthersAreSaved) {
  // The folder name holds a line break, which Linux allows but one ini line cannot hold.
  const std::filesystem::path plain = std::filesystem::canonical(dir_.Path());
  const std::filesystem::path broken = plain / "two\nlines";
  ASSERT_TRUE(std::filesystem::create_directory(broken));
  const struct {
    const char* what;
    bool badProject;
    bool badFolder;
    const char* named;
  } cases[] = {
      {"project path", true, false, "NBTFile in [Clock]"},
      {"current folder", false, true, "Path in [Global]"},
      {"both", true, true, "Path in [Global] and NBTFile in [Clock]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(Ini(), "[Global]\nLanguage=0\nPath=/old\n[Clock]\nNBTFile=/old.nbt\nTimeSet=0\n");
    ASSERT_TRUE(ChangeDirectory(c.badFolder ? broken : plain));
    AppState state;
    state.project.SystemSettings.LanguageOffset = 20000;
    state.project.SystemSettings.Baudrate = 9600;
    state.shell.ComPort = 3;
    // This path would add a [Global] section with Language=70000 if written raw; it must be
    // refused, not split over lines.
    state.project.NbtPath = c.badProject ? "/data/villa\n[Global]\nLanguage=70000.nbt" : "/data/villa.nbt";
    state.clocks.TimeSet = 1;
    IniFile ini(Ini());
    const IniWriteResult result = WriteAllSettings(state, ini);
    // EINVAL marks a partial save, in contrast to EACCES or EFBIG where nothing is written.
    EXPECT_EQ(result.error, EINVAL);
    EXPECT_EQ(SettingsWriteFailedText(ini, result), "The settings were saved to " + Ini().string() + " except " +
                                                        c.named +
                                                        ": a value with a line break or NUL cannot be stored there.");
    // Path stays in place after Language, while Baudrate and ComPort are appended. A refused value
    // keeps its old line (/old or /old.nbt), and every other value is written.
    EXPECT_EQ(ReadText(Ini()), std::string("[Global]\nLanguage=20000\n") +
                                   "Path=" + (c.badFolder ? "/old" : plain.string()) +
                                   "\nBaudrate=9600\nComPort=3\n[Clock]\n" +
                                   "NBTFile=" + (c.badProject ? "/old.nbt" : "/data/villa.nbt") + "\nTimeSet=1\n");
    // What was saved is what the next start reads.
    AppState next;
    // A fresh IniFile reads the saved file as the next start would.
    IniFile again(Ini());
    ReadSettings(next, again, [] { FAIL() << "the language is stored"; });
    EXPECT_EQ(next.project.SystemSettings.LanguageOffset, 20000);
    EXPECT_EQ(next.shell.IniBaudrate, 9600);
    EXPECT_EQ(next.shell.ComPort, 3);
  }
}

// A file one kMaxFileSize of padding past its keys is read as if absent. The window is asked and
// the clock values stay at their defaults. It is noted once with an Ok box naming the file, and a
// write is refused with EFBIG, leaving the file as it was.
TEST_F(SettingsTest, TooLargeFileIsReadAsMissingUntouchedAndToldOnce) {
  const std::string big = "[Global]\nLanguage=20000\n[Clock]\nNBTFile=/p.nbt\nTimeSet=1\n;" +
                          std::string(IniFile::kMaxFileSize, 'x') + "\n";
  WriteText(Ini(), big);
  AppState state;
  IniFile ini(Ini());
  int asked = 0;
  ReadSettings(state, ini, [&] { ++asked; });
  ReadClockSettings(state, ini);
  EXPECT_EQ(asked, 1);  // no language stored, as with no file at all
  EXPECT_TRUE(state.project.NbtPath.empty());
  EXPECT_EQ(state.clocks.TimeSet, 0);

  testing::FakeUi ui;
  EXPECT_TRUE(ShowTooLargeSettingsNotice(ini, ui));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].text.find(Ini().string()), std::string::npos) << ui.boxes[0].text;
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);

  EXPECT_EQ(WriteAllSettings(state, ini).error, EFBIG);
  EXPECT_EQ(ReadText(Ini()), big);

  // An ordinary file gives no notice.
  WriteText(Ini(), "[Global]\nLanguage=0\n");
  IniFile small(Ini());
  testing::FakeUi quiet;
  // A file within the limit makes the notice return false and show nothing.
  EXPECT_FALSE(ShowTooLargeSettingsNotice(small, quiet));
  EXPECT_TRUE(quiet.boxes.empty());
}

}  // namespace
}  // namespace vendolar
