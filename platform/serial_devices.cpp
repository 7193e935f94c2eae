#include "platform/serial_devices.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace vendolar {

namespace {

// Names compared with their runs of digits as numbers: ttyUSB2 < ttyUSB10.
bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ei = i;
      std::size_t ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      std::string_view na = a.substr(i, ei - i);
      std::string_view nb = b.substr(j, ej - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

bool IsCharacterDevice(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);  // follows links
}

// The names in `folder` that begin with `prefix`, in natural order.
std::vector<std::filesystem::path> NamesStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
  std::vector<std::filesystem::path> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) names.push_back(it->path());
  }
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return NaturalLess(a.filename().string(), b.filename().string());
  });
  return names;
}

// A built-in port's device exists whether or not the machine has the port;
// one the machine has opens, takes line settings, and its driver knows the
// kind of its chip. A line held by another program (busy) is there too.
bool AnswersAsSerialLine(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY;
  bool answers = false;
  termios t{};
  if (::isatty(fd) && ::tcgetattr(fd, &t) == 0) {
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) == 0)
      answers = info.type != PORT_UNKNOWN;
    else
      answers = true;  // a line whose driver has no such query
  }
  ::close(fd);
  return answers;
}

}  // namespace

std::vector<SerialDevice> ListSerialDevices(const std::filesystem::path& root) {
  std::vector<SerialDevice> devices;
  for (const char* prefix : {"ttyUSB", "ttyACM"})
    for (const std::filesystem::path& name : NamesStartingWith(root, prefix))
      if (IsCharacterDevice(name)) devices.push_back({name, name});
  for (const std::filesystem::path& name : NamesStartingWith(root, "ttyS"))
    if (IsCharacterDevice(name) && AnswersAsSerialLine(name)) devices.push_back({name, name});
  for (const std::filesystem::path& name : NamesStartingWith(root / "serial" / "by-id", "")) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(name, ec);
    if (!ec && IsCharacterDevice(target)) devices.push_back({name, target});
  }
  return devices;
}

std::string SerialDeviceProblem(const std::filesystem::path& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return name.string() + ": " + std::strerror(errno);
  if (!S_ISCHR(st.st_mode)) return name.string() + ": not a serial line";
  return {};
}

std::string SerialDeviceLabel(const SerialDevice& device) {
  if (device.device.empty() || device.device == device.name) return device.name.string();
  return device.name.string() + " -> " + device.device.string();
}

}  // namespace vendolar
