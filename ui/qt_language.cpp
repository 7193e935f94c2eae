/*
 * Maps a language offset to the name of a translation file shipped with Qt and installs it for the
 * whole application, keeping at most one such translator at a time.
 */
#include "ui/qt_language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <optional>

namespace vendolar {

namespace {

constexpr std::int32_t kHebrewOffset = 5000;

}  // namespace

std::string QtTranslationName(std::int32_t languageOffset) {
  switch (languageOffset) {
    case kHebrewOffset: return "qtbase_he";
    case 10000: return "qtbase_nl";
    case 20000: return "qtbase_fr";
    case 30000: return "qtbase_de";
    case 40000: return "qtbase_es";
    case 50000: return "qtbase_it";
    case 60000: return "qtbase_pt_BR";  // the Portuguese translation Qt ships
    default: return {};
  }
}

void ApplyQtLanguage(std::int32_t languageOffset) {
  // These statics keep the last offset and its translator across calls, so a repeated offset
  // returns at once and a new one first removes the old translator. An offset with no name, or
  // whose file fails to load, leaves no translator installed. The layout direction is set in every
  // case, right to left only for kHebrewOffset.
  static std::optional<std::int32_t> applied;
  static std::unique_ptr<QTranslator> translator;
  if (applied == languageOffset) return;
  applied = languageOffset;

  if (translator) {
    QCoreApplication::removeTranslator(translator.get());
    translator.reset();
  }
  const std::string name = QtTranslationName(languageOffset);
  if (!name.empty()) {
    auto next = std::make_unique<QTranslator>();
    if (next->load(QString::fromStdString(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(next.get());
      translator = std::move(next);
    }
  }
  QApplication::setLayoutDirection(languageOffset == kHebrewOffset ? Qt::RightToLeft : Qt::LeftToRight);
}

}  // namespace vendolar
