#pragma once
// Names, rooms and output kinds of the installation's outputs and functions,
// and the display texts of functions, modules and outputs in the four
// column schemes. Everything here only reads the project.
#include <cstdint>
#include <string>

#include "project/fixed_text.h"
#include "project/project.h"
#include "project/code_tables.h"
#include "project/function_lookup.h"
#include "platform/texts.h"

namespace vendolar {

// Column schemes of the display texts.
inline constexpr int kDisplayNameOnly = 0;
inline constexpr int kDisplayWithCode = 1;
inline constexpr int kDisplayWithNumber = 2;
inline constexpr int kDisplayWithCodeAndNumber = 3;

// ---- Display texts (UTF-8) ----------------------------------------------------

// Display text of any function; trailing blanks removed.
std::string GetFunctionText(const Project& project, const CodeTables& codes, const Texts& texts, int functionType,
                            long functionNumber, int displayMode, bool tabSeparated);
// Display text of an interface (groups 21-24), an output module (2, 3) or an
// entry of Outputs (0, 1); the name keeps its trailing blanks.
std::string GetModuleText(const Project& project, const CodeTables& codes, int group, long number, int displayMode,
                          bool tabSeparated);
// Display text of an entry of Outputs (type 0), a relay output (1) or a
// dimmer output (2); other types give the empty text. The name keeps its
// trailing blanks.
std::string GetOutputText(const Project& project, const CodeTables& codes, int type, long number, int displayMode,
                          bool tabSeparated);

// True when the function's name-only text, as a 50-character field, is not
// blank. Number -1 is never defined.
bool IsFunctionDefined(const Project& project, const CodeTables& codes, const Texts& texts, int functionType,
                       long functionNumber);

}  // namespace vendolar
