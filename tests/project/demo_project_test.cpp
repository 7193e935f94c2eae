// The demo project handed to new users opens cleanly and holds what it shows.
#include <map>
#include <memory>
#include <vector>

#include "demo_project.h"
#include "link/central_tables.h"
#include "link/display_image.h"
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
  EXPECT_EQ(p().LocalMoods[2].Name.Str().substr(0, 11), "Movie night");
  EXPECT_EQ(p().Interfaces[1].Inputs[1].ShortNumber, 2);
  EXPECT_EQ(p().SystemSettings.WorkdayFlags, (std::array<std::uint8_t, 7>{1, 1, 1, 1, 1, 0, 0}));
}

// Entry 0 of a list is never used: every function the demo names stands
// from entry 1 on.
TEST_F(ProjectTest, DemoProjectUsesEveryListFromEntryOne) {
  testing::TempDir dir;
  testing::DemoProject().Save(dir / "demo.nbt");
  p().NbtPath = dir / "demo.nbt";
  LoadNbt(state.project, state.codes, state.shell, texts);
  const Project& pr = p();
  EXPECT_EQ(pr.LocalMoods[0].Name, pr.EmptyName);
  EXPECT_EQ(pr.GeneralMoods[0].Name, pr.EmptyName);
  EXPECT_EQ(pr.Flags[0].Name, pr.EmptyName);
  EXPECT_EQ(pr.Motors[0].Name, pr.EmptyName);
  EXPECT_EQ(pr.TimedFunctions[0].Name, pr.EmptyName);
  EXPECT_EQ(pr.Messages[0].Name, pr.EmptyName);
  EXPECT_EQ(pr.LocalMoods[1].Name.Str().substr(0, 6), "Dinner");
  EXPECT_EQ(pr.Motors[1].Name.Str().substr(0, 13), "Living blinds");
  EXPECT_EQ(pr.TimedFunctions[1].FunctionNumber, 5);
  // The inputs point at what is there.
  EXPECT_EQ(pr.Interfaces[1].Inputs[3].ShortNumber, 1);  // the living-room blinds
  EXPECT_EQ(pr.Interfaces[2].Inputs[0].ShortNumber, 1);  // Dinner
}

// The touch screen of the demo: read from the image's room-lists block (55 AA
// C9, then per list its code, n, and for rooms 1..n+1 the entry count - 1
// and the entries as type, number), its lights stand under Light (list 0) in
// their rooms, its blinds under Blinds (list 1), its moods under Mood (list
// 5), and nothing under Device (list 4).
TEST_F(ProjectTest, DemoTouchScreenShowsLightsUnderLightAndBlindsUnderBlinds) {
  testing::TempDir dir;
  testing::DemoProject().Save(dir / "demo.nbt");
  p().NbtPath = dir / "demo.nbt";
  LoadNbt(state.project, state.codes, state.shell, texts);
  auto store = std::make_unique<CentralTableStore>();
  auto lists = std::make_unique<DisplayRoomLists>();
  ClearDisplayImage(*store);
  const DisplayImageReport report = BuildDisplayImage({state.project, state.codes, texts}, *store, *lists);
  ASSERT_EQ(report.result, DisplayImageResult::Ok);
  const CentralTable& t = store->DisplayImage;
  const std::vector<std::uint8_t> image(t.RawBytes.begin(), t.RawBytes.begin() + t.RawCount);

  using Entry = std::pair<int, int>;  // function type, number
  std::map<int, std::map<int, std::vector<Entry>>> shown;  // list code -> room -> entries
  std::size_t at = 0;
  while (at + 2 < image.size() && !(image[at] == 0x55 && image[at + 1] == 0xAA && image[at + 2] == 201)) ++at;
  ASSERT_LT(at + 2, image.size()) << "no room-lists block";
  at += 3;
  for (int list = 0; list < 6; ++list) {
    ASSERT_LT(at + 1, image.size());
    const int code = image[at++];
    const int n = image[at++];
    EXPECT_EQ(n, 7) << "seven named rooms";
    for (int room = 1; room <= n + 1; ++room) {
      ASSERT_LT(at, image.size());
      const int count = image[at++] + 1;
      for (int e = 0; e < count; ++e, at += 2) {
        ASSERT_LT(at + 1, image.size());
        if (image[at] != 0 || image[at + 1] != 0) shown[code][room].push_back({image[at], image[at + 1]});
      }
    }
  }
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + static_cast<std::ptrdiff_t>(at), image.end()),
            (std::vector<std::uint8_t>{0x55, 0xAA, 255}));

  constexpr int kRelay = 1, kDimmer = 2, kLocalMood = 8, kGeneralMood = 10, kMotorUpDown = 55;
  const std::map<int, std::vector<Entry>> lights = {
      {1, {{kDimmer, 3}, {kRelay, 1}, {kRelay, 2}}},  // Kitchen
      {2, {{kDimmer, 1}, {kRelay, 3}}},               // Living
      {3, {{kDimmer, 2}, {kRelay, 4}}},               // Bedroom
      {4, {{kRelay, 5}}},                             // Garden
      {5, {{kRelay, 6}}},                             // Hall
      {6, {{kRelay, 7}}},                             // Bathroom
      {7, {{kDimmer, 4}, {kRelay, 8}}},               // Office
  };
  EXPECT_EQ(shown[0], lights);
  const std::map<int, std::vector<Entry>> blinds = {{2, {{kMotorUpDown, 1}}}, {3, {{kMotorUpDown, 2}}}};
  EXPECT_EQ(shown[1], blinds);
  EXPECT_TRUE(shown[4].empty()) << "nothing is a plain device";
  const std::map<int, std::vector<Entry>> moods = {
      {1, {{kLocalMood, 1}}}, {2, {{kLocalMood, 2}}}, {5, {{kGeneralMood, 1}, {kGeneralMood, 2}}}};
  EXPECT_EQ(shown[5], moods);
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace vendolar
