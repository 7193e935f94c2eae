/*
 * Shows the port-failure message box, adding the system's reason on a new line only when there is
 * one.
 */
#include "link/link_messages.h"

#include "platform/text_ids.h"
#include "platform/ui_services.h"

namespace vendolar {

void MsgSelectOtherPort(const Texts& texts, const std::string& reason) {
  std::string text = texts.LoadText(kTextSelectOtherPort);
  if (!reason.empty()) text += "\n" + reason;
  texts.Ui().MsgBox(text, MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
}

}  // namespace vendolar
