// The central memory tables built from a project held in memory: golden
// bytes computed by hand from the documented layouts, the function-reference
// conversion, the two list pools and the build of every table.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/central_builders.h"
#include "link/central_tables.h"
#include "link/table_writer.h"
#include "link/variation_pools.h"
#include "platform/texts.h"
#include "project/new_project.h"
#include "project/project.h"
#include "support/fake_ui.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The documented capacity limits of system types 0, 1 and 3, set straight on
// a project whose records are all cleared (names blank, bytes 0).
std::unique_ptr<Project> ClearedProject(int systemType) {
  auto p = std::make_unique<Project>();
  p->EmptyName.Assign("");
  struct L {
    int interfaces, relays, dimmers, sensors, audio, modules, timed, flags, ite, conditions, motors, moods;
  };
  // Any system type other than 0 and 1 takes the last row, so type 2 would share type 3's limits
  // here; only the clock-line count below tells 3 apart from 2.
  const L l = systemType == 0   ? L{99, 240, 120, 36, 32, 65, 70, 40, 40, 30, 88, 125}
              : systemType == 1 ? L{40, 120, 40, 24, 16, 25, 40, 30, 30, 25, 56, 100}
                                : L{25, 96, 16, 18, 10, 20, 30, 20, 20, 20, 32, 100};
  p->SystemType = static_cast<std::uint8_t>(systemType);
  p->MaxInterfaces = static_cast<std::int16_t>(l.interfaces);
  p->MaxRelays = static_cast<std::int16_t>(l.relays);
  p->MaxDimmers = static_cast<std::int16_t>(l.dimmers);
  p->MaxSensors = static_cast<std::int16_t>(l.sensors);
  p->MaxAudioZones = static_cast<std::int16_t>(l.audio);
  p->MaxOutputModules = static_cast<std::int16_t>(l.modules);
  p->MaxTimedFunctions = static_cast<std::int16_t>(l.timed);
  p->MaxFlags = static_cast<std::int16_t>(l.flags);
  p->MaxIfThenElse = static_cast<std::int16_t>(l.ite);
  p->MaxConditions = static_cast<std::int16_t>(l.conditions);
  p->MaxMotors = static_cast<std::int16_t>(l.motors);
  p->MaxLocalMoods = static_cast<std::int16_t>(l.moods);
  // Only the clock lines depend on type 3 alone: 50 lines there, 100 for every other type.
  p->MaxClockLines = systemType == 3 ? 50 : 100;
  return p;
}

std::unique_ptr<CentralTableStore> Store() {
  auto store = std::make_unique<CentralTableStore>();
  // The tests index tables 0 through 21 in this store, so the allocation must cover table 21, the
  // lux texts.
  AllocCentralTables(*store, 21);
  return store;
}

const CentralTable& T(const CentralTableStore& s, int t) { return s.CentralTables[static_cast<std::size_t>(t)]; }

// Bytes at..at+n-1 of a table's raw image.
Bytes Raw(const CentralTable& t, std::size_t at, std::size_t n) {
  // The caller keeps at+n within RawBytes; the range is copied so that whole spans compare with
  // one EXPECT_EQ.
  return Bytes(t.RawBytes.begin() + static_cast<std::ptrdiff_t>(at), t.RawBytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Every raw byte not named in `expected` is zero; the named ones hold their
// values.
void ExpectOnly(const CentralTable& t, const std::vector<std::pair<std::size_t, std::uint8_t>>& expected) {
  // Later pairs overwrite earlier ones at the same position. Because ASSERT_EQ returns from this
  // helper, a broken table reports only its first differing byte rather than thousands.
  Bytes want(kTableAreaSize, 0);
  for (auto [at, v] : expected) want[at] = v;
  for (std::size_t i = 0; i < kTableAreaSize; ++i)
    ASSERT_EQ(t.RawBytes[i], want[i]) << "byte " << i;
}

// Only the short-press type and number of the key are set; the key's other fields keep whatever
// the project holds.
void SetKey(Project& p, int iface, int key, std::uint8_t type, std::uint8_t number) {
  p.Interfaces[static_cast<std::size_t>(iface)].Inputs[static_cast<std::size_t>(key)].ShortType = type;
  p.Interfaces[static_cast<std::size_t>(iface)].Inputs[static_cast<std::size_t>(key)].ShortNumber = number;
}

// ---- The writer ---------------------------------------------------------------

TEST(TableWriter, NeverWritesPastTheStoreAndHoldsEveryEntryToItsSize) {
  CentralTable t;
  {
    // The writer's length is 7. Entry one is a byte plus a big-endian U16 (1, 2, 3). Entry two is
    // "ab" padded with '.' to 3 bytes, which is one byte short of its 4, so byte 6 stays 0.
    TableWriter out(t, 7);
    out.BeginEntry(3);
    out.Byte(1);
    out.U16(0x0203);
    out.EndEntry();
    out.BeginEntry(4);
    out.Text("ab", 3, '.');
    out.EndEntry();  // one byte short: the next entry still starts at 7
    EXPECT_FALSE(out.Whole());
    // This I16 lands at 7 and 8 as 0xFF 0xFE, past the declared length but inside the store, and
    // it leaves RawCount at 7.
    out.I16(-2);
  }
  EXPECT_EQ(t.RawCount, 7);
  EXPECT_EQ(Raw(t, 0, 9), (Bytes{1, 2, 3, 'a', 'b', '.', 0, 0xFF, 0xFE}));

  CentralTable edge;
  TableWriter near(edge, kTableAreaSize);
  near.Zeros(kTableAreaSize - 1);
  // A value that does not fit whole is not split. The Byte(9) after it also leaves the last byte
  // at 0, so writing does not resume after a refusal.
  near.U16(0x0909);  // one byte left: refused whole
  near.Byte(9);
  EXPECT_FALSE(near.Whole());
  EXPECT_EQ(edge.RawBytes[kTableAreaSize - 1], 0);

  CentralTable tooLong;
  // A length beyond the table area fails at construction and sets no RawCount.
  EXPECT_FALSE(TableWriter(tooLong, kTableAreaSize + 1).Whole());
  EXPECT_EQ(tooLong.RawCount, 0);

  CentralTableStore empty;
  // A store with no tables allocated yields no table pointer rather than indexing past its list.
  EXPECT_EQ(StoreTable(empty, 0), nullptr);
}

// ---- Function references --------------------------------------------------------

TEST(ConvertFunctionRef, ResolvesEveryKindOfReferenceToTheFunctionThatActs) {
  auto p = ClearedProject(0);
  // Sensor 3 (entry 2): temperature, relays 4 and 9. Sensor 5 (entry 4):
  // another kind driving dimmer 6. Sensor 6: temperature without relays.
  p->Sensors[2].Kind = 0x09;  // kind 1 in the low three bits
  // Data bytes 2 and 3 are the two relays of a temperature sensor. The cases below look up sensor
  // 3 at entry 2, so sensor numbers count from 1.
  p->Sensors[2].Data = {0, 0, 4, 9, 0};
  p->Sensors[4].Kind = 2;
  // For a sensor of another kind, bytes 2 and 3 are the type and number of the function it drives:
  // here dimmer-type 2, number 6.
  p->Sensors[4].Data = {0, 0, 2, 6, 0};
  p->Sensors[5].Kind = 1;
  // Option2 of an interface names the sensor its display function reads. For type 30 the context
  // passed in is that interface's index, so context 5 reads sensor 3 and context 6 reads sensor 5.
  p->Interfaces[5].Option2 = 3;
  p->Interfaces[6].Option2 = 5;
  p->Interfaces[7].Option2 = 0;
  p->Interfaces[8].Option2 = 200;  // a linked sensor past the list
  // Motors are indexed by their number directly (motor 3 is Motors[3]), unlike sensors. Type 6
  // resolves to RelayNumber and type 55 to MotorNumber.
  p->Motors[3].RelayNumber = 12;
  p->Motors[3].MotorNumber = 13;
  // RelayNumber 255 marks a motor without relays, whose references stay as type 6 or 55 unchanged.
  p->Motors[4].RelayNumber = 255;
  p->Motors[4].MotorNumber = 2;
  // Timed function 1 -> fan 2 -> relay 7; motion detector 2 -> timed 1.
  p->TimedFunctions[1].FunctionType = 7;
  // Timed functions are also indexed by number: timed 1 points to fan 2, which FanFunctions[2]
  // turns into relay 7.
  p->TimedFunctions[1].FunctionNumber = 2;
  p->TimedFunctions[2].FunctionType = 5;
  p->TimedFunctions[2].FunctionNumber = 1;
  p->FanFunctions[2].FunctionType = 1;
  p->FanFunctions[2].FunctionNumber = 7;
  // An if-then-else reference resolves through its Then pair, here dimmer-type 2, number 8.
  p->IfThenElseFunctions[3].IfType = 1;
  p->IfThenElseFunctions[3].ThenType = 2;
  p->IfThenElseFunctions[3].ThenNumber = 8;
  // Transparent 1 <-> 2, a loop; transparent 4 -> sensor function 23 of sensor 3.
  p->TransparentFunctions[1].Param1 = 11;
  p->TransparentFunctions[1].Param2 = 2;
  p->TransparentFunctions[2].Param1 = 11;
  p->TransparentFunctions[2].Param2 = 1;
  // Transparent 4 gives type 23, which resolution then maps to 26, so the end result is sensor
  // function 26 of sensor 3.
  p->TransparentFunctions[4].Param1 = 23;
  p->TransparentFunctions[4].Param2 = 3;
  // A chain of six: timed 10 -> 11 -> ... -> 15 -> relay 1.
  for (int f = 10; f < 15; ++f) {
    p->TimedFunctions[static_cast<std::size_t>(f)].FunctionType = 5;
    p->TimedFunctions[static_cast<std::size_t>(f)].FunctionNumber = static_cast<std::uint8_t>(f + 1);
  }
  p->TimedFunctions[15].FunctionType = 1;
  p->TimedFunctions[15].FunctionNumber = 1;

  struct Case {
    const char* what;
    int type, number, context;
    int wantType, wantNumber;
  };
  // Each case gives type, number, context and the expected pair. A dropped reference sets the type
  // to 0 but leaves the number as it was, which is why several expectations keep the input number.
  const Case cases[] = {
      {"relay kept", 1, 5, 1, 1, 5},
      {"general mood kept without context", 10, 2, 0, 10, 2},
      {"23 becomes 26", 23, 3, 1, 26, 3},
      {"34 becomes 36", 34, 2, 0, 36, 2},
      {"32 dropped", 32, 1, 1, 0, 1},
      {"33 dropped", 33, 1, 1, 0, 1},
      {"temperature sensor, first relay", 21, 3, 1, 1, 4},
      {"temperature sensor, second relay", 22, 3, 1, 1, 9},
      {"temperature sensor without relay", 21, 6, 1, 0, 6},
      {"other sensor kind drives its function", 22, 5, 1, 2, 6},
      {"sensor 0", 21, 0, 1, 0, 0},
      {"sensor past the list", 21, 40, 1, 0, 40},
      {"sensor function without context", 21, 3, 0, 0, 3},
      {"display function, second relay of the linked sensor", 30, 2, 5, 1, 9},
      {"display function, number 3", 30, 3, 5, 0, 3},
      {"display function, no linked sensor", 30, 1, 7, 0, 1},
      {"display function, linked sensor past the list", 30, 1, 8, 0, 1},
      {"display function, other sensor kind", 30, 1, 6, 2, 6},
      {"display function without context", 30, 1, 0, 0, 1},
      {"relay-driven motor", 6, 3, 1, 1, 12},
      {"relay-driven motor up/down", 55, 3, 1, 1, 13},
      {"module motor kept", 6, 4, 1, 6, 4},
      {"module motor up/down kept", 55, 4, 0, 55, 4},
      {"motor past the list", 6, 200, 1, 0, 200},
      {"timed function through a fan to a relay", 5, 1, 0, 1, 7},
      {"motion detector through two timed functions", 12, 2, 1, 1, 7},
      {"if-then-else takes its second reference", 4, 3, 0, 2, 8},
      {"timed function past the list", 5, 100, 0, 0, 100},
      {"transparent function to a sensor alias", 11, 4, 1, 26, 3},
      {"loop of transparent functions stops after five steps", 11, 1, 1, 11, 2},
      {"chain of six indirections stops after five steps", 5, 10, 0, 5, 15},
      {"other type kept with context", 16, 1, 1, 16, 1},
      {"other type dropped without context", 16, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    std::uint8_t type = static_cast<std::uint8_t>(c.type);
    std::uint8_t number = static_cast<std::uint8_t>(c.number);
    // The pair is rewritten in place; context 0 means the caller has no interface or key to go
    // with the reference.
    ResolveFunctionRef(*p, type, number, c.context);
    EXPECT_EQ(type, c.wantType) << c.what;
    EXPECT_EQ(number, c.wantNumber) << c.what;
  }
}

// ---- Switch table (13) ---------------------------------------------------------

TEST(SwitchTable, WorkedExampleOfAKeyOnARelay) {
  auto p = ClearedProject(3);
  // The flag bits 0xC0 do not reach the head: relay 5 gets slot 199 written big-endian at 1636 + 2
  // * 4, giving 0x00 0xC7.
  SetKey(*p, 2, 3, 0xC1, 5);  // flag bits set over type 1
  auto store = Store();
  VariationPools pools;
  ASSERT_TRUE(BuildSwitchTable(*p, *store, 13, pools));
  EXPECT_EQ(T(*store, 13).RawCount, 1828);
  // Slot 199 holds the interface (byte 199 = 2) and the key (byte 209 + 199 = 408 holds 3).
  ExpectOnly(T(*store, 13), {{199, 2}, {408, 3}, {1644, 0x00}, {1645, 0xC7}});
  // Slots are handed out from 199 downward, so after one key the next free slot is 198.
  EXPECT_EQ(pools.SWFreeSlot, 198);
  EXPECT_EQ(pools.SWLeftOut, 0);
}

TEST(SwitchTable, LengthFollowsTheSystemTypeAndAnEmptyProjectIsAllZero) {
  for (auto [type, length] : {std::pair{0, 5458}, {1, 2652}, {3, 1828}}) {
    auto p = ClearedProject(type);
    auto store = Store();
    VariationPools pools;
    ASSERT_TRUE(BuildSwitchTable(*p, *store, 13, pools));
    EXPECT_EQ(T(*store, 13).RawCount, length) << "system type " << type;
    // The pool has one entry per key of interfaces 0 through MaxInterfaces, plus two: for type 3
    // that is 26 * 8 + 2 = 210.
    EXPECT_EQ(pools.SWVariations.size(), static_cast<std::size_t>((p->MaxInterfaces + 1) * 8 + 2));
    TrimTable(store->CentralTables[13]);
    // With no keys every byte is zero, and trimming trailing zeros leaves nothing to send.
    EXPECT_EQ(T(*store, 13).SendCount, 0);
  }
}

TEST(SwitchTable, KeysAreListedUnderTheFunctionsTheyFinallyDrive) {
  auto p = ClearedProject(3);  // W = 209; relay section at 1636, sensor function 26 at 1232
  p->TimedFunctions[1].FunctionType = 7;
  p->TimedFunctions[1].FunctionNumber = 2;
  p->FanFunctions[2].FunctionType = 1;
  p->FanFunctions[2].FunctionNumber = 7;
  p->TransparentFunctions[1] = {{}, 11, 2};
  p->TransparentFunctions[2] = {{}, 11, 1};
  SetKey(*p, 1, 0, 1, 5);   // relay 5, slot 199
  SetKey(*p, 1, 1, 5, 1);   // timed -> fan -> relay 7, slot 198
  // Transparent 1 and 2 point at each other, so resolution never reaches a function the key could
  // be listed under, and no slot is used.
  SetKey(*p, 1, 2, 11, 1);  // a loop: skipped
  SetKey(*p, 1, 3, 1, 0);   // relay 0: skipped
  SetKey(*p, 1, 4, 8, 0);   // local mood 0, entry 0: slot 197
  SetKey(*p, 3, 7, 23, 3);  // sensor function 26 of sensor 3, entry 2: slot 196
  // A function already listed gets its new slot in front: relay 5's head becomes 195, and slot 195
  // links to the earlier slot 199.
  SetKey(*p, 4, 0, 1, 5);   // relay 5 again: slot 195, in front
  SetKey(*p, 4, 1, 1, 200); // relay 200: past the section, kept in the pool: slot 194
  auto store = Store();
  VariationPools pools;
  ASSERT_TRUE(BuildSwitchTable(*p, *store, 13, pools));
  // W is the width of each of the first four columns. The sensor-function section starts after the
  // four columns and sections of 200, 20, 40, 32 and 36 bytes; each head is a big-endian slot
  // pair, hence the +1 for its low byte.
  const std::size_t W = 209, relays = 1636, sensors26 = 4 * W + 200 + 20 + 40 + 32 + 36;
  ExpectOnly(T(*store, 13), {
                                // interface column
                                {199, 1}, {198, 1}, {197, 1}, {196, 3}, {195, 4}, {194, 4},
                                // key column
                                {W + 198, 1}, {W + 197, 4}, {W + 196, 7}, {W + 194, 1},
                                // links: slot 195 -> 199
                                {2 * W + 2 * 195 + 1, 199},
                                // heads
                                {4 * W + 1, 197},               // local mood 0
                                {sensors26 + 2 * 2 + 1, 196},   // sensor function 26, entry 2
                                {relays + 2 * 4 + 1, 195},      // relay 5
                                {relays + 2 * 6 + 1, 198},      // relay 7
                            });
  // A relay past the relay section gets a slot and a head inside the pool only, so no head byte
  // appears in the table image.
  EXPECT_EQ(pools.SWVariations[199].Heads[22], 194);  // relay 200's head stays in the pool
}

TEST(SwitchTable, APoolThatRunsOutLeavesOutTheLastKeyAndSaysHowMany) {
  auto p = ClearedProject(3);
  for (int i = 1; i <= 25; ++i)
    for (int k = 0; k < 8; ++k) SetKey(*p, i, k, 1, 1);  // 200 keys, 199 slots
  auto store = Store();
  VariationPools pools;
  ASSERT_TRUE(BuildSwitchTable(*p, *store, 13, pools));
  EXPECT_EQ(pools.SWLeftOut, 1);
  EXPECT_EQ(pools.SWFreeSlot, 0);
  const CentralTable& t = T(*store, 13);
  // The last accepted key, interface 25 key 6, got slot 1 and, being newest, heads relay 1's list.
  EXPECT_EQ(Raw(t, 1636, 2), (Bytes{0, 1}));   // relay 1 starts at slot 1 ...
  EXPECT_EQ(t.RawBytes[1], 25);                 // ... interface 25
  EXPECT_EQ(t.RawBytes[209 + 1], 6);            // key 6: key 7 was refused
  // Slot 199 went to the first key, so its link is 0 and the list ends there.
  EXPECT_EQ(Raw(t, 2 * 209 + 2 * 199, 2), (Bytes{0, 0}));  // the first key ends the list

  // The full build carries the pool's left-out count into the report, and CentralBuildWarnings
  // turns each nonzero count into one text.
  const CentralBuildReport report = BuildCentralTables(*p, *store, pools, ".");
  EXPECT_EQ(report.switchKeysLeftOut, 1);
  EXPECT_EQ(report.moodMembersLeftOut, 0);
  EXPECT_EQ(CentralBuildWarnings(report), (std::vector<std::string>{"To many variations in SW: 1 left out"}));
}

// ---- Local mood tables (7 and 14) ---------------------------------------------------

TEST(LocalMoodTable, WorkedExampleOfTwoMoodsOnOneRelay) {
  auto p = ClearedProject(3);
  // Each member is type, number, level. Relay 5 here is a member of mood 3 at level 255 and of
  // mood 7 at level 0.
  p->LocalMoods[3].Members[0] = {1, 5, 255};
  p->LocalMoods[7].Members[4] = {1, 5, 0};
  auto store = Store();
  VariationPools pools;
  ASSERT_TRUE(BuildLocalMoodTable(*p, *store, 14, pools));
  EXPECT_EQ(T(*store, 14).RawCount, 3919);
  // Mood slots count down from 999. A head is the slot as a big-endian pair, so 0x03 0xE7 is 999
  // (mood 3) and 0x03 0xE6 is 998 (mood 7).
  ExpectOnly(T(*store, 14), {{999, 3}, {998, 7}, {2997, 3}, {2998, 0xE7}, {3735, 3}, {3736, 0xE6}});
}

TEST(LocalMoodTable, LengthFollowsTheSystemType) {
  for (auto [type, length] : {std::pair{0, 5145}, {1, 4251}, {3, 3919}}) {
    auto p = ClearedProject(type);
    auto store = Store();
    VariationPools pools;
    ASSERT_TRUE(BuildLocalMoodTable(*p, *store, 14, pools));
    ASSERT_TRUE(BuildLocalMoodList(*p, *store, 7));
    EXPECT_EQ(T(*store, 14).RawCount, length) << "system type " << type;
    EXPECT_EQ(T(*store, 7).RawCount, 31 * p->MaxLocalMoods);
    TrimTables(*store, 0, 21);
    EXPECT_EQ(store->TotalSendBytes, 0);
  }
}

TEST(LocalMoodTable, MembersAreListedUnderTheirTargetsAndOnlyThere) {
  auto p = ClearedProject(3);
  // Timed function 4 points at dimmer 2, so the timed member 5/4 is listed under dimmer 2.
  p->TimedFunctions[4] = {2, 2, 0, 10, {}};  // timed function 4 -> dimmer 2
  // Of the seven members only the timed one and local mood 0 get slots. Sensor function 1, display
  // function 1, general mood 1, type 20 and relay 0 leave nothing in table 14.
  p->LocalMoods[0].Members = {{{5, 4, 0}, {21, 1, 0}, {30, 1, 0}, {10, 1, 0}, {20, 1, 0}, {8, 0, 0}, {1, 0, 0}}};
  auto store = Store();
  VariationPools pools;
  ASSERT_TRUE(BuildLocalMoodTable(*p, *store, 14, pools));
  // Mood 0 under dimmer 2 (slot 999) and under local mood 0 (slot 998).
  const std::size_t heads = 3003, dimmers = heads + 200 + 20;
  ExpectOnly(T(*store, 14), {{dimmers + 2 * 1, 3}, {dimmers + 2 * 1 + 1, 0xE7},
                             {heads, 3}, {heads + 1, 0xE6}});
  // Two members took slots 999 and 998, so 997 is next.
  EXPECT_EQ(pools.LMFreeSlot, 997);
}

TEST(LocalMoodTable, MoreThan999MembersAreLeftOutOfTable14ButStayInTable7) {
  auto p = ClearedProject(0);
  for (auto& mood : p->LocalMoods) {
    // Every member of all 125 moods is relay 1 at 255: 125 * 10 = 1250 members for 999 slots.
    mood.Extra = 0x11;
    for (auto& member : mood.Members) member = {1, 1, 255};
  }
  auto store = Store();
  VariationPools pools;
  const CentralBuildReport report = BuildCentralTables(*p, *store, pools, ".");
  EXPECT_EQ(report.moodMembersLeftOut, 1250 - 999);
  EXPECT_EQ(CentralBuildWarnings(report), (std::vector<std::string>{"To many variations in LM: 251 left out"}));
  const CentralTable& list = T(*store, 7);
  // Each mood in table 7 takes 31 bytes, its Extra byte then ten member triplets, so mood 124
  // starts at 31 * 124 = 3844.
  EXPECT_EQ(Raw(list, 31 * 124, 4), (Bytes{0x11, 1, 1, 255}));  // the last mood's first member
  const CentralTable& t14 = T(*store, 14);
  // Members take slots 999, 998 and so on in order. The 999th member, index 998, gets slot 1000 -
  // 999 = 1 and belongs to mood 998 / 10 = 99, member 998 % 10 = 8.
  EXPECT_EQ(t14.RawBytes[1], 99);        // slot 1: mood 99, member 8 (the 999th)
  EXPECT_EQ(t14.RawBytes[1000], 0);      // record 1000 is never a node
}

TEST(LocalMoodList, CopiesOptionAndMembersAsStored) {
  auto p = ClearedProject(3);
  p->LocalMoods[0].Extra = 7;
  // Member 9 sits at 1 + 3 * 9 = 28, after the Extra byte; table 7 copies the values without
  // resolving them.
  p->LocalMoods[0].Members[9] = {21, 3, 105};
  p->LocalMoods[99].Members[0] = {10, 2, 1};
  auto store = Store();
  ASSERT_TRUE(BuildLocalMoodList(*p, *store, 7));
  // Type 3 allows 100 local moods, so 31 * 100 = 3100 bytes.
  EXPECT_EQ(T(*store, 7).RawCount, 3100);
  ExpectOnly(T(*store, 7), {{0, 7}, {28, 21}, {29, 3}, {30, 105}, {31 * 99 + 1, 10}, {31 * 99 + 2, 2}, {31 * 99 + 3, 1}});
}

// ---- Settings, interfaces, lux texts ----------------------------------------------------

TEST(SettingsTable, ANewProjectSendsTheDefaults) {
  auto p = ClearedProject(0);
  testing::FakeUi ui;
  const MapStringTable table = testing::IdNamingTable();
  const Texts texts(table, p->SystemSettings.LanguageOffset, ui);
  // NewProject fills the defaults that the expected 37 bytes below are compared against.
  NewProject(*p, ProjectSettings{"Vendolar", 0, 9600}, texts);
  auto store = Store();
  ASSERT_TRUE(BuildSettingsTable(*p, *store, 15));
  Bytes want = {1, 1, 1, 1, 1, 0, 0, 0, 0, 3, 5, 0x5A, 5, 5};
  // Bytes 14 to 27 are the two seven-byte setting arrays, which are zero in a new project.
  want.resize(want.size() + 14, 0);
  for (std::uint8_t b : {0x00, 0x19, 0x00, 0x00, 0x28, 0x01, 0x00, 0x00, 0xFF}) want.push_back(b);
  EXPECT_EQ(T(*store, 15).RawCount, 37);
  EXPECT_EQ(Raw(T(*store, 15), 0, 37), want);
  // The byte after the table's length is left at zero.
  EXPECT_EQ(T(*store, 15).RawBytes[37], 0);

  p->SystemSettings.SettingArray1 = {1, 2, 3, 4, 5, 6, 7};
  p->SystemSettings.SettingArray2 = {8, 9, 10, 11, 12, 13, 14};
  p->SettingsBytes = {21, 22, 23, 24};
  ASSERT_TRUE(BuildSettingsTable(*p, *store, 15));
  // The arrays land at 14 through 27; bytes 28 and 29 keep their defaults 0 and 0x19 (25);
  // SettingsBytes 21, 22 and 24 follow, and its third value, 23, is not sent.
  EXPECT_EQ(Raw(T(*store, 15), 14, 19), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 25, 21, 22, 24}));
}

TEST(InterfaceTable, ThirtyFourBytesAnInterfaceAreSentOfThirtyFiveWritten) {
  auto p = ClearedProject(0);
  // System type 0 has 100 interfaces, 0 through 99.
  for (std::size_t i = 0; i <= 99; ++i) {
    p->Interfaces[i].Type = 9;
    p->Interfaces[i].Option1 = 1;
    p->Interfaces[i].Option2 = static_cast<std::uint8_t>(i);
    for (auto& key : p->Interfaces[i].Inputs) key = {0xC1, 2, 3, 4, {}, {}, {}};
  }
  auto store = Store();
  ASSERT_TRUE(BuildInterfaceTable(*p, *store, 0));
  CentralTable& t = store->CentralTables[0];
  // RawCount counts 34 bytes per interface, 34 * 100 = 3400, although each interface is written as
  // 35: type, Option1, Option2 and eight 4-byte keys.
  EXPECT_EQ(t.RawCount, 3400);
  EXPECT_EQ(Raw(t, 35 * 2, 7), (Bytes{9, 1, 2, 0xC1, 2, 3, 4}));
  // Key 7 of interface 2 starts at 70 + 3 + 4 * 7 = 101.
  EXPECT_EQ(t.RawBytes[35 * 2 + 3 + 4 * 7], 0xC1);  // key 7 of interface 2
  // Interface 99's last key lies at 3496 to 3499, past RawCount, so it is in the image but outside
  // the counted length.
  EXPECT_EQ(Raw(t, 35 * 99 + 31, 4), (Bytes{0xC1, 2, 3, 4}));  // written ...
  TrimTable(t);
  EXPECT_EQ(t.SendCount, 3400);  // ... but interface 97 ends after its fifth byte
  EXPECT_EQ(35 * 97 + 5, 3400);

  auto small = ClearedProject(3);
  ASSERT_TRUE(BuildInterfaceTable(*small, *store, 0));
  // With 35-byte steps inside a 34-byte count, type 3's 26 interfaces give 884 bytes.
  EXPECT_EQ(store->CentralTables[0].RawCount, 34 * 26);
}

TEST(LuxTexts, SixCharactersForEveryLightValueWithTheRegionalSeparator) {
  struct Case {
    int value;
    const char* point;
    const char* comma;
  };
  const Case cases[] = {
      {0, "0.00Lx", "0,00Lx"},   {12, "1.00Lx", "1,00Lx"},   {13, "1.1 Lx", "1,1 Lx"},
      {40, "9.0 Lx", "9,0 Lx"},  {42, "10.2Lx", "10,2Lx"},   {53, "20.1Lx", "20,1Lx"},
      {54, "  21Lx", "  21Lx"},  {80, "  99Lx", "  99Lx"},   {81, " 105Lx", " 105Lx"},
      {121, "1058Lx", "1058Lx"}, {160, "9999Lx", "9999Lx"}, {161, "10592L", "10592L"},
      {200, "99999L", "99999L"},
  };
  auto store = Store();
  for (const char* sep : {".", ","}) {
    ASSERT_TRUE(BuildLuxTextTable(*store, 21, sep));
    const CentralTable& t = T(*store, 21);
    // Light values 0 through 200 at six bytes each make 1206 bytes.
    EXPECT_EQ(t.RawCount, 1206);
    for (const Case& c : cases) {
      const std::string want = sep[0] == '.' ? c.point : c.comma;
      // Value v sits at 6 * v. The separator only replaces the decimal point; values from 54
      // upward have none.
      EXPECT_EQ(Raw(t, 6 * static_cast<std::size_t>(c.value), 6), Bytes(want.begin(), want.end())) << c.value;
    }
    for (int i = 0; i <= 200; ++i) EXPECT_EQ(LuxText(i, sep).size(), 6u) << i;
  }
}

// ---- Outputs and modules ----------------------------------------------------------------

TEST(OutputTables, TimesComeFromTheModuleThatServesEachOutput) {
  auto p = ClearedProject(0);
  // A dimmer module at address a serves dimmers 8a + 1 through 8a + 8, so channels 0 to 7 fill
  // bytes 8 to 15 of table 1.
  p->OutputModules[3].Type = 131;  // dimmer module, address 1: dimmers 9..16
  p->OutputModules[3].Address = 1;
  for (std::size_t c = 0; c < 8; ++c) p->OutputModules[3].Channels[c].DimTime = static_cast<std::uint8_t>(10 + c);
  // The motor module's first two channel times land at bytes 20 and 21 of table 11, the last two
  // its 22 bytes hold.
  p->OutputModules[4].Type = 201;  // motor module, address 5: motor outputs 21..24
  p->OutputModules[4].Address = 5;
  for (std::size_t c = 0; c < 8; ++c) p->OutputModules[4].Channels[c].DimTime = static_cast<std::uint8_t>(30 + c);
  p->OutputModules[0].Type = 111;
  p->OutputModules[0].Address = 7;
  // Motor records are three bytes. A time of 300 goes as its low byte, 300 - 256 = 44, and -1 goes
  // as 0xFF.
  p->Motors[0] = {3, 4, 300, {}, 0};
  p->Motors[87] = {255, 2, -1, {}, 0};
  p->AudioZones[0].Data = {5, 6};
  auto store = Store();
  ASSERT_TRUE(BuildDimmerTable(*p, *store, 1));
  ASSERT_TRUE(BuildTable11(*p, *store, 11));
  ASSERT_TRUE(BuildMotorTable(*p, *store, 6));
  ASSERT_TRUE(BuildTable16(*p, *store, 16));
  ASSERT_TRUE(BuildModuleTable(*p, *store, 20));
  EXPECT_EQ(T(*store, 1).RawCount, 120);
  // Only the dimmer module's times appear; the relay module's record adds nothing to table 1.
  ExpectOnly(T(*store, 1), {{8, 10}, {9, 11}, {10, 12}, {11, 13}, {12, 14}, {13, 15}, {14, 16}, {15, 17}});
  EXPECT_EQ(T(*store, 11).RawCount, 22);
  ExpectOnly(T(*store, 11), {{20, 30}, {21, 31}});
  EXPECT_EQ(T(*store, 6).RawCount, 264);
  ExpectOnly(T(*store, 6), {{0, 3}, {1, 4}, {2, 44}, {261, 255}, {262, 2}, {263, 255}});
  EXPECT_EQ(T(*store, 16).RawCount, 64);
  ExpectOnly(T(*store, 16), {{0, 5}, {1, 6}});
  EXPECT_EQ(T(*store, 20).RawCount, 130);
  // Table 20 holds a type and an address for each module, two bytes each, so module 3 starts at 6.
  ExpectOnly(T(*store, 20), {{0, 111}, {1, 7}, {6, 131}, {7, 1}, {8, 201}, {9, 5}});
}

TEST(OutputTables, WithoutADimmerModuleTheDimmerTableIsZerosThatTrimToNothing) {
  auto p = ClearedProject(0);
  p->OutputModules[0].Type = 111;  // relays only
  p->OutputModules[0].Channels[0].DimTime = 9;
  auto store = Store();
  ASSERT_TRUE(BuildDimmerTable(*p, *store, 1));
  // The length is MaxDimmers even when every byte is zero.
  EXPECT_EQ(T(*store, 1).RawCount, p->MaxDimmers);
  ExpectOnly(T(*store, 1), {});
  TrimTable(store->CentralTables[1]);
  EXPECT_EQ(T(*store, 1).SendCount, 0);
}

// ---- Function tables ---------------------------------------------------------------------

TEST(GeneralMoodTable, MasksLevelsMembersAndFreeMoodsAsZeros) {
  auto p = ClearedProject(0);
  // Moods 0 and 2 get identical data so the expected bytes repeat at 195-byte steps.
  for (std::size_t m : {0, 2}) {
    GeneralMoodRec& mood = p->GeneralMoods[m];
    mood.Name.Assign("All off");
    // Each mood record is 195 bytes: two 30-byte relay bitmaps of 240 bits each, 120 dimmer bytes
    // from 60, then five 3-byte members from 180. In this example, relays 1 and 240 at level 3 set
    // bits 0 of byte 0 and 7 of byte 29; relays 2 and 9 set bits in the second bitmap at 30 and
    // 31.
    mood.RelayLevels[1] = 3;
    mood.RelayLevels[2] = 255;
    mood.RelayLevels[9] = 1;
    mood.RelayLevels[240] = 3;
    mood.DimmerLevels[0] = 99;  // index 0 is not sent
    mood.DimmerLevels[1] = 128;
    mood.DimmerLevels[120] = 3;
    mood.Members[0] = {8, 1, 255};
    mood.Members[4] = {1, 2, 0};
    mood.Members[5] = {9, 9, 9};  // the sixth member is not sent
  }
  // Mood 1 keeps a blank name, and its relay level does not reach the table.
  p->GeneralMoods[1].RelayLevels[1] = 255;  // a free mood: zeros whatever it holds
  auto store = Store();
  ASSERT_TRUE(BuildGeneralMoodTable(*p, *store, 9));
  // 240 + 120 + 15 bytes per mood times 20 moods gives 7500, the largest table.
  EXPECT_EQ(T(*store, 9).RawCount, (240 + 120 + 15) * 20);
  std::vector<std::pair<std::size_t, std::uint8_t>> want;
  for (std::size_t base : {std::size_t{0}, std::size_t{2 * 195}}) {
    for (auto [at, v] : std::vector<std::pair<std::size_t, std::uint8_t>>{
             {0, 0x01}, {29, 0x80}, {30, 0x02}, {31, 0x01}, {60, 128}, {179, 3}, {180, 8}, {181, 1}, {182, 255},
             {192, 1}, {193, 2}})
      want.emplace_back(base + at, v);
  }
  ExpectOnly(T(*store, 9), want);
}

TEST(FunctionTables, RecordsAreCopiedToTheirPlaces) {
  auto p = ClearedProject(3);
  p->TransparentFunctions[3] = {{}, 2, 5};
  p->TimedFunctions[1] = {1, 7, 255, 300, {}};
  // Fan record 0 goes as 6 bytes: type 1 with 0x40 added for mode 1 (65), then 4, 255, 6, and 600
  // big-endian as 0x02 0x58.
  p->FanFunctions[0] = {1, 4, 255, 6, 600, {}, 1};
  // Mode 2 has its lowest bit clear, so record 1 starts with plain type 1; a time of -2 goes as
  // 0xFF 0xFE.
  p->FanFunctions[1] = {1, 4, 255, 6, -2, {}, 2};  // a mode past 1 counts by its lowest bit
  p->IfThenElseFunctions[2] = {{}, 1, 2, 3, 4, 5, 6, 7, 8};
  p->TimedLocalMoods[9].Extra = 1;
  // Timed local moods are 51 bytes each, an Extra byte then ten 5-byte members, so mood 9 starts
  // at 459 and member 9 at 505, with 0x1234 sent high byte first.
  p->TimedLocalMoods[9].Members[9] = {2, 3, 4, 0x1234};
  p->ProcessFunctions[9] = {{}, 1, 2, 3, 4, 5, 6, 7};
  // Condition records are 20 bytes. Only the first five values of Data1 (from 380) and Data4 (from
  // 395) are sent, so the 99s are not.
  p->Conditions[19].Data1 = {1, 2, 3, 4, 5, 99};
  p->Conditions[19].Data4 = {6, 7, 8, 9, 10, 99};
  p->Messages[9].Line1.Assign("Water alarm");
  // Each message takes 34 bytes: two 16-character lines, then interface and beeps. Message 9
  // starts at 306, and this 17-character line is cut to 16.
  p->Messages[9].Line2.Assign("Cellar pump 1 on!");
  p->Messages[9].Interface = 4;
  p->Messages[9].Beeps = 3;
  auto store = Store();
  VariationPools pools;
  ASSERT_TRUE(BuildCentralTables(*p, *store, pools, ".").tablesNotWritten.empty());
  ExpectOnly(T(*store, 2), {{6, 2}, {7, 5}});
  ExpectOnly(T(*store, 3), {{5, 1}, {6, 7}, {7, 255}, {8, 1}, {9, 44}});
  ExpectOnly(T(*store, 4), {{0, 65}, {1, 4}, {2, 255}, {3, 6}, {4, 2}, {5, 0x58},
                            {6, 1}, {7, 4}, {8, 255}, {9, 6}, {10, 0xFF}, {11, 0xFE}});
  ExpectOnly(T(*store, 5), {{16, 1}, {17, 2}, {18, 3}, {19, 4}, {20, 5}, {21, 6}, {22, 7}, {23, 8}});
  ExpectOnly(T(*store, 8), {{459, 1}, {505, 2}, {506, 3}, {507, 4}, {508, 0x12}, {509, 0x34}});
  ExpectOnly(T(*store, 10), {{63, 1}, {64, 2}, {65, 3}, {66, 4}, {67, 5}, {68, 6}, {69, 7}});
  ExpectOnly(T(*store, 17), {{380, 1}, {381, 2}, {382, 3}, {383, 4}, {384, 5},
                             {395, 6}, {396, 7}, {397, 8}, {398, 9}, {399, 10}});
  const CentralTable& messages = T(*store, 19);
  const std::string lines = "Water alarm     Cellar pump 1 on";
  EXPECT_EQ(Raw(messages, 306, 34), [&] { Bytes b(lines.begin(), lines.end()); b.push_back(4); b.push_back(3); return b; }());
  EXPECT_EQ(Raw(messages, 0, 32), Bytes(32, ' '));  // an empty line is 16 spaces

  // Each pair is a table and its expected RawCount for system type 3; table 9's follows its 96
  // relays and 16 dimmers.
  const std::pair<int, int> lengths[] = {{2, 50}, {3, 150}, {4, 60}, {5, 160}, {8, 510}, {9, (96 + 16 + 15) * 20},
                                         {10, 70}, {12, 414}, {17, 400}, {19, 340}};
  for (auto [table, length] : lengths) EXPECT_EQ(T(*store, table).RawCount, length) << "table " << table;
}

TEST(SensorTable, NamesStartAtTheFirstCharacterAndArePaddedThroughByte16) {
  auto p = ClearedProject(3);
  p->Sensors[0].Name.Assign("Kitchen");
  // Leading spaces are dropped, so this goes as "Hall up" padded like the other names.
  p->Sensors[1].Name.Assign("   Hall up");  // sent without the leading spaces
  p->Sensors[2].Name.Assign("Outdoor north-east wall");
  p->Sensors[0].Kind = 1;
  p->Sensors[0].Data = {2, 3, 4, 5, 6};
  auto store = Store();
  ASSERT_TRUE(BuildSensorTable(*p, *store, 12));
  const CentralTable& t = T(*store, 12);
  // 18 sensors of 23 bytes: a 17-byte name field, the kind, and five data bytes.
  EXPECT_EQ(t.RawCount, 414);
  const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  EXPECT_EQ(Raw(t, 0, 23), text(std::string("Kitchen") + std::string(10, ' ') + "\x01\x02\x03\x04\x05\x06"));
  EXPECT_EQ(Raw(t, 23, 23), text(std::string("Hall up") + std::string(10, ' ') + std::string(6, '\0')));
  // A name longer than 16 characters is cut to 16, and byte 16 is still a space.
  EXPECT_EQ(Raw(t, 46, 17), text("Outdoor north-ea "));
  EXPECT_EQ(Raw(t, 69, 17), text(std::string(17, ' ')));  // a blank name
}

// ---- All tables ---------------------------------------------------------------------------

// A project whose every reference points anywhere and whose values fill
// their bytes: no builder reads past a list or writes past its table.
TEST(CentralTables, OutOfRangeReferencesAndValuesNeverLeaveTheLists) {
  auto p = ClearedProject(0);
  std::uint8_t v = 0;
  // A cheap byte sequence, v = v * 29 + 47 wrapping at 256, which spreads every field over all
  // byte values, ranges past every list included.
  const auto next = [&v] { return v = static_cast<std::uint8_t>(v * 29 + 47); };
  for (auto& iface : p->Interfaces) {
    iface.Option2 = next();
    for (auto& key : iface.Inputs) key.ShortType = next(), key.ShortNumber = next();
  }
  // Negative times and random references check that conversion and writing never index past a
  // list.
  for (auto& f : p->TimedFunctions) f.FunctionType = next(), f.FunctionNumber = next(), f.Time = -300;
  for (auto& f : p->FanFunctions) f.FunctionType = next(), f.FunctionNumber = next(), f.Mode = next();
  for (auto& f : p->TransparentFunctions) f.Param1 = next(), f.Param2 = next();
  for (auto& f : p->IfThenElseFunctions) f.ThenType = next(), f.ThenNumber = next();
  for (auto& m : p->Motors) m.RelayNumber = next(), m.MotorNumber = next(), m.Time = -1;
  for (auto& s : p->Sensors) {
    s.Kind = next();
    for (auto& d : s.Data) d = next();
  }
  for (auto& mood : p->LocalMoods)
    for (auto& member : mood.Members) member.FunctionType = next(), member.FunctionNumber = next();
  for (auto& m : p->OutputModules) m.Type = next(), m.Address = next();
  for (auto& mood : p->GeneralMoods) {
    mood.Name.Assign("x");
    mood.RelayLevels.fill(next());
  }
  auto store = Store();
  VariationPools pools;
  const CentralBuildReport report = BuildCentralTables(*p, *store, pools, ".");
  EXPECT_TRUE(report.tablesNotWritten.empty());
  // 7500 is the largest nominal length (table 9), so no table may claim more.
  for (int t = 0; t <= 21; ++t) EXPECT_LE(T(*store, t).RawCount, 7500) << t;
}

TEST(CentralTables, EveryTableButTheClockTableGetsItsNominalLength) {
  auto p = ClearedProject(0);
  auto store = Store();
  // Table 18 is left as the caller filled it; the full build neither writes nor resizes it.
  store->CentralTables[18].RawCount = 1312;
  store->CentralTables[18].RawBytes[0] = 0xAA;
  VariationPools pools;
  // With ',' as the separator, lux text 0 reads "0,00Lx", so byte 1 of table 21 is the comma.
  const CentralBuildReport report = BuildCentralTables(*p, *store, pools, ",");
  EXPECT_TRUE(report.tablesNotWritten.empty());
  EXPECT_TRUE(CentralBuildWarnings(report).empty());
  const int lengths[22] = {3400, 120, 50, 350, 60, 320, 264, 3875, 510, 7500, 70,
                           22,   828, 5458, 5145, 37, 64, 600, 1312, 340, 130, 1206};
  for (int t = 0; t <= 21; ++t) EXPECT_EQ(T(*store, t).RawCount, lengths[t]) << "table " << t;
  EXPECT_EQ(T(*store, 18).RawBytes[0], 0xAA);
  EXPECT_EQ(T(*store, 21).RawBytes[1], ',');

  CentralTableStore unallocated;
  // Every table but 18 reports as not written, 21 of the 22, when nothing is allocated.
  const CentralBuildReport nothing = BuildCentralTables(*p, unallocated, pools, ".");
  EXPECT_EQ(nothing.tablesNotWritten.size(), 21u);
}

}  // namespace
}  // namespace vendolar
