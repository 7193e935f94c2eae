/*
 * Reads the central unit's handshake constants from the [Link] section of the settings file. It
 * starts from the built-in defaults and replaces each value only when its text passes a strict
 * form check. EightAscii and MaskValue return nothing for bad input, so a malformed value keeps
 * its default without any message.
 */
#include "link/link_constants.h"

#include <charconv>
#include <optional>
#include <string>

#include "platform/ini_file.h"

namespace vendolar {

namespace {

// Eight printable ASCII characters, or nothing.
std::optional<std::array<char, 8>> EightAscii(std::string_view value) {
  // Exactly eight characters are needed: longer or shorter text is rejected, not cut or padded.
  if (value.size() != 8) return std::nullopt;
  std::array<char, 8> out{};
  for (std::size_t i = 0; i < 8; ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    out[i] = value[i];
  }
  return out;
}

std::optional<std::uint8_t> MaskValue(std::string_view value) {
  int base = 10;
  // The size must be above 2, so a bare "0x" stays in base 10 and then fails because parsing stops
  // after its 0.
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    value.remove_prefix(2);
    base = 16;
  }
  if (value.empty()) return std::nullopt;
  unsigned v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v, base);
  // The whole text must be used and the value must fit a byte: "12a" and "256" both fall back to
  // the default, and the unsigned parse rejects a minus sign.
  if (ec != std::errc() || end != value.data() + value.size() || v > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v);
}

}  // namespace

LinkConstants DefaultLinkConstants() {
  LinkConstants c;
  c.IdConstantA = {'V', 'N', 'D', 'L', 'R', '-', 'W', '1'};
  c.IdConstantB = {'V', 'N', 'D', 'L', 'R', '-', 'W', '2'};
  c.HandshakeMask = 0x5A;
  return c;
}

LinkConstants ReadLinkConstants(const IniFile& ini) {
  LinkConstants c = DefaultLinkConstants();
  // A buffer of 64 is enough to see that a longer value is of the wrong form.
  if (auto a = EightAscii(ini.GetString("Link", "IdConstantA", "", 64))) c.IdConstantA = *a;
  if (auto b = EightAscii(ini.GetString("Link", "IdConstantB", "", 64))) c.IdConstantB = *b;
  if (auto m = MaskValue(ini.GetString("Link", "HandshakeMask", "", 64))) c.HandshakeMask = *m;
  return c;
}

}  // namespace vendolar
