#pragma once

#include <cstdint>

namespace engine {

// Game time of the current frame. `deltaTime` is the seconds between the previous frame and
// this one; `time` the sum of all deltas; both advance only with frames, so a headless run
// with a fixed step repeats exactly.
struct Time {
  float deltaTime = 0;
  double time = 0;
  double realtimeSinceStartup = 0;
  uint64_t frameCount = 0;
  int localYear = 1970;
};

}  // namespace engine
