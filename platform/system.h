#pragma once
// Small system services: operating-system identification, current
// directory, screen size and the clock. Each is an interface so tests can
// fix the answers.
#include <chrono>
#include <filesystem>
#include <string>

namespace vendolar {

// Platform ids: 0 unidentified, 1 Windows 95 family, 2 Windows NT family,
// kPlatformLinux for Linux.
inline constexpr int kPlatformLinux = 100;

class SysInfo {
 public:
  virtual ~SysInfo() = default;
  virtual int PlatformId() const = 0;
  // The operating-system version as shown; Linux gives the kernel's
  // "major.minor" text (5.10 stays 5.10).
  virtual std::string OsVersionText() const = 0;
};

// Reads uname().
class RealSysInfo : public SysInfo {
 public:
  int PlatformId() const override;
  std::string OsVersionText() const override;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Present local date-time (no time zone arithmetic beyond the local one).
  virtual std::chrono::local_seconds Now() const = 0;
  virtual std::chrono::steady_clock::time_point Monotonic() const = 0;
};

class RealClock : public Clock {
 public:
  std::chrono::local_seconds Now() const override;
  std::chrono::steady_clock::time_point Monotonic() const override;
};

// Current directory. Change returns false (and changes nothing) when the
// directory does not exist.
std::filesystem::path CurrentDirectory();
bool ChangeDirectory(const std::filesystem::path& dir);

}  // namespace vendolar
