#pragma once
// The capacity limits of the system types.
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

// Types 0, 1, 3 set SystemType and the fifteen limits. Any other value keeps
// the limits in force (values above 4 set SystemType to 3 first; other values
// leave SystemType as the caller stored it). Then SetDefaultModules and
// CleanUnusedReferences run, whatever the type.
void SetSystemLimits(Project& project, const CodeTables& codes, const Texts& texts, int systemType);

}  // namespace vendolar
