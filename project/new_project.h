#pragma once
// The new project, and the built-in interfaces and output modules of a
// system type.
#include <string_view>

#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

// Resets every list and settings record to an empty project; ZoneNames,
// the limits, SystemType and NbtPath are left alone. Baud rate and language
// come from the settings file.
void NewProject(Project& project, const ProjectSettings& settings, const Texts& texts);

// The built-in interfaces and output modules of the current SystemType, then
// clears the entries above the limits.
void SetDefaultModules(Project& project, const CodeTables& codes, const Texts& texts);

// Module kinds of AddModule.
inline constexpr int kKindOutput = 0;
inline constexpr int kKindRelayModule = 2;
inline constexpr int kKindDimmerModule = 3;
inline constexpr int kKindMotorModule = 4;
inline constexpr int kKindTouchPanel = 22;

// Defines output module / interface / output `index`. `nameUtf8` is display
// text; it is stored as Windows-1252. Returns the type stored: `type`, or the
// kind's default when `type` is 0. Kinds without a list, or an index past the
// list, change nothing and return `type`.
int AddModule(Project& project, const Texts& texts, int kind, long index, std::string_view nameUtf8, int type,
              bool isNew);

// Option bytes and input flags of an interface of the given type.
void SetInterfaceDefaults(int kind, InterfaceRec& interface, int type, bool isNew);

}  // namespace vendolar
