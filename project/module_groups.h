#pragma once
// The groups of output modules and interfaces, and the look-ups of a module
// by the output it serves.
#include <cstdint>
#include <optional>

#include "project/project.h"

namespace vendolar {

inline constexpr int kGroupRelay = 2;
inline constexpr int kGroupDimmer = 3;
inline constexpr int kGroupMotor = 4;
inline constexpr int kGroupTouchPanels = 22;
inline constexpr int kGroupInputs = 23;
inline constexpr int kGroupOtherInterfaces = 24;

// Group of an output-module type (2, 3, 4) or nothing.
std::optional<int> OutputModuleGroup(std::uint8_t type);
// Group of an interface by its Type (22, 23, 24) or nothing.
std::optional<int> InterfaceGroup(const InterfaceRec& interface);

// Index of the output module serving output n (from 1), or -1.
int FindRelayModule(const Project& project, long n);
int FindDimmerModule(const Project& project, long n);
int FindMotorModule(const Project& project, long n);

// True when an interface 1..MaxInterfaces is named and of type 29.
bool HasTouchscreenInterface(const Project& project);

}  // namespace vendolar
