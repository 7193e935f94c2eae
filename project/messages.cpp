#include "project/messages.h"

#include <cstdint>

namespace vendolar {

namespace {

void ShowError(const Texts& texts, std::int32_t id) {
  texts.Ui().MsgBox(texts.LoadText(id), MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
}

}  // namespace

void MsgWrongVersion(const Texts& texts) { ShowError(texts, 937); }
void MsgOldVersion(const Texts& texts) { ShowError(texts, 903); }
void MsgNoNbtFile(const Texts& texts) { ShowError(texts, 904); }
void MsgSelectOtherPort(const Texts& texts) { ShowError(texts, 909); }
void MsgSelectOtherPort(const Texts& texts, const std::string& reason) {
  std::string text = texts.LoadText(909);
  if (!reason.empty()) text += "\n" + reason;
  texts.Ui().MsgBox(text, MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
}

}  // namespace vendolar
