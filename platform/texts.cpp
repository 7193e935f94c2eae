#include "platform/texts.h"

#include <limits>

namespace vendolar {

namespace {

// The failure of the string-table loader as the box reports it: its
// description immediately followed by its number.
constexpr const char* kTextNotFoundDescription = "Text not found in the string table, error ";
constexpr int kTextNotFoundNumber = 2;

// The block whose texts run right to left (Hebrew).
constexpr std::int32_t kRightToLeftOffset = 5000;

}  // namespace

std::string Texts::LoadText(std::int32_t id) const {
  // Computed wide: an id and offset whose sum leaves the 32-bit range name
  // no text at all.
  const std::int64_t resourceId = static_cast<std::int64_t>(id) + offset_;
  if (resourceId >= std::numeric_limits<std::int32_t>::min() &&
      resourceId <= std::numeric_limits<std::int32_t>::max()) {
    if (auto text = table_.Find(static_cast<std::int32_t>(resourceId))) return *text;
  }
  ui_.MsgBox(std::string("Out Of Memory! ") + kTextNotFoundDescription + std::to_string(kTextNotFoundNumber),
             MsgButtons::Ok, MsgIcon::None, 0, kAppTitle);
  return std::string();
}

bool Texts::RightToLeft() const { return offset_ == kRightToLeftOffset; }

std::string Texts::Isolated(std::string_view text) const {
  if (!RightToLeft()) return std::string(text);
  // LEFT-TO-RIGHT ISOLATE ... POP DIRECTIONAL ISOLATE
  return "\u2066" + std::string(text) + "\u2069";
}

std::string FillText(std::string text, std::initializer_list<std::string> args) {
  // One pass from the left, so an argument holding "%2" is not filled again.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto k = static_cast<std::size_t>(text[i + 1] - '1');
      if (k < args.size()) {
        out += *(args.begin() + k);
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace vendolar
