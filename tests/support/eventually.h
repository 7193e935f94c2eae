#pragma once
// Waits (polling each millisecond, at most thirty seconds) until `done` holds:
// for what another thread (the simulated central unit) does after the code
// under test has returned.
#include <chrono>
#include <thread>

namespace vendolar {

template <typename F>
bool Eventually(F done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace vendolar
