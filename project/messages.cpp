/*
 * Shows the project loader's three error messages, each as a critical message box with a single OK
 * button, its text loaded from the string table.
 */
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

}  // namespace vendolar
