/*
 * Sorts output-module and interface type codes into groups, and finds the output module that
 * serves a given output number. An output number maps to a bus address, with eight outputs per
 * relay or dimmer address and four per motor address. FindModule then looks for a module of the
 * matching group at that address among the first Bounded(MaxOutputModules, list size) slots.
 */
#include "project/module_groups.h"

#include <cstddef>

#include "project/function_types.h"
#include "project/list_access.h"

namespace vendolar {

std::optional<int> OutputModuleGroup(std::uint8_t type) {
  switch (type) {
    case 101: case 102: case 103: case 111: case 112: case 113: case 114: case 151:
      return kGroupRelay;
    case 131: case 140:
      return kGroupDimmer;
    case 201:
      return kGroupMotor;
    default:
      return std::nullopt;
  }
}

std::optional<int> InterfaceGroup(const InterfaceRec& iface) {
  switch (iface.Type) {
    case 2: case 4: case 5: case 6: case 8: case 16: case 26:
      return kGroupTouchPanels;
    case 9: case 10: case 17: case 18: case 19: case 20:
      return kGroupInputs;
    case 1: case 11: case 12: case 13: case 14: case 15: case 21: case 22: case 23: case 24:
    case 25: case 27: case 28: case 29:
      return kGroupOtherInterfaces;
    default:
      return std::nullopt;
  }
}

namespace {

// Returns the first match in list order; an empty slot, Type 0, never matches.
int FindModule(const Project& p, int group, long address) {
  const std::size_t modules = Bounded(p.MaxOutputModules, p.OutputModules.size());
  for (std::size_t m = 0; m < modules; ++m) {
    const OutputModuleRec& mod = p.OutputModules[m];
    // The address first: it rules out all but a few modules at once.
    if (mod.Address == address && mod.Type != 0 && OutputModuleGroup(mod.Type) == group)
      return static_cast<int>(m);
  }
  return -1;
}

}  // namespace

// The division truncates toward zero, so output 0 looks for address 0.
int FindRelayModule(const Project& project, long n) { return FindModule(project, kGroupRelay, (n - 1) / 8); }
// Output 9 maps to dimmer address 1, since (9 - 1) / 8 is 1; output 5 maps to motor address 1,
// since motor modules share an address four outputs at a time.
int FindDimmerModule(const Project& project, long n) { return FindModule(project, kGroupDimmer, (n - 1) / 8); }
int FindMotorModule(const Project& project, long n) { return FindModule(project, kGroupMotor, (n - 1) / 4); }

// Interface 0 is never checked.
bool HasTouchscreenInterface(const Project& project) {
  for (int i = 1; i <= LastInterface(project); ++i) {
    const InterfaceRec& iface = project.Interfaces[static_cast<std::size_t>(i)];
    // The type first: comparing the whole name is the dearer test.
    if (iface.Type == kTypeTouchScreen && iface.Name != project.EmptyName) return true;
  }
  return false;
}

}  // namespace vendolar
