#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialog)
// and the layout direction follow the program's language block: Qt's
// translation for that language is installed, and the Hebrew block lays the
// windows out right to left.
#include <cstdint>
#include <string>

namespace vendolar {

// The name of Qt's translation for a language block ("qtbase_de"), or the
// empty text for English and unknown blocks.
std::string QtTranslationName(std::int32_t languageOffset);

// Installs Qt's translation for the block and sets the application's layout
// direction; does nothing when the block is the one already applied.
void ApplyQtLanguage(std::int32_t languageOffset);

}  // namespace vendolar
