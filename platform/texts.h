#pragma once
// LoadText: every translated text, by base id plus the current language
// offset. Nothing is cached, so a change of the offset takes effect with the
// next call.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/string_table.h"
#include "platform/ui_services.h"

namespace vendolar {

// `text` with "%1", "%2", "%3" replaced by the arguments in order (a place
// without an argument stays as it is).
std::string FillText(std::string text, std::initializer_list<std::string> args);

class Texts {
 public:
  // languageOffset refers to SystemSettings.LanguageOffset of the one project.
  Texts(const StringTable& table, const std::int32_t& languageOffset, UiServices& ui)
      : table_(table), offset_(languageOffset), ui_(ui) {}

  // The text, or the empty text after the "Out Of Memory! ..." box when the
  // current block lacks the id.
  std::string LoadText(std::int32_t id) const;

  // A number, time or path inside a sentence, kept in its own left-to-right
  // order: isolated (U+2066 ... U+2069) in a right-to-left block, as it is
  // in the others.
  std::string Isolated(std::string_view text) const;
  bool RightToLeft() const;

  std::int32_t Offset() const { return offset_; }
  UiServices& Ui() const { return ui_; }

 private:
  const StringTable& table_;
  const std::int32_t& offset_;
  UiServices& ui_;
};

}  // namespace vendolar
