#pragma once
// The project loader's messages, and the link's "select another port".
#include <string>

#include "platform/texts.h"
#include "project/project.h"

namespace vendolar {

void MsgWrongVersion(const Texts& texts);     // 937, OK, critical
void MsgOldVersion(const Texts& texts);       // 903, OK, critical
void MsgNoNbtFile(const Texts& texts);        // 904, OK, critical
void MsgSelectOtherPort(const Texts& texts);  // 909, OK, critical
// 909 with the reason the system gave for the failed open on its own line
// (nothing added when the reason is empty).
void MsgSelectOtherPort(const Texts& texts, const std::string& reason);

}  // namespace vendolar
