/*
 * Clears the sensors and audio zones that no interface input's short press refers to. A single
 * template walks every input of a given function type and marks the 1-based slot its short number
 * names. It then clears each slot that was left unmarked.
 */
#include "project/unused_references.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "project/function_types.h"
#include "project/list_entries.h"

namespace vendolar {
namespace {

template <std::size_t N, typename ClearFn>
void CleanUnused(Project& project, std::uint8_t functionType, ClearFn clear) {
  std::array<bool, N> used{};
  for (InterfaceRec& iface : project.Interfaces)
    for (InputRec& in : iface.Inputs) {
      // Only the low six bits hold the function type; the upper two bits are ignored here.
      if ((in.ShortType & 0x3F) != functionType) continue;
      // For example, short number 1 marks slot 0, while 0 or any number above N falls out of
      // range, so the input loses its short press.
      const int index = in.ShortNumber - 1;
      if (index < 0 || index >= static_cast<int>(N))
        DropShortPress(in);
      else
        used[static_cast<std::size_t>(index)] = true;
    }
  for (std::size_t i = 0; i < N; ++i)
    if (!used[i]) clear(project, i);
}

}  // namespace

void CleanUnusedReferences(Project& project) {
  CleanUnusedSensors(project);
  CleanUnusedAudioZones(project);
}

void CleanUnusedSensors(Project& project) { CleanUnused<kSensorCount>(project, kTypeSensor, ClearSensor); }

void CleanUnusedAudioZones(Project& project) { CleanUnused<kAudioZoneCount>(project, kTypeAudioZone, ClearAudioZone); }

}  // namespace vendolar
