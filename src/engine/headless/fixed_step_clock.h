#pragma once

#include <chrono>

#include "engine/platform/frame_clock.h"

namespace engine {

// Every frame lasts exactly 1/fps seconds of game time. Unpaced, frames run back to back
// as fast as they can and never read the wall clock, so a run repeats exactly; paced, each
// frame also waits for its moment on the wall clock (watching a headless run live).
class FixedStepClock final : public FrameClock {
 public:
  explicit FixedStepClock(double fps, bool paced = false);
  float frameDelta() override { return step_; }
  double preciseDelta(float) const override { return exactStep_; }
  void afterFrame() override;

 private:
  float step_;
  double exactStep_;
  bool paced_;
  std::chrono::steady_clock::duration period_;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace engine
