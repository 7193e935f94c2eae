#pragma once
// Dimmer levels: raw 0..255 on the central unit, 0..100 percent for the
// user; raw 3 / percent 105 stand for "uncoupled".
#include <cstdint>

#include "project/project.h"

namespace vendolar {

// InitLevelTable(Project&) is declared in project/project.h.

// Percent 0..100 is rounded half to even and looked up; >= 105 gives 3,
// below 0 gives 0, above 100 and below 105 gives 255; a NaN (an empty
// value) gives 0.
std::int16_t PercentToLevel(const Project& project, double percent);

// The first table index holding the level; raw 3 gives 105; anything else 0.
std::int16_t LevelToPercent(const Project& project, double level);

}  // namespace vendolar
