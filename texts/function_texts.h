#pragma once
// Names, rooms and output kinds of the installation's outputs and functions,
// and the display texts of functions, modules and outputs in the four
// column schemes. Everything here only reads the project.
#include <cstdint>
#include <string>

#include "project/fixed_text.h"
#include "project/project.h"
#include "shell/app_state.h"
#include "shell/texts.h"

namespace vendolar {

// Column schemes of the display texts.
inline constexpr int kDisplayNameOnly = 0;
inline constexpr int kDisplayWithCode = 1;
inline constexpr int kDisplayWithNumber = 2;
inline constexpr int kDisplayWithCodeAndNumber = 3;

// ---- Output names, rooms and output kinds ----------------------------------

// The channel serving relay / dimmer output n (from 1, eight to a module) or
// motor output n (four to a module); nullptr when no module serves it or n
// is below 1.
const ChannelRec* RelayChannel(const Project& project, long n);
const ChannelRec* DimmerChannel(const Project& project, long n);
const ChannelRec* MotorChannel(const Project& project, long n);

// The channel's Name as stored (Windows-1252), or EmptyName when no module
// serves the output.
FixedText<50> GetRelayName(const Project& project, long n);
FixedText<50> GetDimmerName(const Project& project, long n);
FixedText<50> GetMotorName(const Project& project, long n);

// Room of a function (index of Rooms), -1 for a type without a room, 0 when
// the function's record or output cannot be reached.
int GetFunctionRoom(const Project& project, int functionType, long functionNumber);
// Output kind (index of OutputKindName); 0 for none. A timed function takes
// its target's kind; a chain of timed functions that leads back into itself
// gives 0.
int GetFunctionOutputKind(const Project& project, int functionType, long functionNumber);

// ---- Display texts (UTF-8) ----------------------------------------------------

// Display text of any function; trailing blanks removed.
std::string GetFunctionText(const AppState& state, const Texts& texts, int functionType,
                            long functionNumber, int displayMode, bool tabSeparated);
// Display text of an interface (groups 21-24), an output module (2, 3) or an
// entry of Outputs (0, 1); the name keeps its trailing blanks.
std::string GetModuleText(const AppState& state, int group, long number, int displayMode,
                          bool tabSeparated);
// Display text of an entry of Outputs (type 0), a relay output (1) or a
// dimmer output (2); other types give the empty text. The name keeps its
// trailing blanks.
std::string GetOutputText(const AppState& state, int type, long number, int displayMode,
                          bool tabSeparated);

// True when the function's name-only text, as a 50-character field, is not
// blank. Number -1 is never defined.
bool IsFunctionDefined(const AppState& state, const Texts& texts, int functionType,
                       long functionNumber);

}  // namespace vendolar
