/*
 * Picks one of three fixed capacity tables by system type, copies it into the project, and then
 * sets up the default modules and clears unreferenced sensors and audio zones. The tables are
 * plain aggregates whose value positions follow the field order of Limits. ApplyLimits copies each
 * of those fields to its Project counterpart.
 */
#include "project/system_limits.h"

#include <cstdint>

#include "project/new_project.h"
#include "project/unused_references.h"

namespace vendolar {
namespace {

struct Limits {
  // The tables below fill these fields by position, so reordering or inserting a field shifts
  // every value into the wrong limit.
  std::int16_t interfaces, relays, dimmers, sensors, audioZones, outputModules, relayBusSplit,
      dimmerChannels, timedFunctions, flags, ifThenElse, conditions, motors, clockLines, localMoods;
};

// For example, type 0 gets 99 interfaces, 240 relays and 120 dimmers, and its last value gives 125
// local moods.
constexpr Limits kLimitsType0{99, 240, 120, 36, 32, 65, 144, 120, 70, 40, 40, 30, 88, 100, 125};
constexpr Limits kLimitsType1{40, 120, 40, 24, 16, 25, 72, 40, 40, 30, 30, 25, 56, 100, 100};
constexpr Limits kLimitsType3{25, 96, 16, 18, 10, 20, 40, 16, 30, 20, 20, 20, 32, 50, 100};

void ApplyLimits(Project& p, const Limits& l) {
  p.MaxInterfaces = l.interfaces;
  p.MaxRelays = l.relays;
  p.MaxDimmers = l.dimmers;
  p.MaxSensors = l.sensors;
  p.MaxAudioZones = l.audioZones;
  p.MaxOutputModules = l.outputModules;
  p.RelayBusSplit = l.relayBusSplit;
  p.MaxDimmerChannels = l.dimmerChannels;
  p.MaxTimedFunctions = l.timedFunctions;
  p.MaxFlags = l.flags;
  p.MaxIfThenElse = l.ifThenElse;
  p.MaxConditions = l.conditions;
  p.MaxMotors = l.motors;
  p.MaxClockLines = l.clockLines;
  p.MaxLocalMoods = l.localMoods;
}

}  // namespace

void SetSystemLimits(Project& p, const CodeTables& codes, const Texts& texts, int systemType) {
  if (systemType > 4) p.SystemType = 3;
  // Types 2 and 4 fall to default and change neither SystemType nor the limits.
  switch (systemType) {
    case 0: p.SystemType = 0; ApplyLimits(p, kLimitsType0); break;
    case 1: p.SystemType = 1; ApplyLimits(p, kLimitsType1); break;
    case 3: p.SystemType = 3; ApplyLimits(p, kLimitsType3); break;
    default: break;  // the limits in force stay
  }
  SetDefaultModules(p, codes, texts);
  CleanUnusedReferences(p);
}

}  // namespace vendolar
