#pragma once
// The fixed values of the central unit's handshake. They come from section
// [Link] of the settings file (IdConstantA=, IdConstantB=: eight ASCII
// characters each; HandshakeMask=: 0 to 255, decimal or 0x-prefixed hex),
// with built-in defaults for a value that is missing or of the wrong form.
// They are never shown or written to any log.
#include <array>
#include <cstdint>
#include <string_view>

namespace vendolar {

class IniFile;

struct LinkConstants {
  std::array<char, 8> IdConstantA{};
  std::array<char, 8> IdConstantB{};
  std::uint8_t HandshakeMask = 0;

  std::string_view A() const { return {IdConstantA.data(), IdConstantA.size()}; }
  std::string_view B() const { return {IdConstantB.data(), IdConstantB.size()}; }
};

LinkConstants DefaultLinkConstants();
// The constants of the settings file, each falling back to its default.
LinkConstants ReadLinkConstants(const IniFile& ini);

// The answer to the central unit's challenge: challenge Xor mask; when bit 7
// of that is set, it is shifted left by one bit within the byte.
constexpr std::uint8_t ChallengeAnswer(std::uint8_t challenge, std::uint8_t mask) {
  const std::uint8_t x = static_cast<std::uint8_t>(challenge ^ mask);
  return (x & 0x80) ? static_cast<std::uint8_t>((x << 1) & 0xFF) : x;
}

}  // namespace vendolar
