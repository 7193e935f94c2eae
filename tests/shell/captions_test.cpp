/*
 * These tests check SetLanguage, which fills the captions of four named windows from a Texts
 * object built on a string table, a block offset and a UI. The fake window records each caption
 * under its (control, index) key, along with any title and the order of writes, and the fake UI
 * records message boxes. Most cases use an id-naming table whose text for each id is that id
 * written in decimal, so an expected caption is the resource ids it was built from, joined as the
 * pattern says. The offset is passed as a variable, and a later change to it shows at the next
 * SetLanguage call.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/captions.h"
#include "support/fake_ui.h"
#include "shell_test_support.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using testing::FakeUi;
using testing::FakeWindow;

// An expected caption: {n} stands for the text of base id n.
struct Expected {
  const char* control;
  // -1 marks a control that is not an element of a control array; 0 and up give the array element.
  int index;
  // The pattern may join several texts and literal characters, such as a colon or a blank.
  const char* pattern;
};

// The main window sets no title, so only control captions are listed for it.
const std::vector<Expected> kMainWindow = {
    {"mmuFile", -1, "{600}"},        {"mmuFileOpenNBT", -1, "{991}"}, {"mmuFileNew", -1, "{601}"},
    {"mmuFileOpenCLK", -1, "{604}"}, {"mmuFileSave", -1, "{605}"},    {"mmuFileSaveAs", -1, "{606}"},
    {"mmuClose", -1, "{37}"},        {"mmuEdit", -1, "{610}"},        {"mmuNieuw", 0, "{1003}"},
    {"mmuNieuw", 1, "{1005}"},       {"mmuNieuw", 2, "{1006}"},       {"mmuNieuw", 3, "{1007}"},
    {"mmuNieuw", 4, "{1004}"},       {"mmuEditNew", -1, "{32}"},      {"mmuEditProp", -1, "{610}"},
    {"mmuDelete", -1, "{36}"},       {"Tlb", 1, "{32}"},              {"Tlb", 2, "{980}"},
    {"Tlb", 3, "{616}"},             {"Tlb", 4, "{604}"},             {"Tlb", 5, "{605}"},
    {"Tlb", 6, "{607}"},             {"Tlb", 8, "{983}"},             {"Tlb", 9, "{984}"},
    {"Tlb", 10, "{985}"},            {"Tlb", 11, "{986}"},            {"Tlb", 12, "{987}"},
    {"CmdAdd", -1, "{992} {35}"},    {"CmdDelete", -1, "{992} {36}"}, {"CmdEdit", -1, "{992} {610}"},
    {"CmdTest", -1, "{992} {998}"},  {"mmuComGet", -1, "{980}"},      {"mmuComSend", -1, "{616}"},
    {"mmuComAll", -1, "{2000}"},
    {"mnuhelp", -1, "{619}"},        {"mnuHelpIndex", -1, "{620}"},   {"mnuHelpAbout", -1, "{621}"},
};
const std::vector<Expected> kClockLineEditor = {
    {"LblTabel", -1, "{1002}"}, {"LblFnc", -1, "{1019}:"}, {"LblLd", -1, "{1020}:"},
    {"LblLvl", -1, "{50}"},     {"LblTijd", -1, "{989}"},  {"LblDate", -1, "{990}"},
    {"LblRepeat", -1, "{988}"}, {"CmdOK", -1, "{30}"},     {"CmdCancel", -1, "{31}"},
    {"OptTabel", 0, "{983}"},   {"OptTabel", 1, "{984}"},  {"OptTabel", 2, "{985}"},
    {"OptTabel", 3, "{986}"},   {"OptTabel", 4, "{987}"},
};
const std::vector<Expected> kTransferWindow = {
    {"cmdSendOK", -1, "{30}"},    {"cmdSendCancel", -1, "{31}"}, {"lblProgress", -1, "{674}:"},
    {"FraCom", -1, "{1031}:"},    {"ChkModem", -1, "{974}"},     {"ChkTimeSet", -1, "{1010}"},
    {"CmdRcv", -1, "{980}"},      {"FraTables", -1, "{1071}"},   {"ChkAll", -1, "{1072}"},
    {"ChkPellon", -1, "{1073}"},  {"ChkClocks", -1, "{1074}"},
};
const std::vector<Expected> kStartAction = {
    {"cmdOpenF", -1, "{995}"}, {"CmdLoad", 0, "{996}"}, {"CmdNew", 1, "{997}"},
};

// Expands "{992} {35}" with the id-naming table's texts at `offset`.
std::string Expand(const std::string& pattern, std::int32_t offset) {
  // For example, "{992} {35}" at offset 10000 becomes "10992 10035".
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      out += pattern[i];
      continue;
    }
    // Every pattern in this file closes each "{" it opens.
    const std::size_t close = pattern.find('}', i);
    // The digits between the braces are the base id; adding the offset gives the resource id,
    // whose decimal form is the expected text.
    out += std::to_string(offset + std::stoi(pattern.substr(i + 1, close - i - 1)));
    // Jumping to the "}" lets the loop's ++i step past it.
    i = close;
  }
  return out;
}

std::map<std::pair<std::string, int>, std::string> ExpectedCaptions(const std::vector<Expected>& table,
                                                                   std::int32_t offset) {
  std::map<std::pair<std::string, int>, std::string> out;
  // The map has the same shape as FakeWindow::captions, so a whole window can be compared at once.
  for (const auto& e : table) out[{e.control, e.index}] = Expand(e.pattern, offset);
  return out;
}

struct WindowCase {
  const char* name;
  const std::vector<Expected>* table;
  const char* title;  // nullptr: the routine leaves the title alone
};

const WindowCase kWindows[] = {
    {"FrmKlokken", &kMainWindow, nullptr},
    {"FrmClkEdit", &kClockLineEditor, "{982}"},
    {"FrmCom", &kTransferWindow, "{615}"},
    {"FrmSelectClkAct", &kStartAction, nullptr},
};

TEST(SetLanguage, CaptionsEveryListedControlFromTheCurrentBlock) {
  const MapStringTable table = testing::IdNamingTable();
  // Offsets 0, 10000 and 60000 cover the first block, the Dutch block and one further block.
  for (std::int32_t offset : {0, 10000, 60000}) {
    for (const auto& w : kWindows) {
      FakeUi ui;
      Texts texts(table, offset, ui);
      FakeWindow window(w.name);
      SetLanguage(window, texts);
      // Exact map equality also fails if SetLanguage captions a control that is not listed.
      EXPECT_EQ(window.captions, ExpectedCaptions(*w.table, offset)) << w.name << " at " << offset;
      if (w.title) {
        ASSERT_EQ(window.titles.size(), 1u) << w.name;
        EXPECT_EQ(window.titles[0], Expand(w.title, offset));
        // The title has to be written before any control caption.
        EXPECT_EQ(window.order.front(), "(title)") << "the title comes first";
      } else {
        EXPECT_TRUE(window.titles.empty()) << w.name;
      }
      // With every text present, no message box is shown.
      EXPECT_TRUE(ui.boxes.empty()) << w.name;
    }
  }
}

TEST(SetLanguage, LanguageChangeShowsAtTheNextCallAndRepeatingChangesNothing) {
  const MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  std::int32_t offset = 0;
  Texts texts(table, offset, ui);
  FakeWindow window("FrmCom");
  SetLanguage(window, texts);
  EXPECT_EQ(window.captions, ExpectedCaptions(kTransferWindow, 0));

  // Texts keeps reading this variable, so the new block applies at the next SetLanguage call
  // without building a new Texts.
  offset = 30000;  // a project brought its own language
  SetLanguage(window, texts);
  EXPECT_EQ(window.captions, ExpectedCaptions(kTransferWindow, 30000));
  const auto once = window.captions;
  SetLanguage(window, texts);
  EXPECT_EQ(window.captions, once);
  // The title follows too: 30000 + 615 gives "30615".
  EXPECT_EQ(window.titles.back(), "30615");
}

TEST(SetLanguage, EnglishWording) {
  // Only these four ids exist, so other captions in these windows are not checked here.
  const MapStringTable english({{992, "Action"},
                                {998, "Test On-Line"},
                                {1019, "Type Function"},
                                {1031, "Select Baudrate && Port"}});
  FakeUi ui;
  std::int32_t offset = 0;
  Texts texts(english, offset, ui);
  FakeWindow main("FrmKlokken"), edit("FrmClkEdit"), com("FrmCom");
  SetLanguage(main, texts);
  SetLanguage(edit, texts);
  SetLanguage(com, texts);
  // Two texts joined by a blank: "{992} {998}" gives "Action" + " " + "Test On-Line".
  EXPECT_EQ(main.Caption("CmdTest", -1), "Action Test On-Line");
  EXPECT_EQ(edit.Caption("LblFnc", -1), "Type Function:");
  // "&&" is kept for the control to show as a single "&".
  EXPECT_EQ(com.Caption("FraCom", -1), "Select Baudrate && Port:");
}

TEST(SetLanguage, MissingTextGivesAnEmptyCaptionAndGoesOn) {
  MapStringTable table = testing::IdNamingTable();
  table.Erase(10000 + 1019);
  table.Erase(10000 + 992);
  FakeUi ui;
  std::int32_t offset = 10000;
  Texts texts(table, offset, ui);

  FakeWindow edit("FrmClkEdit");
  SetLanguage(edit, texts);
  // With 11019 erased, "{1019}:" yields an empty text followed by the colon.
  EXPECT_EQ(edit.Caption("LblFnc", -1), ":");
  EXPECT_EQ(edit.Caption("LblLd", -1), "11020:");
  EXPECT_EQ(edit.Caption("OptTabel", 4), "10987");
  // The editor looks up 1019 only once, so a single box is shown for it.
  EXPECT_EQ(ui.boxes.size(), 1u);

  FakeWindow main("FrmKlokken");
  SetLanguage(main, texts);
  // 10992 is erased, so "{992} {35}" leaves the blank and the second text.
  EXPECT_EQ(main.Caption("CmdAdd", -1), " 10035");
  EXPECT_EQ(main.Caption("mnuHelpAbout", -1), "10621");
  // The main window uses 992 in CmdAdd, CmdDelete, CmdEdit and CmdTest, so 1 + 4 = 5 boxes in
  // total.
  EXPECT_EQ(ui.boxes.size(), 5u);  // one per Action button
}

TEST(SetLanguage, OtherWindowsAreLeftAlone) {
  const MapStringTable table = testing::IdNamingTable();
  FakeUi ui;
  std::int32_t offset = 0;
  Texts texts(table, offset, ui);
  // Window names must match exactly, including case: "frmklokken" and "FRMCOM" are not treated as
  // the known windows.
  for (const char* name : {"frmStart", "FrmTaal", "frmklokken", "FRMCOM", ""}) {
    FakeWindow window(name);
    SetLanguage(window, texts);
    // An empty order means SetLanguage wrote neither a title nor any caption.
    EXPECT_TRUE(window.order.empty()) << name;
  }
}

}  // namespace
}  // namespace vendolar
