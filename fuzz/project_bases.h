#pragma once
// The project files that fuzz_project's inputs edit, written by the test
// writer from the documented layout: the demo project; version-67 files of
// system types 0, 1 and 3 with every byte from the position pattern, and of
// types 1 and 3 with empty fields; and type-1 files of older versions.
// An input names one of them by its index here, and one of the uses below.
#include <cstdint>
#include <vector>

#include "demo_project.h"
#include "support/nbt_writer.h"

namespace vendolar::fuzzing {

inline std::vector<std::vector<std::uint8_t>> ProjectBases() {
  using namespace vendolar::testing;
  std::vector<std::vector<std::uint8_t>> bases;
  bases.push_back(DemoProject().bytes());
  for (int type : {0, 1, 3}) bases.push_back(NbtFile(NbtVersion67(), type, NbtFill::Pattern).bytes());
  for (int type : {1, 3}) bases.push_back(NbtFile(NbtVersion67(), type, NbtFill::Empty).bytes());
  for (int version : {66, 60, 40, 24, 11}) bases.push_back(NbtFile(NbtVersion(version), 1, NbtFill::Pattern).bytes());
  return bases;
}

// Where each kind of base sits in that list.
inline constexpr int kDemoBase = 0;
inline constexpr int kPatternBase0 = 1;  // then types 1 and 3
inline constexpr int kEmptyBase1 = 4;    // then type 3
inline constexpr int kOldVersionBases = 6;  // to the end of the list

// What an input does with the project once it is loaded (its use byte modulo
// kUses; what is above picks the list or the table).
enum class ProjectUse : std::uint8_t { InfoTexts, Lists, ModuleTexts, OneTable, DisplayImage, ClockTable };
inline constexpr int kUses = 6;

}  // namespace vendolar::fuzzing
