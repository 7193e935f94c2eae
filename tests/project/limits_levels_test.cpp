// Capacity limits per system type and the dimmer level table.
#include <cmath>
#include <limits>

#include "project/levels.h"
#include "project/system_limits.h"
#include "project_fixture.h"

namespace vendolar {
namespace {

using testing::ProjectTest;

// One system type's expected limits, in the same order as LimitsOf reads them from a Project, so a
// row and a project compare as vectors.
struct LimitRow {
  int type;
  std::int16_t interfaces, relays, dimmers, sensors, audioZones, outputModules, relayBusSplit, dimmerChannels,
      timedFunctions, flags, ifThenElse, conditions, motors, clockLines, localMoods;
};

std::vector<std::int16_t> LimitsOf(const Project& p) {
  return {p.MaxInterfaces, p.MaxRelays,         p.MaxDimmers,  p.MaxSensors,     p.MaxAudioZones,
          p.MaxOutputModules, p.RelayBusSplit, p.MaxDimmerChannels, p.MaxTimedFunctions, p.MaxFlags,
          p.MaxIfThenElse, p.MaxConditions,    p.MaxMotors,   p.MaxClockLines,  p.MaxLocalMoods};
}

std::vector<std::int16_t> LimitsOf(const LimitRow& r) {
  return {r.interfaces, r.relays,     r.dimmers, r.sensors,  r.audioZones,  r.outputModules, r.relayBusSplit,
          r.dimmerChannels, r.timedFunctions, r.flags, r.ifThenElse, r.conditions, r.motors, r.clockLines,
          r.localMoods};
}

// Types 0, 1 and 3 are the ones that set limits; type 1, for example, allows 40 interfaces and 24
// sensors.
const LimitRow kLimitRows[] = {
    {0, 99, 240, 120, 36, 32, 65, 144, 120, 70, 40, 40, 30, 88, 100, 125},
    {1, 40, 120, 40, 24, 16, 25, 72, 40, 40, 30, 30, 25, 56, 100, 100},
    {3, 25, 96, 16, 18, 10, 20, 40, 16, 30, 20, 20, 20, 32, 50, 100},
};

TEST_F(ProjectTest, LimitsOfEachSystemTypeFromEveryStartingType) {
  for (const LimitRow& before : kLimitRows)
    for (const LimitRow& row : kLimitRows) {
      // A fresh state per pair shows the result depends only on the last type set, not on the
      // limits in force before it.
      AppState fresh;
      fresh.project.EmptyName.Assign("");
      SetSystemLimits(fresh.project, fresh.codes, texts, before.type);
      SetSystemLimits(fresh.project, fresh.codes, texts, row.type);
      EXPECT_EQ(LimitsOf(fresh.project), LimitsOf(row)) << before.type << " then " << row.type;
      EXPECT_EQ(fresh.project.SystemType, row.type);
    }
}

// Types 2 and 4 (and values outside 0..4) keep whatever limits are in force.
TEST_F(ProjectTest, OtherTypesKeepTheLimitsInForce) {
  struct Case {
    int previous;  // -1: no earlier call in this run
    int passed;
    int storedBefore;
    int expectedType;
  };
  const Case cases[] = {
      {-1, 2, 2, 2}, {-1, 4, 4, 4}, {3, 4, 4, 4}, {0, 2, 2, 2}, {1, 7, 7, 3}, {0, 200, 0, 3}, {1, -1, 1, 1},
  };
  for (const Case& c : cases) {
    AppState fresh;
    fresh.project.EmptyName.Assign("");
    // Without an earlier call, every limit is still 0.
    std::vector<std::int16_t> expected(15, 0);
    if (c.previous >= 0) {
      SetSystemLimits(fresh.project, fresh.codes, texts, c.previous);
      expected = LimitsOf(fresh.project);
    }
    // Set by hand after the earlier call, to show whether the passed or the stored type ends up in
    // SystemType.
    fresh.project.SystemType = static_cast<std::uint8_t>(c.storedBefore);
    SetSystemLimits(fresh.project, fresh.codes, texts, c.passed);
    EXPECT_EQ(LimitsOf(fresh.project), expected) << c.previous << " then " << c.passed;
    EXPECT_EQ(fresh.project.SystemType, c.expectedType) << c.previous << " then " << c.passed;
  }
}

TEST_F(ProjectTest, ShrinkingLimitsClearsTheEntriesAboveThem) {
  SetSystemLimits(state.project, state.codes, texts, 0);
  for (auto& i : p().Interfaces) i.Name.Assign("iface");
  for (auto& s : p().Sensors) s.Name.Assign("sensor");
  for (auto& a : p().AudioZones) a.Name.Assign("zone");
  for (auto& m : p().OutputModules) m.Name.Assign("module");
  // Keep every sensor and zone referenced so only the limits clear them.
  for (int k = 0; k < 36; ++k) {
    auto& in = p().Interfaces[10 + k / 8].Inputs[k % 8];
    in.ShortType = 20;
    in.ShortNumber = static_cast<std::uint8_t>(k + 1);
  }
  for (int k = 0; k < 32; ++k) {
    auto& in = p().Interfaces[20 + k / 8].Inputs[k % 8];
    in.ShortType = 31;
    in.ShortNumber = static_cast<std::uint8_t>(k + 1);
  }
  SetSystemLimits(state.project, state.codes, texts, 1);
  // Interfaces 0 to 40 survive a limit of 40, while sensors, zones and modules keep exactly their
  // limit counted from 0: 24, 16 and 25 entries.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(p().Interfaces[i].Name.IsBlank(), i > 40) << i;
  for (int i = 0; i < 36; ++i) EXPECT_EQ(p().Sensors[i].Name.IsBlank(), i >= 24) << i;
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p().AudioZones[i].Name.IsBlank(), i >= 16) << i;
  for (int i = 0; i < 65; ++i) EXPECT_EQ(p().OutputModules[i].Name.IsBlank(), i >= 25) << i;
}

TEST_F(ProjectTest, LevelTableEntries) {
  // The table maps percent 0 to 100 onto raw levels 0 to 255, strictly rising; entry 101 holds 3,
  // the level used for 105 percent.
  InitLevelTable(p());
  const std::pair<int, int> entries[] = {{0, 0}, {1, 2}, {2, 5}, {3, 7}, {11, 28}, {50, 127},
                                         {98, 249}, {99, 252}, {100, 255}, {101, 3}};
  for (auto [i, v] : entries) EXPECT_EQ(p().LevelTable[i], v) << i;
  for (int i = 1; i <= 100; ++i) EXPECT_LT(p().LevelTable[i - 1], p().LevelTable[i]) << i;
}

TEST_F(ProjectTest, PercentToLevel) {
  InitLevelTable(p());
  // Halves round to even: 0.5 gives entry 0, 2.5 entry 2 (5), 3.5 entry 4 (10). Negatives and NaN
  // give 0, 100 up to 105 gives 255, and 105 or more gives 3.
  const std::pair<double, int> cases[] = {
      {0, 0},     {1, 2},      {50, 127}, {99, 252},  {100, 255}, {101, 255}, {104.9, 255},
      {105, 3},   {250, 3},    {-1, 0},   {-0.4, 0},  {2.5, 5},   {3.5, 10},  {0.5, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (auto [percent, level] : cases) EXPECT_EQ(PercentToLevel(p(), percent), level) << percent;
}

TEST_F(ProjectTest, LevelToPercent) {
  InitLevelTable(p());
  const std::pair<double, int> cases[] = {{0, 0},   {2, 1},   {127, 50}, {255, 100}, {3, 105},
                                          {128, 0}, {1, 0},   {4, 0},    {126, 0},   {254, 0}};
  for (auto [level, percent] : cases) EXPECT_EQ(LevelToPercent(p(), level), percent) << level;
  // The round trip holds for every whole percent and for 105.
  for (int pc = 0; pc <= 100; ++pc) EXPECT_EQ(LevelToPercent(p(), PercentToLevel(p(), pc)), pc);
  EXPECT_EQ(LevelToPercent(p(), PercentToLevel(p(), 105)), 105);
}

}  // namespace
}  // namespace vendolar
