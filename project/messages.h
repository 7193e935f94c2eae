#pragma once
// The project loader's messages.
#include <string>

#include "platform/texts.h"
#include "project/project.h"

namespace vendolar {

void MsgWrongVersion(const Texts& texts);     // 937, OK, critical
void MsgOldVersion(const Texts& texts);       // 903, OK, critical
void MsgNoNbtFile(const Texts& texts);        // 904, OK, critical

}  // namespace vendolar
