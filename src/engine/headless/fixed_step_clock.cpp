/*
 * Derives the frame step from the frame rate, which must be above zero, and in a paced run sleeps
 * after each frame until its deadline.
 */
#include "engine/headless/fixed_step_clock.h"

#include <thread>

namespace engine {

FixedStepClock::FixedStepClock(double fps, bool paced)
    : step_(static_cast<float>(1.0 / fps)),
      exactStep_(1.0 / fps),
      paced_(paced),
      period_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / fps))),
      next_(std::chrono::steady_clock::now()) {}

void FixedStepClock::afterFrame() {
  if (!paced_) return;
  // Deadlines advance from the previous deadline, not from now, so a late frame is made up for:
  // sleep_until returns at once for a time already past.
  next_ += period_;
  std::this_thread::sleep_until(next_);
}

}  // namespace engine
