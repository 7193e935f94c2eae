#pragma once
// The preview of a function in the clock editor: what it is and does, over
// one or more lines ending in CR LF.
#include <string>
#include <string_view>

#include "project/code_tables.h"
#include "project/project.h"
#include "platform/texts.h"

namespace vendolar {

std::string GetFunctionPreview(const Project& project, const CodeTables& codes, const Texts& texts, int functionType,
                               long functionNumber, std::string_view decimalSeparator = ".");

}  // namespace vendolar
