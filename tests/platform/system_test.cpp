#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system.h"

namespace vendolar {
namespace {

TEST(RealSysInfo, LinuxWithKernelVersion) {
  RealSysInfo info;
  EXPECT_EQ(info.PlatformId(), kPlatformLinux);
  EXPECT_GT(info.OsVersion(), 2.0f);
}

TEST(Directory, ChangesOnlyToAnExistingDirectory) {
  const std::filesystem::path start = CurrentDirectory();
  char tmpl[] = "/tmp/vendolar-dir-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = std::filesystem::canonical(tmpl);

  EXPECT_TRUE(ChangeDirectory(dir));
  EXPECT_EQ(CurrentDirectory(), dir);
  EXPECT_FALSE(ChangeDirectory(dir / "missing"));
  EXPECT_FALSE(ChangeDirectory(""));
  EXPECT_EQ(CurrentDirectory(), dir);

  EXPECT_TRUE(ChangeDirectory(start));
  std::filesystem::remove(dir);
}

}  // namespace
}  // namespace vendolar
