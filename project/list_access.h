#pragma once
// The one bounded look-up of the program's fixed lists: entry n, or nothing
// when n lies outside the list. A number read from outside never indexes a
// list without it.
#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <utility>

namespace vendolar {

template <typename T, std::size_t N, std::integral I>
const T* At(const std::array<T, N>& list, I n) {
  if (std::cmp_less(n, 0) || std::cmp_greater_equal(n, N)) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

template <typename T, std::size_t N, std::integral I>
T* At(std::array<T, N>& list, I n) {
  if (std::cmp_less(n, 0) || std::cmp_greater_equal(n, N)) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

// Number of entries in use of a list bounded by a limit, never past the list.
inline std::size_t Bounded(long limit, std::size_t listSize) {
  if (limit <= 0) return 0;
  return std::min(static_cast<std::size_t>(limit), listSize);
}

}  // namespace vendolar
