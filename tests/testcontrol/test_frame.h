#pragma once
// A frame of the test dialogue written here from the documented layout:
// 02, LEN (body + 2), the body, the sum of all bytes before the checksum.
#include <cstdint>
#include <vector>

namespace vendolar::testing {

inline std::vector<std::uint8_t> Frame(const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> f{0x02, static_cast<std::uint8_t>(body.size() + 2)};
  f.insert(f.end(), body.begin(), body.end());
  unsigned sum = 0;
  for (std::uint8_t b : f) sum += b;
  f.push_back(static_cast<std::uint8_t>(sum % 256));
  return f;
}

}  // namespace vendolar::testing
