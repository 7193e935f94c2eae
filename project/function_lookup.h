#pragma once
// Look-ups over the installation project that the readers and the texts
// share: which channel serves an output, the names, rooms and output kinds
// of functions, and the name column of a function's display text.
#include <cstdint>
#include <string>

#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/fixed_text.h"
#include "project/project.h"

namespace vendolar {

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

// The name column of a function's display text (UTF-8, trailing blanks
// kept); empty when the record or output cannot be reached. For type 0 and
// the types without a list `wholeText` is set: the text replaces the whole
// display text.
struct NameColumn {
  std::string text;
  bool wholeText = false;
};
NameColumn GetFunctionNameColumn(const Project& project, const CodeTables& codes, const Texts& texts,
                                 int functionType, long functionNumber);

// The name-only display text of a function (trailing blanks removed).
std::string GetFunctionName(const Project& project, const CodeTables& codes, const Texts& texts,
                            int functionType, long functionNumber);
// The same text in Windows-1252, as records and the central unit keep names:
// equal to converting GetFunctionName, without the round trip through UTF-8
// for the records' own names.
std::string GetFunctionNameCp1252(const Project& project, const CodeTables& codes, const Texts& texts,
                                  int functionType, long functionNumber);

}  // namespace vendolar
