#include "platform/text_ids.h"
#include "project/messages.h"

#include <cstdint>

namespace vendolar {

namespace {

void ShowError(const Texts& texts, std::int32_t id) {
  texts.Ui().MsgBox(texts.LoadText(id), MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
}

}  // namespace

void MsgWrongVersion(const Texts& texts) { ShowError(texts, kTextWrongVersion); }
void MsgOldVersion(const Texts& texts) { ShowError(texts, kTextOldVersion); }
void MsgNoNbtFile(const Texts& texts) { ShowError(texts, kTextNoProjectFile); }
void MsgSelectOtherPort(const Texts& texts) { ShowError(texts, kTextSelectOtherPort); }
void MsgSelectOtherPort(const Texts& texts, const std::string& reason) {
  std::string text = texts.LoadText(kTextSelectOtherPort);
  if (!reason.empty()) text += "\n" + reason;
  texts.Ui().MsgBox(text, MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
}

}  // namespace vendolar
