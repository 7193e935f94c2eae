/*
 * Runs the startup sequence Main against a FakeHost and a FakeUi that append to one shared
 * journal, so the expected call order can be compared line by line. The host loads only listed
 * project files and copies their workday flags into the project. It also applies a preset language
 * button when its window is shown. The remaining tests check pure helpers behind that sequence:
 * day picture cells, window centring, splash texts, the clocks window's load duties and finding
 * the start of the week. A final test runs Main once per language button and checks that the code
 * tables follow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clocks/clock_dates.h"
#include "shell/load_duties.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "platform/system.h"
#include "shell_test_support.h"
#include "support/fake_ui.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using testing::FakeUi;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// The box texts are matched exactly in the journal as "box:" plus the text: first the
// open-a-project prompt, then the notice after a good load.
const std::string kPrompt =
    "U moet nu eerst een NBT Galdrin bestand inlezen om met dit programma te kunnen werken";
const std::string kInfo =
    "U kan nu de gegevens van het ingelezen GALDRIN bestand gebruiken om verder de acties te definiëren";

// The windows and the main window's operations, recording each call in the
// journal that the scripted user shares. Project files named in goodFiles
// load (with their workday flags); any other empties NbtPath.
class FakeHost : public StartupHost {
 public:
  // Only references are kept, so the state, UI and journal must outlive the host.
  FakeHost(AppState& state, FakeUi& ui, std::vector<std::string>& journal)
      : state_(state), ui_(ui), journal_(journal) {}

  std::set<std::string> goodFiles;
  // Copied into the project on each good load; five 1s and two 0s give five workday pictures and
  // two weekend pictures.
  std::array<std::uint8_t, 7> workdayFlags{1, 1, 1, 1, 1, 0, 0};
  std::int16_t languageButton = 0;

  // The window reacts at once with the preset button, so Main continues as if the user had chosen
  // it.
  void ShowLanguageWindow() override {
    journal_.push_back("language-window");
    CmdTaalClick(state_, languageButton);
  }
  void ShowSplash() override { journal_.push_back("splash"); }
  void LoadMainWindow() override { journal_.push_back("load-main"); }
  void SetMainWindowBusy(bool busy) override { journal_.push_back(busy ? "main-busy" : "main-normal"); }
  void UnloadSplash() override { journal_.push_back("unload-splash"); }
  void ShowMainWindow() override { journal_.push_back("show-main"); }
  // A failed load clears NbtPath, which Main takes as "no project loaded" and answers by showing
  // the prompt again.
  void LoadNbt() override {
    journal_.push_back("load-nbt " + state_.project.NbtPath.string());
    if (goodFiles.count(state_.project.NbtPath.string()))
      state_.project.SystemSettings.WorkdayFlags = workdayFlags;
    else
      state_.project.NbtPath.clear();
  }
  // A cancelled dialog leaves NbtPath untouched and skips the load, so the prompt is shown again.
  void mmuFileOpenNBT_Click() override {
    journal_.push_back("open-project");
    FileDialogResult r = ui_.OpenFileDialog({"", "Galdrin bestanden (*.nbt) |*.nbt|Alle bestanden (*.*) |*.*", {}, {}});
    if (!r.path) return;
    state_.project.NbtPath = *r.path;
    LoadNbt();
  }
  void mmuFileNew_Click() override { journal_.push_back("new-clocks"); }
  void SetDayPicture(int day, int cell, int top, int left) override {
    journal_.push_back("day " + std::to_string(day) + " cell " + std::to_string(cell) + " top " +
                       std::to_string(top) + " left " + std::to_string(left));
  }
  void ShowSelectClkAct() override { journal_.push_back("select-action"); }
  void ScrWeeks_Change() override { journal_.push_back("redraw"); }

 private:
  AppState& state_;
  FakeUi& ui_;
  std::vector<std::string>& journal_;
};

// Builds the day picture calls Main is expected to make: day d sits at top 70*d+15 (15, 85, ...,
// 435) at left 0, with the given cell.
std::vector<std::string> DayLines(const std::vector<int>& cells) {
  std::vector<std::string> out;
  for (int d = 0; d < 7; ++d)
    out.push_back("day " + std::to_string(d) + " cell " + std::to_string(cells[d]) + " top " +
                  std::to_string(70 * d + 15) + " left 0");
  return out;
}

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class MainTest : public ::testing::Test {
 protected:
  // host_ is declared after state_, ui_ and journal_, so those exist before it binds to them;
  // pointing ui_ at the journal interleaves boxes and dialogs with host calls.
  MainTest() : host_(state_, ui_, journal_) { ui_.journal = &journal_; }
  std::filesystem::path IniPath() const { return dir_.Path() / "Galdrin.ini"; }
  // A fresh IniFile per run reads the file as written by the test.
  MainOutcome Run() {
    IniFile ini(IniPath());
    return Main(state_, ini, ui_, host_);
  }

  TempDir dir_;
  testing::KeepCurrentDir keepDir_;
  AppState state_;
  FakeUi ui_;
  std::vector<std::string> journal_;
  FakeHost host_;
};

// With a stored language, these five steps always come first, so later tests can index the journal
// past them.
const std::vector<std::string> kUpToMainWindow = {"splash", "load-main", "main-busy", "unload-splash", "show-main"};
const std::vector<std::string> kAfterProject = {"new-clocks"};

// A remembered project that loads skips the prompt: no box, and the default flags give cells 0 for
// weekdays and 1 for the last two days.
TEST_F(MainTest, RememberedProjectThatLoadsAsksNothing) {
  WriteText(IniPath(), "[Global]\nLanguage=0\n[Clock]\nNBTFile=/p/good.nbt\n");
  host_.goodFiles = {"/p/good.nbt"};
  EXPECT_EQ(Run(), MainOutcome::Running);
  EXPECT_EQ(journal_, Concat({kUpToMainWindow, {"load-nbt /p/good.nbt", "new-clocks"},
                              DayLines({0, 0, 0, 0, 0, 1, 1}), {"select-action", "redraw", "main-normal"}}));
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(state_.shell.AppName, "Vendolar");
  // The UI's busy state is set off twice during a normal start.
  EXPECT_EQ(ui_.busyCalls, (std::vector<bool>{false, false}));
}

// Boxes are answered OK unless boxAnswers says otherwise. The prompt repeats after a cancelled
// dialog and after a file that does not load. Only after a good load does the notice box appear
// before the rest of the start.
TEST_F(MainTest, NoRememberedProjectAsksUntilOneLoads) {
  WriteText(IniPath(), "[Global]\nLanguage=0\n");
  host_.goodFiles = {"/p/good.nbt"};
  ui_.CancelOpen();                 // first OK: the dialog is cancelled
  ui_.AnswerOpen("/p/bad.nbt");     // second OK: a file that does not load
  ui_.AnswerOpen("/p/good.nbt");    // third OK: a good file
  EXPECT_EQ(Run(), MainOutcome::Running);
  EXPECT_EQ(journal_,
            Concat({kUpToMainWindow,
                    {"box:" + kPrompt, "open-project", "open-dialog",
                     "box:" + kPrompt, "open-project", "open-dialog", "load-nbt /p/bad.nbt",
                     "box:" + kPrompt, "open-project", "open-dialog", "load-nbt /p/good.nbt",
                     "box:" + kInfo, "new-clocks"},
                    DayLines({0, 0, 0, 0, 0, 1, 1}), {"select-action", "redraw", "main-normal"}}));
  // Three OK/Cancel prompts and one OK notice, all without icon and under the application title.
  ASSERT_EQ(ui_.boxes.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ui_.boxes[i].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(ui_.boxes[i].icon, MsgIcon::None);
    EXPECT_EQ(ui_.boxes[i].title, kAppTitle);
  }
  EXPECT_EQ(ui_.boxes[3].buttons, MsgButtons::Ok);
  EXPECT_EQ(ui_.boxes[3].icon, MsgIcon::None);
  EXPECT_EQ(ui_.boxes[3].title, kAppTitle);
}

TEST_F(MainTest, RememberedProjectThatNoLongerLoadsStartsThePrompt) {
  WriteText(IniPath(), "[Global]\nLanguage=0\n[Clock]\nNBTFile=/p/gone.nbt\n");
  ui_.boxAnswers = {MsgResult::Ok};
  ui_.AnswerOpen("/p/good.nbt");
  host_.goodFiles = {"/p/good.nbt"};
  EXPECT_EQ(Run(), MainOutcome::Running);
  // Entries 5 to 10 follow the five fixed startup steps: the remembered file fails, and the prompt
  // leads to a good file.
  EXPECT_EQ(std::vector<std::string>(journal_.begin() + 5, journal_.begin() + 11),
            (std::vector<std::string>{"load-nbt /p/gone.nbt", "box:" + kPrompt, "open-project", "open-dialog",
                                      "load-nbt /p/good.nbt", "box:" + kInfo}));
}

// Cancel at the second prompt ends Main with EndedAtPrompt before anything is saved, so the file
// keeps its exact bytes.
TEST_F(MainTest, CancelInThePromptEndsAtOnceAndWritesNothing) {
  const std::string before = "[Global]\nLanguage=10000\nBaudrate=9600\n[Clock]\nNBTFile=/p/gone.nbt\nTimeSet=1\n";
  WriteText(IniPath(), before);
  ui_.boxAnswers = {MsgResult::Ok, MsgResult::Cancel};
  ui_.CancelOpen();
  EXPECT_EQ(Run(), MainOutcome::EndedAtPrompt);
  EXPECT_EQ(journal_, Concat({kUpToMainWindow, {"load-nbt /p/gone.nbt", "box:" + kPrompt, "open-project",
                                                "open-dialog", "box:" + kPrompt}}));
  EXPECT_EQ(ReadText(IniPath()), before);
}

// With no settings file, the language window comes before the splash; baud rate and port fall back
// to 19200 and 2.
TEST_F(MainTest, MissingSettingsFileShowsLanguageWindowBeforeTheSplash) {
  host_.languageButton = 2;
  ui_.boxAnswers = {MsgResult::Cancel};
  EXPECT_EQ(Run(), MainOutcome::EndedAtPrompt);
  ASSERT_GE(journal_.size(), 2u);
  EXPECT_EQ(journal_[0], "language-window");
  EXPECT_EQ(journal_[1], "splash");
  EXPECT_EQ(state_.project.SystemSettings.LanguageOffset, 20000);
  EXPECT_EQ(state_.project.SystemSettings.Baudrate, 19200);
  EXPECT_EQ(state_.shell.ComPort, 2);
  // Cancel: the chosen language is not stored.
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

// Flags 2 and 255 count as weekend days, so the cells become 1, 1, 0, 0, 0, 0, 1; the slice skips
// the five startup steps plus load-nbt and new-clocks.
TEST_F(MainTest, DayPicturesFollowTheProjectsWorkdayFlags) {
  WriteText(IniPath(), "[Global]\nLanguage=0\n[Clock]\nNBTFile=/p/good.nbt\n");
  host_.goodFiles = {"/p/good.nbt"};
  host_.workdayFlags = {2, 255, 1, 1, 1, 1, 0};
  EXPECT_EQ(Run(), MainOutcome::Running);
  const auto days = DayLines({1, 1, 0, 0, 0, 0, 1});
  EXPECT_EQ(std::vector<std::string>(journal_.begin() + 7, journal_.begin() + 14), days);
}

// Only the flag value 1 gives the workday cell 0; every other value, 0 included, gives cell 1.
TEST(DayPictureCells, OneIsAWorkdayAnythingElseAWeekendDay) {
  struct Case {
    std::array<std::uint8_t, 7> flags;
    std::array<int, 7> cells;
  } cases[] = {
      {{1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 1, 1}},
      {{2, 255, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 0, 0, 0}},
      {{0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(DayPictureCells(c.flags), c.cells);
}

// Left is (screen width - width) / 2 and top is (screen height - height) / 2. For example, (15360
// - 6000) / 2 = 4680, 1001 in 2000 gives 499.5, not rounded, and a window wider than the screen
// gets a negative left of -2320.
TEST(CenterForm, HalfScreenMinusHalfWindowUnrounded) {
  struct Case {
    float w, h, sw, sh, left, top;
  } cases[] = {
      {6000, 4000, 15360, 11520, 4680, 3760},
      {1001, 1001, 2000, 2000, 499.5f, 499.5f},
      {20000, 12000, 15360, 11520, -2320, -240},
  };
  for (const auto& c : cases) {
    const FormPosition p = CenterForm(c.w, c.h, c.sw, c.sh);
    EXPECT_FLOAT_EQ(p.left, c.left);
    EXPECT_FLOAT_EQ(p.top, c.top);
  }
}

// Platform ids 1, 2 and kPlatformLinux name a system followed by the version text as given; 0
// gives "Unidentified" and other ids give "Platform".
TEST(Splash, Labels) {
  EXPECT_EQ(SplashVersionText(), "Version 2.65/3");
  // A fixed SysInfo so the splash text depends only on the two values passed in.
  struct Fixed : SysInfo {
    Fixed(int i, const char* v) : id(i), version(v) {}
    int PlatformId() const override { return id; }
    std::string OsVersionText() const override { return version; }
    int id;
    const char* version;
  };
  struct Case {
    int id;
    const char* version;
    const char* text;
  } cases[] = {
      {0, "4.1", "Unidentified"},
      {1, "4.1", "Windows 95, 4.1"},
      {2, "5", "Windows NT, 5"},
      {2, "3.51", "Windows NT, 3.51"},
      {kPlatformLinux, "6.1", "Linux, 6.1"},
      {kPlatformLinux, "5.10", "Linux, 5.10"},  // the version text as it is
      {3, "4", "Platform"},
      {-1, "4", "Platform"},
  };
  for (const auto& c : cases) EXPECT_EQ(SplashPlatformText(Fixed(c.id, c.version)), c.text) << c.id;
}

// Load duties fill the level table from 0 to 255 (entry 50 gives 127) and reset EmptyName to 50
// spaces over any old text. They also move WeekStart to the Monday of now, and set captions from
// the language block before the code tables. As the expected texts show, with this table a caption
// or name reads as the id asked for, such as 10000 + 600.
TEST(FrmKlokkenLoadDuties, LevelsEmptyNameCaptionsThenCodeTables) {
  const MapStringTable ids = testing::IdNamingTable();
  testing::RecordingTable table(ids);
  FakeUi ui;
  AppState state;
  state.project.SystemSettings.LanguageOffset = 10000;
  state.project.EmptyName.Assign("taken");
  Texts texts(table, state.project.SystemSettings.LanguageOffset, ui);
  testing::FakeWindow window("FrmKlokken");
  using namespace std::chrono;
  const local_seconds now = local_days{2026y / December / 17} + 15h + 42min;  // a Thursday

  FrmKlokkenLoadDuties(state, texts, window, now);

  EXPECT_EQ(state.project.LevelTable[0], 0);
  EXPECT_EQ(state.project.LevelTable[50], 127);
  EXPECT_EQ(state.project.LevelTable[100], 255);
  EXPECT_EQ(state.project.EmptyName.Str(), std::string(50, ' '));
  EXPECT_EQ(state.clocks.WeekStart, local_seconds{local_days{2026y / December / 14}});
  EXPECT_EQ(window.Caption("mmuFile", -1), "10600");
  EXPECT_EQ(state.codes.FunctionTypeName[1], "10101");
  EXPECT_EQ(state.codes.FunctionTypeCode[1], "REL");
  // Captions first, then the code tables.
  ASSERT_FALSE(table.asked.empty());
  EXPECT_EQ(table.asked.front(), 10600);
  // The order check compares positions of the last caption id and the first code table id in the
  // list of lookups.
  const auto lastCaption = std::find(table.asked.begin(), table.asked.end(), 10621);
  const auto firstCode = std::find(table.asked.begin(), table.asked.end(), 10281);
  EXPECT_LT(lastCaption, firstCode);
  EXPECT_TRUE(ui.boxes.empty());
}

// The week the load duties start the clocks window on.
TEST(MondayOfWeek, GoesBackToMondayMidnight) {
  using namespace std::chrono;
  struct Case {
    local_seconds now;
    local_days monday;
  };
  const Case cases[] = {
      {local_days{2026y / December / 14}, local_days{2026y / December / 14}},             // Monday 00:00
      {local_days{2026y / December / 14} + 23h + 59min, local_days{2026y / December / 14}},
      {local_days{2026y / December / 20} + 23h + 59min, local_days{2026y / December / 14}},  // Sunday night
      {local_days{2026y / December / 21}, local_days{2026y / December / 21}},
      {local_days{2027y / January / 2} + 8h, local_days{2026y / December / 28}},           // across the year
      {local_days{2024y / March / 1} + 12h, local_days{2024y / February / 26}},            // across 29 February
  };
  for (const Case& c : cases)
    EXPECT_EQ(MondayOfWeek(floor<minutes>(c.now)), local_seconds{c.monday}) << c.now.time_since_epoch().count();
}

}  // namespace
}  // namespace vendolar

namespace vendolar {
namespace {

// Started with no accepted language, each button of the language window
// puts the program into its block, and the code tables filled at the main
// window's load follow it.
TEST_F(MainTest, EachLanguageButtonSwitchesTheProgramAndItsCodeTables) {
  // Same mapping as the language window test in the settings tests: button n gives n times 10000,
  // and button 7 gives 5000.
  const std::int32_t offsets[] = {0, 10000, 20000, 30000, 40000, 50000, 60000, 5000};
  for (std::int16_t button = 0; button < 8; ++button) {
    SCOPED_TRACE(button);
    // Each round builds its own state, UI, journal and host so no choice carries over from the
    // button before.
    AppState state;
    FakeUi ui;
    std::vector<std::string> journal;
    FakeHost host(state, ui, journal);
    host.languageButton = button;
    ui.boxAnswers = {MsgResult::Cancel};  // then Cancel in the project prompt
    // 7 becomes 70, which is not a block, so Main must show the language window first.
    WriteText(IniPath(), "[Global]\nLanguage=7\n");  // no block of ours
    IniFile ini(IniPath());
    EXPECT_EQ(Main(state, ini, ui, host), MainOutcome::EndedAtPrompt);
    EXPECT_EQ(journal.front(), "language-window");
    const std::int32_t offset = offsets[button];
    EXPECT_EQ(state.project.SystemSettings.LanguageOffset, offset);

    const Texts texts(BuiltInStringTable(), state.project.SystemSettings.LanguageOffset, ui);
    testing::FakeWindow window("FrmKlokken");
    // The start time does not matter here; only the code tables are checked.
    FrmKlokkenLoadDuties(state, texts, window, std::chrono::local_seconds{});
    const StringTable& table = BuiltInStringTable();
    // Function type names must come from the chosen block, such as offset + 101 and offset + 110.
    EXPECT_EQ(state.codes.FunctionTypeName[1], table.Find(offset + 101).value_or("?"));   // relay
    EXPECT_EQ(state.codes.FunctionTypeName[10], table.Find(offset + 110).value_or("?"));  // general mood
    // The repeat unit name must have been filled, not left as 50 NULs.
    EXPECT_NE(state.codes.RepeatUnitName[3], std::string(50, '\0'));
  }
}

}  // namespace
}  // namespace vendolar
