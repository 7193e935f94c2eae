#pragma once
// The fuzz runs' "now": Thursday 17 December 2026 12:00, plus any seconds
// a target wants in its time bytes.
#include <chrono>

#include "platform/system.h"

namespace vendolar::fuzzing {

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::chrono::seconds extra = {}) : extra_(extra) {}
  std::chrono::local_seconds Now() const override {
    using namespace std::chrono;
    return local_days{year{2026} / December / 17} + hours{12} + extra_;
  }
  std::chrono::steady_clock::time_point Monotonic() const override { return {}; }

 private:
  std::chrono::seconds extra_;
};

}  // namespace vendolar::fuzzing
