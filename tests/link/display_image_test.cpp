// The touch screens' display image built from a project held in memory: the
// expected bytes are written here from the documented layout, block by
// block, never by the builder's own code.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/central_tables.h"
#include "link/display_image.h"
#include "texts/texts_fixture.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::EnglishState;

constexpr std::uint8_t kRelayModule = 111;
constexpr std::uint8_t kDimmerModule = 131;

// ---- The expected image, written from the layout ----------------------------

struct Expected {
  Bytes b;
  void Add(std::initializer_list<int> bytes) {
    for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
  }
  // A 24-byte name field of an ASCII name.
  void Name(const std::string& name = "") {
    for (std::size_t i = 0; i < 24; ++i) b.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
  }
  void Block(int type, int highest) { Add({0x55, 0xAA, type, 0, highest}); }
  // A function block whose entries 0..highest are all empty names.
  void EmptyBlock(int type, int highest) {
    Block(type, highest);
    for (int i = 0; i <= highest; ++i) Name();
  }
};

struct Fixture {
  std::unique_ptr<EnglishState> s = std::make_unique<EnglishState>();
  std::unique_ptr<CentralTableStore> store = std::make_unique<CentralTableStore>();
  std::unique_ptr<DisplayRoomLists> lists = std::make_unique<DisplayRoomLists>();

  Project& p() { return s->project; }
  DisplaySource Src() { return {s->project, s->state.codes, s->texts}; }
  DisplayImageReport Build() {
    ClearDisplayImage(*store);
    return BuildDisplayImage(Src(), *store, *lists);
  }
  Bytes Image() const {
    const CentralTable& t = store->DisplayImage;
    return Bytes(t.RawBytes.begin(), t.RawBytes.begin() + std::max<int>(t.RawCount, 0));
  }
  // Relay n (from 1): module of address (n - 1) / 8 at module index `module`.
  void Relay(int n, const std::string& name, int room, int kind, std::size_t module) {
    OutputModuleRec& m = s->project.OutputModules[module];
    if (m.Type == 0) s->Module(module, kRelayModule, static_cast<std::uint8_t>((n - 1) / 8));
    EnglishState::Channel(m, static_cast<std::size_t>((n - 1) % 8), name, static_cast<std::uint8_t>(room),
                          static_cast<std::uint8_t>(kind));
  }
};

// Rooms 1 to 3 named, room 4 not; relay 5 "Lamp" of kind 2 (light) in room 2.
void SmallProject(Fixture& f) {
  f.s->Room(1, "Kitchen");
  f.s->Room(2, "Hall");
  f.s->Room(3, "Garage");
  f.Relay(5, "Lamp", 2, 2, 0);
}

// The rest of the small project's image after its rooms block, for the
// relay block given.
void SmallProjectBlocks(Expected& e, int motors) {
  e.EmptyBlock(8, 0);
  e.Block(1, 5);
  for (int i = 0; i < 5; ++i) e.Name();
  e.Name("Lamp");
  e.EmptyBlock(2, 0);
  e.EmptyBlock(9, 0);
  e.EmptyBlock(10, 0);
  e.EmptyBlock(55, motors);
  e.Block(20, 0);
  e.Name();
  e.Add({0, 0, 0});
  e.EmptyBlock(31, 0);
  e.EmptyBlock(15, 0);
}

TEST(DisplayImage, SmallProjectByteForByte) {
  Fixture f;
  SmallProject(f);
  const DisplayImageReport r = f.Build();
  ASSERT_EQ(r.result, DisplayImageResult::Ok);

  Expected e;
  e.Add({0x55, 0xAA, 101, 0, 2});
  e.Name("Kitchen");
  e.Name("Hall");
  e.Name("Garage");
  SmallProjectBlocks(e, f.p().MaxMotors);
  e.Add({0x55, 0xAA, 201});
  for (int code : {0, 1, 2, 4, 5, 7}) {
    e.Add({code, 3});
    for (int room = 1; room <= 4; ++room) {
      if (code == 0 && room == 2)
        e.Add({0, 1, 5});  // one entry: relay 5
      else
        e.Add({0, 0, 0});
    }
  }
  e.Add({0x55, 0xAA, 0xFF});

  EXPECT_EQ(f.Image(), e.b);
  EXPECT_EQ(r.length, e.b.size());
  EXPECT_EQ(f.store->DisplayImage.RawCount, static_cast<std::int16_t>(e.b.size()));
  // Nothing past the image.
  for (std::size_t i = e.b.size(); i < f.store->DisplayImage.RawBytes.size(); ++i)
    ASSERT_EQ(f.store->DisplayImage.RawBytes[i], 0) << i;
  // Trimmed, the image keeps its end block.
  TrimDisplayImage(*f.store);
  EXPECT_EQ(f.store->DisplayImage.SendCount, static_cast<std::int16_t>(e.b.size()));
}

TEST(DisplayImage, BuildingAgainAfterAChangeLeavesNothingOfTheFirstImage) {
  Fixture f;
  SmallProject(f);
  f.Relay(7, "Fan", 3, 1, 0);  // a device in room 3
  ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
  const std::size_t first = f.Image().size();
  // The device is gone and the lamp moves to room 1.
  EnglishState::Channel(f.p().OutputModules[0], 6, "", 0, 0);
  EnglishState::Channel(f.p().OutputModules[0], 4, "Lamp", 1, 2);
  ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
  const Bytes image = f.Image();
  EXPECT_LT(image.size(), first);
  // The list block: code 0 names the lamp in room 1 only; code 4 is empty.
  const std::size_t lists = image.size() - 3 - 6 * 14;
  ASSERT_EQ(Bytes(image.begin() + lists - 3, image.begin() + lists), (Bytes{0x55, 0xAA, 201}));
  EXPECT_EQ(Bytes(image.begin() + lists, image.begin() + lists + 14),
            (Bytes{0, 3, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Bytes(image.begin() + lists + 3 * 14, image.begin() + lists + 4 * 14),
            (Bytes{4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  for (std::size_t i = image.size(); i < f.store->DisplayImage.RawBytes.size(); ++i)
    ASSERT_EQ(f.store->DisplayImage.RawBytes[i], 0) << i;
}

// Where in the image a block of the given type starts (its 55 AA type 00).
std::size_t FindBlock(const Bytes& image, int type, std::size_t from = 0) {
  for (std::size_t i = from; i + 3 < image.size(); ++i)
    if (image[i] == 0x55 && image[i + 1] == 0xAA && image[i + 2] == type && image[i + 3] == 0) return i;
  return image.size();
}

TEST(DisplayImage, SensorEntriesCarryTheirFlagByteAndTwoBytes) {
  Fixture f;
  SmallProject(f);
  Project& p = f.p();
  EnglishState::Name(p.Sensors[0].Name, "Outside");
  EnglishState::Name(p.Sensors[1].Name, "Floor");
  p.Sensors[1].Kind = 13;                // B0: kind 13 & 7 = 5
  p.Sensors[1].Data = {7, 9, 0, 2, 0};   // B1, B2, B3, B4 = 2, B5
  p.Sensors[0].Kind = 2;
  p.Sensors[0].Data = {1, 3, 0, 0, 0};   // no target: no 0x80
  // Room 3 links sensor 1 twice, room 1 once.
  p.Rooms[3].Sensors = {2, 0, 2, 0, 0};
  p.Rooms[1].Sensors = {0, 0, 0, 0, 2};
  ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
  const Bytes image = f.Image();
  const std::size_t at = FindBlock(image, 20, 5 + 3 * 24);
  ASSERT_LT(at, image.size());
  Expected e;
  e.Block(20, 1);
  e.Name("Outside");
  e.Add({2, 1, 3});
  e.Name("Floor");
  e.Add({133, 7, 9});
  EXPECT_EQ(Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at + e.b.size())), e.b);

  // List code 2: sensor 1 in rooms 1 and 3, once each.
  const std::size_t lists = FindBlock(image, 201, at);
  ASSERT_LT(lists, image.size());
  const std::size_t code2 = lists + 3 + 2 * 14 + 2;  // codes 0 and 1: four rooms of one entry each
  EXPECT_EQ(Bytes(image.begin() + code2 - 2, image.begin() + code2 + 12),
            (Bytes{2, 3, 0, 20, 1, 0, 0, 0, 0, 20, 1, 0, 0, 0}));
}

// A name's field for the names of local mood 1, in Windows-1252.
struct NameCase {
  const char* name;  // UTF-8, as the user typed it
  Bytes field;       // the 24 bytes in the image
};

Bytes Field(const std::string& cp1252) {
  Bytes b(24, 0);
  for (std::size_t i = 0; i < cp1252.size() && i < 24; ++i) b[i] = static_cast<std::uint8_t>(cp1252[i]);
  return b;
}

TEST(DisplayImage, NamesAreCutToTwentyFourCharactersOfWindows1252) {
  const std::vector<NameCase> cases = {
      {"ABCDEFGHIJKLMNOPQRSTUVWX", Field("ABCDEFGHIJKLMNOPQRSTUVWX")},        // 24: no zero byte
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", Field("ABCDEFGHIJKLMNOPQRSTUVWX")},  // 30: cut to 24
      {"Living room   ", Field("Living room")},                               // trailing blanks go
      {"  Attic", Field("  Attic")},                                          // leading ones stay
      // 24 characters, 30 UTF-8 bytes: each é is one byte in Windows-1252.
      {"Caf\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9 abcdefghijk",
       Field("Caf\xE9 \xE9t\xE9 \xE9\xE9\xE9 abcdefghijk")},
      {"\xE2\x82\xAC 5", Field("\x80 5")},  // the euro sign is 0x80
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    EnglishState::Name(f.p().LocalMoods[0].Name, "first");
    EnglishState::Name(f.p().LocalMoods[1].Name, c.name);
    f.s->Room(1, "Only");
    ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
    const Bytes image = f.Image();
    const std::size_t at = 5 + 24 + 5 + 24;  // rooms block, local-mood header, entry 0
    ASSERT_EQ(image[5 + 24 + 4], 1);         // entries 0 and 1
    EXPECT_EQ(Bytes(image.begin() + at, image.begin() + at + 24), c.field);
  }
}

// ---- Counts of the blocks ------------------------------------------------------

TEST(DisplayImage, BlockCountsFollowTheFirstFreeEntryFromEntryOne) {
  struct Case {
    const char* name;
    void (*setUp)(Project&);
    int type;
    int highest;
  };
  const std::vector<Case> cases = {
      {"local moods 1-5 used, 6 free, 7 used: entries 0 to 5",
       [](Project& p) {
         for (int i : {1, 2, 3, 4, 5, 7}) p.LocalMoods[static_cast<std::size_t>(i)].Name.Assign("m");
       },
       8, 5},
      {"entry 0 alone in use does not count: the search starts at 1",
       [](Project& p) { p.GeneralMoods[0].Name.Assign("g"); }, 10, 0},
      {"a full general-mood list: 20, one past the list",
       [](Project& p) {
         for (auto& m : p.GeneralMoods) m.Name.Assign("g");
       },
       10, 20},
      {"a full timed-local-mood list: 10, one past the list",
       [](Project& p) {
         for (auto& m : p.TimedLocalMoods) m.Name.Assign("t");
       },
       9, 10},
      {"a full flag list: its last entry",
       [](Project& p) {
         for (auto& m : p.Flags) m.Name.Assign("f");
       },
       15, 39},
      {"a full sensor list: its last entry",
       [](Project& p) {
         for (auto& m : p.Sensors) m.Name.Assign("s");
       },
       20, 35},
      {"a full audio-zone list: its last entry",
       [](Project& p) {
         for (auto& m : p.AudioZones) m.Name.Assign("a");
       },
       31, 31},
      {"a full local-mood list: MaxLocalMoods",
       [](Project& p) {
         for (auto& m : p.LocalMoods) m.Name.Assign("l");
       },
       8, 125},
      {"motor up/down has no list: always MaxMotors", [](Project&) {}, 55, 88},
      {"no relay named: 0", [](Project&) {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.s->Room(1, "Only");
    c.setUp(f.p());
    ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
    const Bytes image = f.Image();
    const std::size_t at = FindBlock(image, c.type, 5 + 24);
    ASSERT_LT(at + 4, image.size());
    EXPECT_EQ(image[at + 4], c.highest);
  }
}

// What the block counts leave out still reaches the room lists, and what the
// room-list loops leave out is still named in its block.
TEST(DisplayImage, BlockCountsAndRoomListsLookAtTheirOwnRanges) {
  Fixture f;
  Project& p = f.p();
  f.s->Room(1, "Only");
  // Local moods 1-5 and 7 used, 6 free: the block stops at 5, mood 7 is
  // still listed in room 1 (a control mood: list 1).
  for (int i : {1, 2, 3, 4, 5, 7}) EnglishState::Name(p.LocalMoods[static_cast<std::size_t>(i)].Name, "Mood");
  p.LocalMoods[7].Room = 1;
  p.LocalMoods[7].OutputKind = 8;
  // The dimmer numbered MaxDimmers, a light in room 1: named in the dimmer
  // block, in no room list.
  f.s->Module(0, kDimmerModule, static_cast<std::uint8_t>((p.MaxDimmers - 1) / 8));
  EnglishState::Channel(p.OutputModules[0], static_cast<std::size_t>((p.MaxDimmers - 1) % 8), "Last dimmer", 1, 2);
  ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
  const Bytes image = f.Image();

  const std::size_t moods = FindBlock(image, 8, 5 + 24);
  EXPECT_EQ(image[moods + 4], 5);
  const DisplayRoomLists::List& controls = f.lists->At(1, 0);
  ASSERT_EQ(controls.count, 1);
  EXPECT_EQ(controls.entries[0], (DisplayEntry{8, 7}));

  const std::size_t dimmers = FindBlock(image, 2, moods + 5);
  EXPECT_EQ(image[dimmers + 4], p.MaxDimmers);
  const std::size_t last = dimmers + 5 + 24 * static_cast<std::size_t>(p.MaxDimmers);
  EXPECT_EQ(Bytes(image.begin() + static_cast<std::ptrdiff_t>(last), image.begin() + static_cast<std::ptrdiff_t>(last + 24)),
            Field("Last dimmer"));
  EXPECT_EQ(f.lists->At(0, 0).count, 0) << "no light in room 1's list";
}

TEST(DisplayImage, FullGeneralMoodListEndsWithAnEmptyEntryPastTheList) {
  Fixture f;
  f.s->Room(1, "Only");
  for (std::size_t i = 0; i < f.p().GeneralMoods.size(); ++i)
    EnglishState::Name(f.p().GeneralMoods[i].Name, "Mood " + std::to_string(i));
  ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
  const Bytes image = f.Image();
  const std::size_t at = FindBlock(image, 10, 5 + 24);
  EXPECT_EQ(Bytes(image.begin() + at + 5 + 19 * 24, image.begin() + at + 5 + 20 * 24), Field("Mood 19"));
  EXPECT_EQ(Bytes(image.begin() + at + 5 + 20 * 24, image.begin() + at + 5 + 21 * 24), Bytes(24, 0));
}

TEST(DisplayImage, RoomCountAtItsLimits) {
  // Room 1 unnamed: the rooms block still names room 1 (empty) and the lists
  // run over rooms 1 and 2, so the count bytes stay consistent.
  {
    Fixture f;
    f.s->Room(2, "Second");
    ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
    const Bytes image = f.Image();
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 5), (Bytes{0x55, 0xAA, 101, 0, 0}));
    EXPECT_EQ(Bytes(image.begin() + 5, image.begin() + 29), Bytes(24, 0));
    const std::size_t lists = FindBlock(image, 201, 29);
    ASSERT_LT(lists, image.size());
    EXPECT_EQ(Bytes(image.begin() + lists + 3, image.begin() + lists + 11), (Bytes{0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(image.size(), lists + 3 + 6 * 8 + 3);
  }
  // Every room 1..49 named: 49 names, lists of 50 rooms.
  {
    Fixture f;
    for (int r = 1; r < 50; ++r) f.s->Room(static_cast<std::size_t>(r), "Room " + std::to_string(r));
    ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
    const Bytes image = f.Image();
    EXPECT_EQ(image[4], 48);
    EXPECT_EQ(Bytes(image.begin() + 5 + 48 * 24, image.begin() + 5 + 49 * 24), Field("Room 49"));
    const std::size_t lists = FindBlock(image, 201, 5 + 49 * 24);
    ASSERT_LT(lists, image.size());
    EXPECT_EQ(image[lists + 4], 49);
    EXPECT_EQ(image.size(), lists + 3 + 6 * (2 + 50 * 3) + 3);
  }
}

TEST(DisplayImage, RoomListsPlaceFunctionsByRoomAndKind) {
  Fixture f;
  Project& p = f.p();
  f.s->Room(1, "One");
  f.s->Room(2, "Two");
  f.Relay(1, "Socket", 1, 1, 0);      // device: list 4
  f.Relay(2, "Spot", 1, 2, 0);        // light: list 0
  f.Relay(3, "Nowhere", 0, 2, 0);     // room 0: in no list
  f.Relay(8, "Scene", 2, 7, 0);       // mood: list 5
  // The relay numbered MaxRelays is in the relay block but in no room list.
  f.s->Module(1, kRelayModule, static_cast<std::uint8_t>((p.MaxRelays - 1) / 8));
  EnglishState::Channel(p.OutputModules[1], static_cast<std::size_t>((p.MaxRelays - 1) % 8), "Last", 1, 2);
  EnglishState::Name(p.LocalMoods[1].Name, "Evening");
  p.LocalMoods[1].Room = 2;
  p.LocalMoods[1].OutputKind = 8;     // control: list 1
  EnglishState::Name(p.AudioZones[0].Name, "Music");
  p.Rooms[2].AudioZone = 1;           // list 7
  ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
  const Bytes image = f.Image();
  const std::size_t relays = FindBlock(image, 1, 5);
  EXPECT_EQ(image[relays + 4], p.MaxRelays);
  const std::size_t lists = FindBlock(image, 201, relays + 5 + 24 * (p.MaxRelays + 1));
  ASSERT_LT(lists, image.size());
  Expected e;
  e.Add({0x55, 0xAA, 201});
  e.Add({0, 2, 0, 1, 2, 0, 0, 0, 0, 0, 0});     // rooms 1, 2, 3
  e.Add({1, 2, 0, 0, 0, 0, 8, 1, 0, 0, 0});
  e.Add({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  e.Add({4, 2, 0, 1, 1, 0, 0, 0, 0, 0, 0});
  e.Add({5, 2, 0, 0, 0, 0, 1, 8, 0, 0, 0});
  e.Add({7, 2, 0, 0, 0, 0, 31, 0, 0, 0, 0});
  e.Add({0x55, 0xAA, 0xFF});
  EXPECT_EQ(Bytes(image.begin() + static_cast<std::ptrdiff_t>(lists), image.end()), e.b);
}

TEST(DisplayImage, MoreThanAHundredEntriesInOneRoomStopTheBuild) {
  Fixture f;
  f.s->Room(1, "Crowded");
  // 101 lights in room 1: relays 1..101 on 13 modules.
  for (int n = 1; n <= 101; ++n) f.Relay(n, "L" + std::to_string(n), 1, 2, static_cast<std::size_t>((n - 1) / 8));
  const DisplayImageReport r = f.Build();
  EXPECT_EQ(r.result, DisplayImageResult::RoomListFull);
  EXPECT_EQ(r.listCode, 0);
  EXPECT_EQ(r.room, 1);
  EXPECT_EQ(f.store->DisplayImage.RawCount, 0);
  TrimDisplayImage(*f.store);
  EXPECT_EQ(f.store->DisplayImage.SendCount, 0);

  // A hundred fit.
  EnglishState::Channel(f.p().OutputModules[12], 4, "", 0, 0);  // relay 101
  EXPECT_EQ(f.Build().result, DisplayImageResult::Ok);
}

TEST(DisplayImage, AnImagePastItsStoreStopsTheBuildWithoutWritingPastIt) {
  Fixture f;
  SmallProject(f);
  // Stores that end inside each part of the image: the rooms, a function
  // block, the room lists and the end block.
  ASSERT_EQ(f.Build().result, DisplayImageResult::Ok);
  const std::size_t whole = f.Image().size();
  for (std::size_t size : {std::size_t{4}, std::size_t{50}, std::size_t{300}, whole - 40, whole - 1}) {
    SCOPED_TRACE(size);
    f.store->DisplayImage = CentralTableOfSize(size);
    const DisplayImageReport r = BuildDisplayImage(f.Src(), *f.store, *f.lists);
    EXPECT_EQ(r.result, DisplayImageResult::ImageTooLong);
    EXPECT_EQ(f.store->DisplayImage.RawCount, 0);
    EXPECT_EQ(f.store->DisplayImage.RawBytes.size(), size);
  }
  f.store->DisplayImage = CentralTableOfSize(whole);
  EXPECT_EQ(BuildDisplayImage(f.Src(), *f.store, *f.lists).result, DisplayImageResult::Ok);
}

TEST(DisplayImage, AFullyUsedProjectPassesTheMemoryTableSizeAndFits) {
  Fixture f;
  Project& p = f.p();
  const std::string longName(30, 'N');
  for (int r = 1; r < 50; ++r) {
    f.s->Room(static_cast<std::size_t>(r), "Room " + std::to_string(r) + std::string(20, 'r'));
    RoomRec& room = p.Rooms[static_cast<std::size_t>(r)];
    for (int k = 0; k < 5; ++k) room.Sensors[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((r + k * 7) % 36 + 1);
    room.AudioZone = static_cast<std::uint8_t>(r % 32 + 1);
  }
  auto roomOf = [](int i) { return i % 49 + 1; };
  for (int n = 1; n <= p.MaxRelays; ++n) f.Relay(n, longName, roomOf(n), 2, static_cast<std::size_t>((n - 1) / 8));
  const std::size_t firstDimmerModule = static_cast<std::size_t>(p.MaxRelays / 8);
  for (int n = 1; n <= p.MaxDimmers; ++n) {
    const std::size_t m = firstDimmerModule + static_cast<std::size_t>((n - 1) / 8);
    if (p.OutputModules[m].Type == 0) f.s->Module(m, kDimmerModule, static_cast<std::uint8_t>((n - 1) / 8));
    EnglishState::Channel(p.OutputModules[m], static_cast<std::size_t>((n - 1) % 8), longName,
                          static_cast<std::uint8_t>(roomOf(n)), 1);
  }
  auto fill = [&](auto& list, int kind) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      EnglishState::Name(list[i].Name, longName);
      if constexpr (requires { list[i].Room; }) {
        list[i].Room = static_cast<std::uint8_t>(roomOf(static_cast<int>(i)));
        list[i].OutputKind = static_cast<std::uint8_t>(kind);
      }
    }
  };
  fill(p.LocalMoods, 7);
  fill(p.TimedLocalMoods, 7);
  fill(p.GeneralMoods, 7);
  fill(p.Sensors, 0);
  fill(p.AudioZones, 0);
  fill(p.Flags, 0);
  const DisplayImageReport r = f.Build();
  ASSERT_EQ(r.result, DisplayImageResult::Ok);
  EXPECT_GT(r.length, kTableAreaSize);
  EXPECT_LE(r.length, kDisplayImageSize);
  const Bytes image = f.Image();
  EXPECT_EQ(Bytes(image.end() - 3, image.end()), (Bytes{0x55, 0xAA, 0xFF}));
  TrimDisplayImage(*f.store);
  EXPECT_EQ(f.store->DisplayImage.SendCount, static_cast<std::int16_t>(r.length));
}

}  // namespace
}  // namespace vendolar
