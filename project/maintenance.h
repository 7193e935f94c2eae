#pragma once
// Capacity limits, the new project and its built-in modules, and the list
// maintenance shared by the rest of the program.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "project/project.h"
#include "platform/texts.h"
#include "project/code_tables.h"

namespace vendolar {

// ---- Capacity limits -------------------------------------------------------

// Types 0, 1, 3 set SystemType and the fifteen limits. Any other value keeps
// the limits in force (values above 4 set SystemType to 3 first; other values
// leave SystemType as the caller stored it). Then SetDefaultModules and
// CleanUnusedReferences run, whatever the type.
void SetSystemLimits(Project& project, const CodeTables& codes, const Texts& texts, int systemType);

// ---- New project and built-in modules --------------------------------------

// Resets every list and settings record to an empty project; ZoneNames,
// the limits, SystemType and NbtPath are left alone. Baud rate and language
// come from the settings file.
void NewProject(Project& project, const ProjectSettings& settings, const Texts& texts);

// The built-in interfaces and output modules of the current SystemType, then
// clears the entries above the limits.
void SetDefaultModules(Project& project, const CodeTables& codes, const Texts& texts);

// Module kinds of AddModule.
inline constexpr int kKindOutput = 0;
inline constexpr int kKindRelayModule = 2;
inline constexpr int kKindDimmerModule = 3;
inline constexpr int kKindMotorModule = 4;
inline constexpr int kKindTouchPanel = 22;

// Defines output module / interface / output `index`. `nameUtf8` is display
// text; it is stored as Windows-1252. Returns the type stored: `type`, or the
// kind's default when `type` is 0. Kinds without a list, or an index past the
// list, change nothing and return `type`.
int AddModule(Project& project, const Texts& texts, int kind, long index, std::string_view nameUtf8, int type,
              bool isNew);

// Option bytes and input flags of an interface of the given type.
void SetInterfaceDefaults(int kind, InterfaceRec& interface, int type, bool isNew);

// ---- Groups and module look-ups ---------------------------------------------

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
// side 1: output module `index`; side 2: interface `index`; other sides 255.
// An index past the list gives nothing.
std::optional<int> GetModuleGroup(const Project& project, long index, int side);

// Index of the output module serving output n (from 1), or -1.
int FindRelayModule(const Project& project, long n);
int FindDimmerModule(const Project& project, long n);
int FindMotorModule(const Project& project, long n);

// ---- Clear routines ----------------------------------------------------------
// Each resets the fields the list's reset rule names and keeps the others.
// An index past the list changes nothing.
void ClearOutput(Project& project, std::size_t index);
void ClearInterface(Project& project, std::size_t index);
void ClearTransparent(Project& project, std::size_t index);
void ClearTimedFunction(Project& project, std::size_t index);
void ClearFan(Project& project, std::size_t index);
void ClearMotor(Project& project, std::size_t index);
void ClearLocalMood(Project& project, std::size_t index);
void ClearTimedLocalMood(Project& project, std::size_t index);
void ClearGeneralMood(Project& project, std::size_t index);
void ClearSensor(Project& project, std::size_t index);
void ClearAudioZone(Project& project, std::size_t index);
void ClearCondition(Project& project, std::size_t index);
void ClearMessage(Project& project, std::size_t index);
void ClearOutputModule(Project& project, std::size_t index);

// Clears one entry of the list that the function type names; a type with no
// list shows "ERROR: Can not remove item!" and changes nothing.
void RemoveItem(Project& project, UiServices& ui, int functionType, std::size_t index);

// What FindFreeItem does when a list is full (or the type has none).
enum class WhenFull { ShowMessage, Quiet };

// First free entry (from 0) of the list of the function type, or -1. When
// nothing is free (or the type has no list) and `whenFull` asks for it, the
// "No More ... Available!" box is shown.
int FindFreeItem(const Project& project, const CodeTables& codes, const Texts& texts, int functionType,
                 WhenFull whenFull = WhenFull::ShowMessage);

// True when an interface 1..MaxInterfaces is named and of type 29.
bool HasTouchscreenInterface(const Project& project);

// Clear sensors / audio zones that no interface input's short press refers
// to; inputs with a reference outside the list lose their short press.
void CleanUnusedReferences(Project& project);
void CleanUnusedSensors(Project& project);
void CleanUnusedAudioZones(Project& project);

}  // namespace vendolar
