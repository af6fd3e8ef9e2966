#pragma once

#include <cstdint>

namespace engine {

// How far a voice's read position moves per output frame: clipRate / outputRate source
// frames, kept as a whole part and a remainder over outputRate so that no error builds up.
struct SourceStep {
  std::uint32_t clipRate = 1;
  std::uint32_t outputRate = 1;
  std::uint32_t whole = 1;
  std::uint32_t remainder = 0;
  float inverseOutputRate = 1.0f;

  // Same rate: frames map one to one and need no interpolation.
  bool isDirect() const { return whole == 1 && remainder == 0; }

  static SourceStep between(int clipRate, int outputRate) {
    SourceStep step;
    step.clipRate = static_cast<std::uint32_t>(clipRate);
    step.outputRate = static_cast<std::uint32_t>(outputRate);
    step.whole = step.clipRate / step.outputRate;
    step.remainder = step.clipRate % step.outputRate;
    step.inverseOutputRate = 1.0f / static_cast<float>(outputRate);
    return step;
  }
};

// Read position in a clip: `frame` plus `frac / outputRate` of a frame.
struct SourceCursor {
  std::uint64_t frame = 0;
  std::uint32_t frac = 0;

  void advance(const SourceStep& step, std::uint64_t outputFrames) {
    const std::uint64_t numerator = frac + outputFrames * step.clipRate;
    frame += numerator / step.outputRate;
    frac = static_cast<std::uint32_t>(numerator % step.outputRate);
  }
  double seconds(const SourceStep& step) const {
    return (static_cast<double>(frame) + static_cast<double>(frac) / step.outputRate) /
           step.clipRate;
  }
};

}  // namespace engine
