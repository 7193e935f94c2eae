/*
 * Converts dimmer percentages to raw levels and back through Project::LevelTable, which
 * InitLevelTable must fill first.
 */
#include "project/levels.h"

#include <cmath>

namespace vendolar {

void InitLevelTable(Project& project) {
  // Integer division rounds down: 50 gives 127, 1 gives 2 and 2 gives 5, so raw 3 never appears in
  // slots 0 to 100.
  for (int i = 0; i <= 100; ++i) project.LevelTable[i] = static_cast<std::int16_t>(i * 255 / 100);
  project.LevelTable[101] = 3;
}

std::int16_t PercentToLevel(const Project& project, double percent) {
  if (percent >= 0 && percent <= 100) {
    const auto i = static_cast<std::size_t>(std::nearbyint(percent));
    return project.LevelTable[i];
  }
  if (percent >= 105) return 3;
  if (percent < 0) return 0;
  if (percent > 100) return project.LevelTable[100];
  return 0;  // NaN: no comparison holds
}

std::int16_t LevelToPercent(const Project& project, double level) {
  for (int i = 0; i <= 100; ++i)
    if (project.LevelTable[i] == level) return static_cast<std::int16_t>(i);
  if (level == 3) return 105;
  return 0;
}

}  // namespace vendolar
