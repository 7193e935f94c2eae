/*
 * Builds the one-line display texts of functions, modules and outputs shown in lists and grids,
 * and tells whether a function has a name. Each text is assembled left to right from the columns
 * the display mode asks for: type code, number, room and output kind, then the name, joined by
 * tabs or spaces. Names, rooms and kinds come from the project lookup functions and the code
 * tables.
 */
#include "texts/function_texts.h"

#include <array>
#include <optional>

#include "project/function_lookup.h"
#include "project/function_types.h"
#include "project/list_access.h"
#include "platform/text_util.h"

namespace vendolar {

namespace {

// When the text is absent nothing is appended, so a missing code leaves only the separator that
// follows it.
void AppendOpt(std::string& out, const std::optional<std::string>& s) {
  if (s) out += *s;
}

// Number column of the function texts: at least two digits, right-aligned
// in three characters.
std::string RightNumber(long n) {
  // For example, 7 becomes "07" (at least two digits) and then " 07"; 123 keeps its three
  // characters.
  std::string s = FormatDigits(n, 2);
  if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
  return s;
}

// Number column of the module and output texts: left-aligned.
std::string LeftNumber(long n) {
  std::string s = FormatDigits(n, 2);
  // 7 becomes "07 ", which keeps the name column aligned for numbers up to three digits.
  if (s.size() < 3) s.append(3 - s.size(), ' ');
  return s;
}

}  // namespace

std::string GetFunctionText(const Project& p, const CodeTables& codes, const Texts& texts, int type, long n,
                            int mode, bool tabs) {
  std::string text;

  // With tabs, code-only mode puts a tab after the code, while code-and-number mode uses a space
  // so code and number share one column.
  if (mode == kDisplayWithCode || mode == kDisplayWithCodeAndNumber) {
    AppendOpt(text, codes.FunctionTypeCodeAt(type));
    text += (tabs && mode == kDisplayWithCode) ? "\t" : " ";
  }
  if (mode == kDisplayWithNumber || mode == kDisplayWithCodeAndNumber) {
    // Sensors are stored from 0 but shown from 1.
    text += RightNumber(type == kTypeSensor ? n + 1 : n);
    text += tabs ? "\t" : " ";
  }
  if (mode != kDisplayNameOnly) {
    // A negative room means the function has no room and kind columns. Room 0 shows the "» "
    // placeholder, and without tabs only a real room is followed by " - ".
    const int room = GetFunctionRoom(p, type, n);
    if (room >= 0) {
      if (room == 0) {
        text += "» ";
      } else if (const auto* r = At(p.Rooms, room)) {
        text += DisplayTextTrim(r->Name);
      }
      if (tabs)
        text += "\t";
      else if (room != 0)
        text += " - ";

      const int kind = GetFunctionOutputKind(p, type, n);
      if (kind == 0) {
        text += "» ";
      } else if (const auto k = codes.OutputKindNameAt(kind)) {
        text += TrimBlanks(*k);
      }
      if (tabs) {
        text += "\t";
      } else if (kind != 0) {
        // Trailing blanks are trimmed before " - " so that a padded kind name leaves no gap.
        text.resize(TrimRightBlanks(text).size());
        text += " - ";
      }
    }
  }
  const NameColumn name = GetFunctionNameColumn(p, codes, texts, type, n);
  // A name column that is the whole text replaces everything built so far.
  if (name.wholeText)
    text = name.text;
  else
    text += name.text;
  text.resize(TrimRightBlanks(text).size());
  return text;
}

std::string GetModuleText(const Project& p, const CodeTables& codes, int group, long number, int mode, bool tabs) {
  // Groups 21-24 are interfaces shown with "I ", 2-3 output modules shown with "O ", and 0-1
  // entries of Outputs; any other group gets only the number and the separators.
  const bool isInterface = group >= 21 && group <= 24;
  const bool isModule = group == 2 || group == 3;
  const bool isOutput = group == 0 || group == 1;
  std::string text;
  if (mode == kDisplayWithNumber || mode == kDisplayWithCodeAndNumber) {
    if (isInterface) text += "I ";
    if (isModule) text += "O ";
    text += LeftNumber(number);
  }
  // The space between number and code appears only when both columns are shown.
  if (mode == kDisplayWithCodeAndNumber) text += " ";
  if (mode == kDisplayWithCode || mode == kDisplayWithCodeAndNumber) {
    if (isInterface) {
      if (const auto* r = At(p.Interfaces, number)) AppendOpt(text, codes.ModuleTypeCodeAt(r->Type));
    } else if (isModule) {
      if (const auto* r = At(p.OutputModules, number)) AppendOpt(text, codes.ModuleTypeCodeAt(r->Type));
    } else if (isOutput) {
      AppendOpt(text, codes.FunctionTypeCodeAt(0));
    }
  }
  text += tabs ? "\t" : " ";
  if (isInterface) {
    if (const auto* r = At(p.Interfaces, number)) text += DisplayText(r->Name);
  } else if (isModule) {
    if (const auto* r = At(p.OutputModules, number)) text += DisplayText(r->Name);
  } else if (isOutput) {
    if (const auto* r = At(p.Outputs, number)) text += DisplayText(r->Name);
  }
  return text;
}

std::string GetOutputText(const Project& p, const CodeTables& codes, int type, long number, int mode, bool tabs) {
  // Types outside None..Dimmer return the empty text before any column is built.
  if (type < kTypeNone || type > kTypeDimmer) return std::string();
  std::string text;
  if (mode == kDisplayWithNumber || mode == kDisplayWithCodeAndNumber) text += LeftNumber(number);
  if (mode == kDisplayWithCodeAndNumber) text += " ";
  if (mode == kDisplayWithCode || mode == kDisplayWithCodeAndNumber) {
    AppendOpt(text, codes.FunctionTypeCodeAt(type));
    text += (tabs && mode == kDisplayWithCode) ? "\t" : " ";
  }
  text += tabs ? "\t" : " ";
  switch (type) {
    case kTypeNone:
      if (const auto* r = At(p.Outputs, number)) text += DisplayText(r->Name);
      break;
    case kTypeRelay:
      text += DisplayText(GetRelayName(p, number));
      break;
    case kTypeDimmer:
      text += DisplayText(GetDimmerName(p, number));
      break;
  }
  return text;
}

bool IsFunctionDefined(const Project& p, const CodeTables& codes, const Texts& texts, int type, long n) {
  // The name is put into a 50-character fixed field so that it can be compared with the project's
  // empty name in the same form.
  if (n == -1) return false;
  FixedText<50> description;
  description.Assign(GetFunctionNameCp1252(p, codes, texts, type, n));
  return description != p.EmptyName;
}

}  // namespace vendolar
