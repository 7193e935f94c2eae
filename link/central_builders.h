#pragma once
// The builders of the central unit's memory tables 0 to 17 and 19 to 21
// (18, the clock image, is built apart) and the driver that builds them all
// before they are sent. Each builder writes the image of its table number
// from index 0 of the table's raw bytes and sets its nominal length; bytes it
// does not write keep the zero of the allocation. Each returns false only
// when the store has no such table or the image could not be written whole
// (neither happens with a store allocated for tables 0..21).
//
// Values are copied as the project holds them. Where a value does not fit its
// place: a 16-bit value goes as its two's-complement bits (-1 as FF FF), the
// motor time as its low byte, a fan's mode by its lowest bit only.
#include <string>
#include <string_view>
#include <vector>

#include "link/central_tables.h"
#include "link/variation_pools.h"
#include "project/project.h"

namespace vendolar {

// ---- Outputs and modules ----------------------------------------------------
// Table 1: the dimming time of every dimmer output 1..MaxDimmers.
bool BuildDimmerTable(const Project& project, CentralTableStore& store, int table);
// Table 6: relay, motor output and the time's low byte of motors 0..MaxMotors-1.
bool BuildMotorTable(const Project& project, CentralTableStore& store, int table);
// Table 11: the time byte of motor outputs 1 to 22.
bool BuildTable11(const Project& project, CentralTableStore& store, int table);
// Table 16: the two bytes of audio zones 0..MaxAudioZones-1.
bool BuildTable16(const Project& project, CentralTableStore& store, int table);
// Table 20: type and bus address of output modules 0..MaxOutputModules-1.
bool BuildModuleTable(const Project& project, CentralTableStore& store, int table);

// ---- Functions ----------------------------------------------------------------
bool BuildTransparentTable(const Project& project, CentralTableStore& store, int table);     // 2
bool BuildTimedFunctionTable(const Project& project, CentralTableStore& store, int table);   // 3
bool BuildFanTable(const Project& project, CentralTableStore& store, int table);             // 4
bool BuildIfThenElseTable(const Project& project, CentralTableStore& store, int table);      // 5
bool BuildTimedLocalMoodTable(const Project& project, CentralTableStore& store, int table);  // 8
// Table 9: per general mood the relays' uncoupled and switched-on masks, the
// dimmer levels and five members; a free mood as zeros of the same length.
bool BuildGeneralMoodTable(const Project& project, CentralTableStore& store, int table);
bool BuildProcessTable(const Project& project, CentralTableStore& store, int table);         // 10
// Table 12: per sensor its name (from its first non-blank character, at most
// 16, padded with spaces through byte 16) and the six bytes before the name.
bool BuildSensorTable(const Project& project, CentralTableStore& store, int table);
bool BuildConditionTable(const Project& project, CentralTableStore& store, int table);       // 17
bool BuildMessageTable(const Project& project, CentralTableStore& store, int table);         // 19

// ---- Local moods (table 7; table 14 is in link/variation_pools.h) ------------
// Option byte and ten members of local moods 0..MaxLocalMoods-1, as stored.
bool BuildLocalMoodList(const Project& project, CentralTableStore& store, int table);

// ---- Settings, interfaces, lux texts -------------------------------------------
// Table 15: the central unit's settings.
bool BuildSettingsTable(const Project& project, CentralTableStore& store, int table);
// Table 0: 35 bytes for each interface 0..MaxInterfaces (type, options and the
// four reference bytes of its eight keys); the nominal length is
// 34 × (MaxInterfaces + 1), the length the central unit has always received.
bool BuildInterfaceTable(const Project& project, CentralTableStore& store, int table);
// Table 21: the six-character texts of light values 0..200. The decimal
// separator is the PC's regional one, as UTF-8 (empty: a point); it is
// stored in the single-byte code page ('?' when it has no code there).
bool BuildLuxTextTable(CentralTableStore& store, int table, std::string_view decimalSeparator);
// The text for light value i (0..200), before it is cut to six characters.
std::string LuxText(int lightValue, std::string_view decimalSeparator);

// ---- All tables -----------------------------------------------------------------

// What a build of all tables has to tell the user.
struct CentralBuildReport {
  int switchKeysLeftOut = 0;    // keys the switch table had no slot for
  int moodMembersLeftOut = 0;   // local-mood members the local-mood table had no slot for
  std::vector<int> tablesNotWritten;  // tables the store lacks or whose image did not fit
};

// The tables built from the project, in the order they are built and sent:
// every table but the clock table (18).
inline constexpr int kCentralTableNumbers[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                               11, 12, 13, 14, 15, 16, 17, 19, 20, 21};

// Builds one of those tables into the store; false when the store lacks it,
// its image did not fit, or the number is not one of them. The switch and
// local-mood tables fill their pools afresh.
bool BuildCentralTable(const Project& project, CentralTableStore& store, VariationPools& pools, int table,
                       std::string_view decimalSeparator);

// Builds every one of them in that order into the store (which must hold
// tables 0..21) and returns what the user is to be told. Shows nothing
// itself.
CentralBuildReport BuildCentralTables(const Project& project, CentralTableStore& store, VariationPools& pools,
                                      std::string_view decimalSeparator);

// The warnings of a build, one per pool that ran out, for the window that
// started it to show: the pool's own text and how many were left out.
std::vector<std::string> CentralBuildWarnings(const CentralBuildReport& report);

}  // namespace vendolar
