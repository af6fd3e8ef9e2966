#pragma once

// How many frames a run of some seconds lasts at a fixed step.

#include <cstdint>

#include "engine/base/result.h"

namespace lorekit_player {

// The frames that `seconds` of game time take at `fps` (rounded up). An error, naming
// --seconds, when the seconds are not a finite number above 0 or their frame count does not
// fit in a frame counter.
engine::Result<uint64_t> framesForSeconds(double seconds, double fps);

}  // namespace lorekit_player
