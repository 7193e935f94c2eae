#pragma once
// The link's message to the user: the port could not be opened.
#include <string>

#include "platform/texts.h"

namespace vendolar {

// 909 ("select another port"), OK, critical; the reason the system gave for
// the failed open follows on its own line (nothing added when it is empty).
void MsgSelectOtherPort(const Texts& texts, const std::string& reason = {});

}  // namespace vendolar
