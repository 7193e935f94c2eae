#pragma once
// The serial devices the machine has now, for a person to choose from.
#include <filesystem>
#include <string>
#include <vector>

namespace vendolar {

struct SerialDevice {
  // The name to show and to store: the device itself, or a stable name under
  // serial/by-id/.
  std::filesystem::path name;
  // The device the name points to (the name itself for a device).
  std::filesystem::path device;
  bool operator==(const SerialDevice&) const = default;
};

// The serial devices under `root` (the system's /dev): ttyUSB*, ttyACM*,
// the ttyS* that answer as serial lines (a built-in port the machine does not
// have opens but has no line behind it), then every name under
// serial/by-id/ whose link leads to a device. Each group in the natural order
// of its names (ttyUSB2 before ttyUSB10). A name that leads nowhere, or to
// something that is not a character device, is left out.
std::vector<SerialDevice> ListSerialDevices(const std::filesystem::path& root = "/dev");

// Empty while `name` leads to a character device; else why it does not, as
// the system puts it, with the name ("/dev/ttyUSB0: No such file or
// directory").
std::string SerialDeviceProblem(const std::filesystem::path& name);

// A label for a device name: the name, and where it leads when that is
// another path (" -> /dev/ttyUSB0" for a stable name).
std::string SerialDeviceLabel(const SerialDevice& device);

}  // namespace vendolar
