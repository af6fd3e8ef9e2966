/*
 * Hands out the difference between the rounded running total and the frames already given. At rate
 * 10, two steps of 0.25 s give llround(2.5) = 3 frames, then 5 - 3 = 2.
 */
#include "engine/audio/frame_accumulator.h"

#include <cmath>

namespace engine {

std::size_t FrameAccumulator::advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0) return 0;
  seconds_ += seconds;
  const auto due = static_cast<std::uint64_t>(std::llround(seconds_ * rate_));
  const std::uint64_t frames = due > frames_ ? due - frames_ : 0;
  frames_ += frames;
  return static_cast<std::size_t>(frames);
}

}  // namespace engine
