#include "shell/captions.h"

#include <string_view>

#include "platform/text_ids.h"

namespace vendolar {

namespace {

enum class Form {
  Text,        // the text of one id
  TextColon,   // the text of one id, then ":"
  Action,      // the text of 992 "Action", a space, the text of a second id
};

// One caption. An empty control names the window's title; index -1 a plain
// control, otherwise the element of a control array or the toolbar button.
struct CaptionEntry {
  std::string_view control;
  int index;
  Form form;
  int id;
};

constexpr int kActionId = 992;

constexpr CaptionEntry kFrmKlokken[] = {
    {"mmuFile", -1, Form::Text, 600},
    {"mmuFileOpenNBT", -1, Form::Text, 991},
    {"mmuFileNew", -1, Form::Text, 601},
    {"mmuFileOpenCLK", -1, Form::Text, 604},
    {"mmuFileSave", -1, Form::Text, 605},
    {"mmuFileSaveAs", -1, Form::Text, 606},
    {"mmuClose", -1, Form::Text, 37},
    {"mmuEdit", -1, Form::Text, 610},
    {"mmuNieuw", 0, Form::Text, 1003},
    {"mmuNieuw", 1, Form::Text, 1005},
    {"mmuNieuw", 2, Form::Text, 1006},
    {"mmuNieuw", 3, Form::Text, 1007},
    {"mmuNieuw", 4, Form::Text, 1004},
    {"mmuEditNew", -1, Form::Text, 32},
    {"mmuEditProp", -1, Form::Text, 610},
    {"mmuDelete", -1, Form::Text, 36},
    {"Tlb", 1, Form::Text, 32},     // NEW
    {"Tlb", 2, Form::Text, 980},    // RCV
    {"Tlb", 3, Form::Text, 616},    // SEND
    {"Tlb", 4, Form::Text, 604},    // OPEN
    {"Tlb", 5, Form::Text, 605},    // SAVE
    {"Tlb", 6, Form::Text, 607},    // PRINT
    // button 7 is a separator
    {"Tlb", 8, Form::Text, 983},    // LST_CONT
    {"Tlb", 9, Form::Text, 984},    // LST_WORKD
    {"Tlb", 10, Form::Text, 985},   // LST_WKEND
    {"Tlb", 11, Form::Text, 986},   // LST_SIMU
    {"Tlb", 12, Form::Text, 987},   // LST_SPEC
    {"CmdAdd", -1, Form::Action, 35},
    {"CmdDelete", -1, Form::Action, 36},
    {"CmdEdit", -1, Form::Action, 610},
    {"CmdTest", -1, Form::Action, 998},
    {"mmuComGet", -1, Form::Text, 980},
    {"mmuComSend", -1, Form::Text, 616},
    {"mmuComAll", -1, Form::Text, kTextMenuComAll},
    {"mnuhelp", -1, Form::Text, 619},
    {"mnuHelpIndex", -1, Form::Text, 620},
    {"mnuHelpAbout", -1, Form::Text, 621},
};

constexpr CaptionEntry kFrmClkEdit[] = {
    {"", -1, Form::Text, 982},
    {"LblTabel", -1, Form::Text, 1002},
    {"LblFnc", -1, Form::TextColon, 1019},
    {"LblLd", -1, Form::TextColon, 1020},
    {"LblLvl", -1, Form::Text, 50},
    {"LblTijd", -1, Form::Text, 989},
    {"LblDate", -1, Form::Text, 990},
    {"LblRepeat", -1, Form::Text, 988},
    {"CmdOK", -1, Form::Text, 30},
    {"CmdCancel", -1, Form::Text, 31},
    {"OptTabel", 0, Form::Text, 983},
    {"OptTabel", 1, Form::Text, 984},
    {"OptTabel", 2, Form::Text, 985},
    {"OptTabel", 3, Form::Text, 986},
    {"OptTabel", 4, Form::Text, 987},
};

constexpr CaptionEntry kFrmCom[] = {
    {"", -1, Form::Text, 615},
    {"cmdSendOK", -1, Form::Text, 30},
    {"cmdSendCancel", -1, Form::Text, 31},
    {"lblProgress", -1, Form::TextColon, 674},
    {"FraCom", -1, Form::TextColon, 1031},
    {"ChkModem", -1, Form::Text, 974},
    {"ChkTimeSet", -1, Form::Text, 1010},
    {"CmdRcv", -1, Form::Text, 980},
    {"FraTables", -1, Form::Text, 1071},
    {"ChkAll", -1, Form::Text, 1072},
    {"ChkPellon", -1, Form::Text, 1073},
    {"ChkClocks", -1, Form::Text, 1074},
};

constexpr CaptionEntry kFrmSelectClkAct[] = {
    {"cmdOpenF", -1, Form::Text, 995},
    {"CmdLoad", 0, Form::Text, 996},
    {"CmdNew", 1, Form::Text, 997},
};

template <std::size_t N>
void Apply(const CaptionEntry (&entries)[N], CaptionTarget& window, const Texts& texts) {
  for (const CaptionEntry& e : entries) {
    std::string caption;
    switch (e.form) {
      case Form::Text:
        caption = texts.LoadText(e.id);
        break;
      case Form::TextColon:
        caption = texts.LoadText(e.id) + ":";
        break;
      case Form::Action:
        caption = texts.LoadText(kActionId);
        caption += ' ';
        caption += texts.LoadText(e.id);
        break;
    }
    if (e.control.empty())
      window.SetTitle(caption);
    else
      window.SetCaption(std::string(e.control), e.index, caption);
  }
}

}  // namespace

void SetLanguage(CaptionTarget& window, const Texts& texts) {
  const std::string name = window.WindowName();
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
