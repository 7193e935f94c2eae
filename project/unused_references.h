#pragma once
// The clean-up of sensors and audio zones no interface input refers to.
#include "project/project.h"

namespace vendolar {

// Clear sensors / audio zones that no interface input's short press refers
// to; inputs with a reference outside the list lose their short press.
void CleanUnusedReferences(Project& project);
void CleanUnusedSensors(Project& project);
void CleanUnusedAudioZones(Project& project);

}  // namespace vendolar
