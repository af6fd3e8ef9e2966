#pragma once

#include <cstdint>

namespace engine {

class World;

// Fills the world's input before each frame (a device, a recorded timeline).
class InputSource {
 public:
  virtual ~InputSource() = default;
  // `frame` is the number of the frame about to run (the first is 1), `frameTime` its
  // game time.
  virtual void beforeFrame(World& world, uint64_t frame, double frameTime) = 0;
};

}  // namespace engine
