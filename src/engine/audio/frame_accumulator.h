#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Turns frame times (seconds per engine frame) into whole audio frames without drift: after
// any sequence of steps, the frames handed out add up to round(total seconds x rate).
// Negative and non-finite steps count as 0 seconds.
class FrameAccumulator {
 public:
  explicit FrameAccumulator(int rate) : rate_(rate) {}

  std::size_t advance(double seconds);

  int rate() const { return rate_; }
  double totalSeconds() const { return seconds_; }
  std::uint64_t totalFrames() const { return frames_; }

 private:
  int rate_;
  double seconds_ = 0.0;
  std::uint64_t frames_ = 0;
};

}  // namespace engine
