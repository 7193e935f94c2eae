// The machine's serial devices, listed from a stand-in for /dev whose lines
// are pseudo-terminals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/serial_devices.h"
#include "support/temp_dir.h"

namespace vendolar {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal held open for the test.
class Pty {
 public:
  // The slave end is a real terminal line; the links under the test root point at its ttyname
  // path.
  Pty() { EXPECT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  ~Pty() {
    ::close(master_);
    ::close(slave_);
  }
  // Copying is deleted because both copies would close the same two descriptors.
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  fs::path Path() const { return ::ttyname(slave_); }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(SerialDevices, ListsTheLinesUnderTheRootInNaturalOrderAndLeavesOutWhatIsNoLine) {
  testing::TempDir dev;
  Pty usb0, usb2, usb10, acm0, builtIn;
  const fs::path root = dev.Path();
  fs::create_symlink(usb0.Path(), root / "ttyUSB0");
  fs::create_symlink(usb10.Path(), root / "ttyUSB10");
  fs::create_symlink(usb2.Path(), root / "ttyUSB2");
  fs::create_symlink(acm0.Path(), root / "ttyACM0");
  fs::create_symlink(builtIn.Path(), root / "ttyS0");
  fs::create_symlink("/dev/null", root / "ttyS1");         // a device, but no line
  std::ofstream(root / "ttyUSB3") << "x";                   // no device
  fs::create_symlink(root / "gone", root / "ttyUSB4");      // leads nowhere
  fs::create_symlink(usb0.Path(), root / "tty0");           // not a serial name
  fs::create_directories(root / "serial" / "by-id");
  // The by-id links are relative to their folder, so the first reaches root/ttyUSB0. The second
  // names ttyUSB7, which does not exist, so the listing must leave it out.
  fs::create_symlink("../../ttyUSB0", root / "serial" / "by-id" / "usb-Maker_Adapter_A1B2-if00-port0");
  fs::create_symlink("../../ttyUSB7", root / "serial" / "by-id" / "usb-Maker_Unplugged-if00-port0");

  // The expected order puts ttyUSB2 before ttyUSB10, so numbers compare by value. A direct entry
  // gives itself as its device, while the by-id entry, listed last, gives the resolved
  // pseudo-terminal path.
  const std::vector<SerialDevice> expected = {
      {root / "ttyUSB0", root / "ttyUSB0"},
      {root / "ttyUSB2", root / "ttyUSB2"},
      {root / "ttyUSB10", root / "ttyUSB10"},
      {root / "ttyACM0", root / "ttyACM0"},
      {root / "ttyS0", root / "ttyS0"},
      {root / "serial/by-id/usb-Maker_Adapter_A1B2-if00-port0", usb0.Path()},
  };
  const std::vector<SerialDevice> listed = ListSerialDevices(root);
  ASSERT_EQ(listed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(listed[i].name, expected[i].name) << i;
    EXPECT_EQ(listed[i].device, expected[i].device) << i;
  }
  // The label is the bare path when name and device are equal, and "name -> device" otherwise.
  EXPECT_EQ(SerialDeviceLabel(listed[0]), (root / "ttyUSB0").string());
  EXPECT_EQ(SerialDeviceLabel(listed[5]),
            (root / "serial/by-id/usb-Maker_Adapter_A1B2-if00-port0").string() + " -> " + usb0.Path().string());

  // A root that does not exist yields an empty list rather than an error.
  EXPECT_TRUE(ListSerialDevices(root / "missing").empty());
}

}  // namespace
}  // namespace vendolar
