/*
 * Sets a window's title and control captions from per-window tables, loading each text from the
 * current language block. SetLanguage picks a table by the window's design name. Apply walks that
 * table in order, builds each caption according to its Form and hands it to the window through
 * CaptionTarget. To add a caption, add a table row; the logic itself needs no change.
 */
#include "shell/captions.h"

#include <string_view>

#include "platform/text_ids.h"

namespace vendolar {

namespace {

enum class Form {
  Text,        // the text of one id
  TextColon,   // the text of one id, then ":"
  Action,      // the text "Action", a space, the text of a second id
};

// One caption. An empty control names the window's title; index -1 a plain
// control, otherwise the element of a control array or the toolbar button.
struct CaptionEntry {
  std::string_view control;
  int index;
  Form form;
  // The text id passed to LoadText; for Action it is the second word, placed after the shared
  // kTextAction text.
  int id;
};

// Covers the main clocks window. The mmuNieuw array takes indices 0 to 4, one per table kind, and
// the toolbar rows use the 1-based button index.
constexpr CaptionEntry kFrmKlokken[] = {
    {"mmuFile", -1, Form::Text, kTextFile},
    {"mmuFileOpenNBT", -1, Form::Text, kTextReadProjectFile},
    {"mmuFileNew", -1, Form::Text, kTextFileNew},
    {"mmuFileOpenCLK", -1, Form::Text, kTextOpen},
    {"mmuFileSave", -1, Form::Text, kTextSave},
    {"mmuFileSaveAs", -1, Form::Text, kTextSaveAs},
    {"mmuClose", -1, Form::Text, kTextClose},
    {"mmuEdit", -1, Form::Text, kTextEdit},
    {"mmuNieuw", 0, Form::Text, kTextContinueTable},
    {"mmuNieuw", 1, Form::Text, kTextWorkdayTable},
    {"mmuNieuw", 2, Form::Text, kTextWeekendTable},
    {"mmuNieuw", 3, Form::Text, kTextSimulationTable},
    {"mmuNieuw", 4, Form::Text, kTextSpecialTable},
    {"mmuEditNew", -1, Form::Text, kTextNew},
    {"mmuEditProp", -1, Form::Text, kTextEdit},
    {"mmuDelete", -1, Form::Text, kTextDelete},
    {"Tlb", 1, Form::Text, kTextNew},              // NEW
    {"Tlb", 2, Form::Text, kTextReceive},          // RCV
    {"Tlb", 3, Form::Text, kTextTransmit},         // SEND
    {"Tlb", 4, Form::Text, kTextOpen},             // OPEN
    {"Tlb", 5, Form::Text, kTextSave},             // SAVE
    {"Tlb", 6, Form::Text, kTextPrint},            // PRINT
    // button 7 is a separator
    {"Tlb", 8, Form::Text, kTextTableContShort},   // LST_CONT
    {"Tlb", 9, Form::Text, kTextTableWorkShort},   // LST_WORKD
    {"Tlb", 10, Form::Text, kTextTableWkndShort},  // LST_WKEND
    {"Tlb", 11, Form::Text, kTextTableSimuShort},  // LST_SIMU
    {"Tlb", 12, Form::Text, kTextTableSpecShort},  // LST_SPEC
    {"CmdAdd", -1, Form::Action, kTextAdd},
    {"CmdDelete", -1, Form::Action, kTextDelete},
    {"CmdEdit", -1, Form::Action, kTextEdit},
    {"CmdTest", -1, Form::Action, kTextTestOnLine},
    {"mmuComGet", -1, Form::Text, kTextReceive},
    {"mmuComSend", -1, Form::Text, kTextTransmit},
    {"mmuComAll", -1, Form::Text, kTextMenuComAll},
    {"mnuhelp", -1, Form::Text, kTextHelp},
    {"mnuHelpIndex", -1, Form::Text, kTextHelpIndex},
    {"mnuHelpAbout", -1, Form::Text, kTextInfo},
};

// Its first row has an empty control, so it sets this window's title.
constexpr CaptionEntry kFrmClkEdit[] = {
    {"", -1, Form::Text, kTextClockLineAddEdit},
    {"LblTabel", -1, Form::Text, kTextTableLabel},
    {"LblFnc", -1, Form::TextColon, kTextTypeFunction},
    {"LblLd", -1, Form::TextColon, kTextNameFunction},
    {"LblLvl", -1, Form::Text, kTextNiveau},
    {"LblTijd", -1, Form::Text, kTextTime},
    {"LblDate", -1, Form::Text, kTextReferenceDate},
    {"LblRepeat", -1, Form::Text, kTextRepeatEvery},
    {"CmdOK", -1, Form::Text, kTextOk},
    {"CmdCancel", -1, Form::Text, kTextCancel},
    {"OptTabel", 0, Form::Text, kTextTableContShort},
    {"OptTabel", 1, Form::Text, kTextTableWorkShort},
    {"OptTabel", 2, Form::Text, kTextTableWkndShort},
    {"OptTabel", 3, Form::Text, kTextTableSimuShort},
    {"OptTabel", 4, Form::Text, kTextTableSpecShort},
};

constexpr CaptionEntry kFrmCom[] = {
    {"", -1, Form::Text, kTextCommunication},
    {"cmdSendOK", -1, Form::Text, kTextOk},
    {"cmdSendCancel", -1, Form::Text, kTextCancel},
    {"lblProgress", -1, Form::TextColon, kTextProgress},
    {"FraCom", -1, Form::TextColon, kTextSelectBaudrateAndPort},
    {"ChkModem", -1, Form::Text, kTextConnectedWithModem},
    {"ChkTimeSet", -1, Form::Text, kTextUpdateCentralTime},
    {"CmdRcv", -1, Form::Text, kTextReceive},
    {"FraTables", -1, Form::Text, kTextTablesToSend},
    {"ChkAll", -1, Form::Text, kTextCentralUnit},
    {"ChkPellon", -1, Form::Text, kTextDisplays},
    {"ChkClocks", -1, Form::Text, kTextClocks},
};

// CmdLoad and CmdNew carry indices 0 and 1, so the window receives them as control-array elements
// rather than plain controls.
constexpr CaptionEntry kFrmSelectClkAct[] = {
    {"cmdOpenF", -1, Form::Text, kTextReadClocksFromFile},
    {"CmdLoad", 0, Form::Text, kTextGetClocksFromCentral},
    {"CmdNew", 1, Form::Text, kTextStartWithEmptyTable},
};

// N comes from the array type, so each table is walked in full without a separate count.
template <std::size_t N>
void Apply(const CaptionEntry (&entries)[N], CaptionTarget& window, const Texts& texts) {
  for (const CaptionEntry& e : entries) {
    std::string caption;
    switch (e.form) {
      case Form::Text:
        caption = texts.LoadText(e.id);
        break;
      case Form::TextColon:
        // For example, a loaded text "Progress" becomes the caption "Progress:".
        caption = texts.LoadText(e.id) + ":";
        break;
      case Form::Action:
        // For example, if the two ids load "Action" and "Add", the caption is "Action Add".
        caption = texts.LoadText(kTextAction);
        caption += ' ';
        caption += texts.LoadText(e.id);
        break;
    }
    // An empty control name sends the caption to SetTitle, and the entry's index is then not used.
    if (e.control.empty())
      window.SetTitle(caption);
    else
      window.SetCaption(std::string(e.control), e.index, caption);
  }
}

}  // namespace

void SetLanguage(CaptionTarget& window, const Texts& texts) {
  const std::string name = window.WindowName();
  // The names are compared exactly, including case.
  if (name == "FrmKlokken")
    Apply(kFrmKlokken, window, texts);
  else if (name == "FrmClkEdit")
    Apply(kFrmClkEdit, window, texts);
  else if (name == "FrmCom")
    Apply(kFrmCom, window, texts);
  else if (name == "FrmSelectClkAct")
    Apply(kFrmSelectClkAct, window, texts);
}

}  // namespace vendolar
