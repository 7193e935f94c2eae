#pragma once
// The two tables the central unit keeps as linked lists: the switch table
// (13: for every function a key can drive, the keys that drive it with
// their short action) and the local-mood table (14: for every function in a
// local mood, the local moods that hold it). Both are built in a pool of
// records that are list nodes and list heads at once, and written as a
// column-wise memory image. Before a reference is listed it is reduced to the
// function that finally acts (ConvertFunctionRef, repeated).
#include <array>
#include <cstdint>
#include <vector>

#include "link/central_tables.h"
#include "project/project.h"

namespace vendolar {

// ---- Function references ----------------------------------------------------

// Replaces an indirect reference by its target, maps the aliases 23 -> 26 and
// 34 -> 36 and drops (type 0, number kept) what the central unit has no list
// for. `context` is the number of the interface whose key holds the
// reference, 0 when it comes from a local mood. True when the new reference
// may itself need converting. A number that points outside the list it
// indexes (or a linked sensor outside the sensors) drops the reference.
bool ConvertFunctionRef(const Project& project, std::uint8_t& functionType, std::uint8_t& functionNumber,
                        int context);

// ConvertFunctionRef at most five times, stopping after the first call that
// returns false. A reference still indirect after the fifth (a long chain or
// a loop) keeps a type that no list takes, so it is never listed.
void ResolveFunctionRef(const Project& project, std::uint8_t& functionType, std::uint8_t& functionNumber,
                        int context);

// ---- The pools --------------------------------------------------------------

inline constexpr std::size_t kSwitchHeadTypes = 23;
inline constexpr std::size_t kMoodHeadTypes = 21;

// A record of the switch pool: once its slot is handed out a list node for
// one key (Link, Interface, Key); always the list heads, one per head type,
// of the functions whose index is the record number. 0 ends a list.
struct SwitchVariationRec {
  std::uint16_t Link = 0;
  std::uint8_t Interface = 0;  // 1..MaxInterfaces
  std::uint8_t Key = 0;        // input 0..7
  std::array<std::uint16_t, kSwitchHeadTypes> Heads{};
};

// A record of the local-mood pool: a node for one local mood, and heads.
struct MoodVariationRec {
  std::uint16_t Link = 0;
  std::uint8_t LocalMood = 0;  // index of LocalMoods
  std::array<std::uint16_t, kMoodHeadTypes> Heads{};
};

// The pools of the last build of tables 13 and 14 and how many keys and
// members each had to leave out because it ran out of slots.
struct VariationPools {
  std::vector<SwitchVariationRec> SWVariations;  // records 0..W
  std::int16_t SWFreeSlot = 0;                   // next slot to hand out; 0 = none left
  int SWLeftOut = 0;
  std::vector<MoodVariationRec> LMVariations;    // records 0..1000
  std::int16_t LMFreeSlot = 0;
  int LMLeftOut = 0;
};

// The last record of the switch pool: (MaxInterfaces + 1) * 8 + 1.
int SwitchPoolLast(const Project& project);

// Hands out the next free slot as a node for (interface, key) at the front of
// the list that starts at `link`. With no slot left nothing is added and
// SWLeftOut counts the key.
void AddVariationSW(VariationPools& pools, std::uint16_t& link, std::uint8_t interfaceNumber, std::uint8_t key);
// Likewise for a local mood in the local-mood pool (LMLeftOut).
void AddVariationLM(VariationPools& pools, std::uint16_t& link, std::uint8_t localMood);

// Builds the switch pool from the short actions of every key of interfaces
// 1..MaxInterfaces and writes table `table`. False when the table does not
// exist in the store or its image could not be written whole.
bool BuildSwitchTable(const Project& project, CentralTableStore& store, int table, VariationPools& pools);

// Builds the local-mood pool from the members of local moods
// 0..MaxLocalMoods-1 and writes table `table`.
bool BuildLocalMoodTable(const Project& project, CentralTableStore& store, int table, VariationPools& pools);

}  // namespace vendolar
