#pragma once
// A small, realistic installation for new users to open: rooms, relay,
// dimmer and motor outputs, moods, a timed function and a touch screen.
#include "support/nbt_writer.h"

namespace vendolar::testing {

NbtFile DemoProject();

}  // namespace vendolar::testing
