// The start-up sequence with the real project loader behind it.
#include <fstream>

#include "platform/ini_file.h"
#include "project/levels.h"
#include "project/loader.h"
#include "shell/open_project.h"
#include "project_fixture.h"
#include "shell/startup.h"
#include "support/nbt_writer.h"

namespace vendolar {
namespace {

using testing::NbtFile;
using testing::NbtFill;
using testing::NbtVersion67;
using testing::FakeUi;
using testing::ProjectTest;
using testing::TempDir;

const std::string kPrompt =
    "U moet nu eerst een NBT Galdrin bestand inlezen om met dit programma te kunnen werken";
const std::string kReady =
    "U kan nu de gegevens van het ingelezen GALDRIN bestand gebruiken om verder de acties te definiëren";

// The main window's part of start-up, with the project commands wired to
// the loader as the program wires them.
class LoaderHost : public StartupHost {
 public:
  LoaderHost(AppState& state, const Texts& texts) : state_(state), texts_(texts) {}
  void ShowLanguageWindow() override {}
  void ShowSplash() override {}
  void LoadMainWindow() override {
    InitLevelTable(state_.project);
    state_.project.EmptyName.Assign("");
  }
  void SetMainWindowBusy(bool) override {}
  void UnloadSplash() override {}
  void ShowMainWindow() override {}
  void LoadNbt() override { vendolar::LoadNbt(state_.project, state_.codes, state_.shell, texts_); }
  void mmuFileOpenNBT_Click() override { OpenProjectCommand(state_, texts_); }
  void mmuFileNew_Click() override {}
  void SetDayPicture(int, int, int, int) override {}
  void ShowSelectClkAct() override {}
  void ScrWeeks_Change() override {}

 private:
  AppState& state_;
  const Texts& texts_;
};

class StartupProjectTest : public ProjectTest {
 protected:
  std::filesystem::path WriteIni(const std::filesystem::path& nbt) {
    const auto path = dir / "Galdrin.ini";
    std::ofstream(path) << "[Global]\r\nLanguage=0\r\nBaudrate=9600\r\nComPort=1\r\n[Clock]\r\nNBTFile="
                        << nbt.string() << "\r\nTimeSet=0\r\n";
    return path;
  }
  void WriteGoodProject(const std::filesystem::path& path) {
    NbtFile f(NbtVersion67(), 1, NbtFill::Empty);
    f.SetText("Rooms", 0, "Name", "None");
    f.Save(path);
  }
  TempDir dir;
};

TEST_F(StartupProjectTest, RememberedGoodProjectAsksNothing) {
  WriteGoodProject(dir / "home.nbt");
  IniFile ini(WriteIni(dir / "home.nbt"));
  LoaderHost host(state, texts);
  const auto cwd = std::filesystem::current_path();
  EXPECT_EQ(Main(state, ini, ui, host), MainOutcome::Running);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(ui.openRequests.empty());
  EXPECT_EQ(state.project.NbtPath, dir / "home.nbt");
  EXPECT_EQ(state.project.MaxInterfaces, 40);
}

// A remembered file that does not load, then a cancelled dialog, then a good
// file: the prompt comes twice and the ready message once.
TEST_F(StartupProjectTest, WithoutAProjectTheUserIsAskedUntilOneLoads) {
  WriteGoodProject(dir / "good.nbt");
  std::ofstream(dir / "bad.nbt") << "ZZZZZZ";
  IniFile ini(WriteIni(dir / "bad.nbt"));
  ui.CancelOpen();
  ui.AnswerOpen(dir / "good.nbt");
  LoaderHost host(state, texts);
  const auto cwd = std::filesystem::current_path();
  EXPECT_EQ(Main(state, ini, ui, host), MainOutcome::Running);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"No GALDRIN file!", kPrompt, kPrompt, kReady}));
  EXPECT_EQ(ui.openRequests.size(), 2u);
  EXPECT_EQ(state.project.NbtPath, dir / "good.nbt");
  EXPECT_EQ(state.clocks.ClkPath, "good.clk");
}

// Without a usable remembered project the prompt repeats until a file loads;
// the ready message then comes once, and the loaded file is the project.
TEST_F(StartupProjectTest, PromptLoopEndsWithTheFirstFileThatLoads) {
  WriteGoodProject(dir / "good.nbt");
  std::ofstream(dir / "bad.nbt") << "ZZZZZZ";
  enum Answer { Good, Bad, Cancelled };
  struct Case {
    const char* what;
    std::filesystem::path remembered;
    std::vector<Answer> dialog;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"nothing remembered", {}, {Good}, {kPrompt, kReady}},
      {"nothing remembered, dialog cancelled once", {}, {Cancelled, Good}, {kPrompt, kPrompt, kReady}},
      {"remembered file gone", dir / "gone.nbt", {Good}, {kPrompt, kReady}},
      {"a damaged file chosen first", {}, {Bad, Good}, {kPrompt, "No GALDRIN file!", kPrompt, kReady}},
  };
  for (const Case& c : cases) {
    AppState fresh;
    FakeUi user;
    const Texts freshTexts(table, fresh.project.SystemSettings.LanguageOffset, user);
    fresh.shell.AppName = "Vendolar";
    for (Answer a : c.dialog) {
      if (a == Cancelled)
        user.CancelOpen();
      else
        user.AnswerOpen(dir / (a == Good ? "good.nbt" : "bad.nbt"));
    }
    IniFile ini(WriteIni(c.remembered));
    LoaderHost host(fresh, freshTexts);
    const auto cwd = std::filesystem::current_path();
    EXPECT_EQ(Main(fresh, ini, user, host), MainOutcome::Running) << c.what;
    std::filesystem::current_path(cwd);
    EXPECT_EQ(user.BoxTexts(), c.boxes) << c.what;
    EXPECT_EQ(user.openRequests.size(), c.dialog.size()) << c.what;
    EXPECT_EQ(fresh.project.NbtPath, dir / "good.nbt") << c.what;
    EXPECT_EQ(fresh.project.MaxInterfaces, 40) << c.what;
  }
}

// A version no reader takes is not kept as the loaded project: the user is
// asked for another file.
TEST_F(StartupProjectTest, UnreadableVersionLeadsToThePrompt) {
  NbtFile f(NbtVersion67(), 1, NbtFill::Empty);
  f.bytes()[3] = 68;
  f.Save(dir / "future.nbt");
  IniFile ini(WriteIni(dir / "future.nbt"));
  ui.boxAnswers = {MsgResult::Ok, MsgResult::Cancel};  // the version message, then Cancel at the prompt
  LoaderHost host(state, texts);
  const auto cwd = std::filesystem::current_path();
  EXPECT_EQ(Main(state, ini, ui, host), MainOutcome::EndedAtPrompt);
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"Wrong version", kPrompt}));
}

}  // namespace
}  // namespace vendolar
