/*
 * Answers system questions on Linux: uname gives the platform id and kernel version text,
 * localtime_r gives the local date-time, steady_clock the monotonic time, and std::filesystem
 * handles the working directory using error codes instead of exceptions.
 */
#include "platform/system.h"

#include <sys/utsname.h>

#include <charconv>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

namespace vendolar {

namespace {

// "6.1.0-13-amd64" -> "6.1"; an unreadable release gives "".
std::string KernelMajorMinorText(std::string_view release) {
  // Counts the major number's digits; a release not starting with a digit gives "".
  std::size_t i = 0;
  while (i < release.size() && release[i] >= '0' && release[i] <= '9') ++i;
  if (i == 0) return {};
  if (i < release.size() && release[i] == '.') {
    std::size_t j = i + 1;
    while (j < release.size() && release[j] >= '0' && release[j] <= '9') ++j;
    // The minor part is kept only when a digit follows the dot, so "6.x" gives "6".
    if (j > i + 1) i = j;
  }
  return std::string(release.substr(0, i));
}

}  // namespace

int RealSysInfo::PlatformId() const {
  utsname u{};
  if (::uname(&u) != 0) return 0;
  // A failed uname or any non-Linux system reports 0.
  return std::string_view(u.sysname) == "Linux" ? kPlatformLinux : 0;
}

std::string RealSysInfo::OsVersionText() const {
  utsname u{};
  if (::uname(&u) != 0) return {};
  return KernelMajorMinorText(u.release);
}

std::chrono::local_seconds RealClock::Now() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  using namespace std::chrono;
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  local_days day{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                 std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
  return day + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

std::chrono::steady_clock::time_point RealClock::Monotonic() const {
  return std::chrono::steady_clock::now();
}

std::filesystem::path CurrentDirectory() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path() : p;
}

bool ChangeDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  // Checked first so a missing directory changes nothing.
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return false;
  std::filesystem::current_path(dir, ec);
  return !ec;
}

}  // namespace vendolar
