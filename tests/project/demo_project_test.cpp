// The demo project handed to new users opens cleanly and holds what it shows.
#include "demo_project.h"
#include "project/loader.h"
#include "project/module_groups.h"
#include "project_fixture.h"

namespace vendolar {
namespace {

using testing::ProjectTest;

TEST_F(ProjectTest, DemoProjectLoadsWithoutAMessage) {
  testing::TempDir dir;
  testing::DemoProject().Save(dir / "demo.nbt");
  p().NbtPath = dir / "demo.nbt";
  LoadNbt(state.project, state.codes, state.shell, texts);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(p().NbtPath, dir / "demo.nbt");
  EXPECT_EQ(p().SystemType, 1);
  EXPECT_TRUE(HasTouchscreenInterface(p()));
  EXPECT_EQ(FindRelayModule(p(), 8), 0);
  EXPECT_EQ(FindDimmerModule(p(), 4), 1);
  EXPECT_EQ(FindMotorModule(p(), 2), 2);
  EXPECT_EQ(p().Rooms[7].Name.Str().substr(0, 6), "Office");
  EXPECT_EQ(p().LocalMoods[1].Name.Str().substr(0, 11), "Movie night");
  EXPECT_EQ(p().Interfaces[1].Inputs[1].ShortNumber, 1);
  EXPECT_EQ(p().SystemSettings.WorkdayFlags, (std::array<std::uint8_t, 7>{1, 1, 1, 1, 1, 0, 0}));
}

}  // namespace
}  // namespace vendolar
