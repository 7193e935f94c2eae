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

void MsgConvertWarning(const ProjectSettings& settings, const Texts& texts) {
  if (settings.AppName.substr(0, 7) != "GALDRIN") return;
  texts.Ui().MsgBox(texts.LoadText(957) + "\n\r" + texts.LoadText(958), MsgButtons::OkCancel,
                    MsgIcon::Exclamation, 0, kDuvantorTitle);
}

}  // namespace vendolar
