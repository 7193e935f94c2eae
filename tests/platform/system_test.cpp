/*
 * Checks two platform helpers against the running system. RealSysInfo must report Linux and a
 * version text that is a prefix of the kernel release with exactly one dot. ChangeDirectory must
 * enter an existing directory, refuse a missing or empty path without moving, and finally return
 * to the start directory.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <cstdlib>
#include <filesystem>

#include "platform/system.h"
#include "support/temp_dir.h"

namespace vendolar {
namespace {

TEST(RealSysInfo, LinuxWithKernelVersion) {
  RealSysInfo info;
  EXPECT_EQ(info.PlatformId(), kPlatformLinux);
  // The shown version is the kernel release's major.minor, taken as text so
  // that 5.10 does not become 5.1.
  utsname u{};
  ASSERT_EQ(::uname(&u), 0);
  const std::string release = u.release;
  const std::string text = info.OsVersionText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(release.compare(0, text.size(), text), 0) << release;
  EXPECT_EQ(std::count(text.begin(), text.end(), '.'), 1) << text;
}

TEST(Directory, ChangesOnlyToAnExistingDirectory) {
  const std::filesystem::path start = CurrentDirectory();
  const testing::TempDir temp;
  // canonical resolves any symlinks in the temporary path, so it can equal what CurrentDirectory
  // reports after the change.
  const std::filesystem::path dir = std::filesystem::canonical(temp.Path());

  EXPECT_TRUE(ChangeDirectory(dir));
  EXPECT_EQ(CurrentDirectory(), dir);
  EXPECT_FALSE(ChangeDirectory(dir / "missing"));
  EXPECT_FALSE(ChangeDirectory(""));
  EXPECT_EQ(CurrentDirectory(), dir);

  EXPECT_TRUE(ChangeDirectory(start));
}

}  // namespace
}  // namespace vendolar
