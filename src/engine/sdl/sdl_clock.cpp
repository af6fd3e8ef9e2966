/*
 * Measures frame deltas and paces frames from one tick source. frameDelta() has to run first,
 * since its first call sets the schedule that afterFrame() then moves on by one period per frame.
 */
#include "engine/sdl/sdl_clock.h"

#include <algorithm>

#include "engine/sdl/sdl_tick_source.h"

namespace engine {

SdlClock::SdlClock(const SdlClockSettings& settings, std::unique_ptr<TickSource> source)
    : source_(source ? std::move(source) : std::make_unique<SdlTickSource>()),
      settings_(settings),
      frequency_(std::max<std::uint64_t>(source_->ticksPerSecond(), 1)) {
  if (settings_.targetFps > 0) {
    period_ = static_cast<std::uint64_t>(static_cast<double>(frequency_) / settings_.targetFps);
  }
}

float SdlClock::frameDelta() {
  const std::uint64_t now = source_->now();
  if (!started_) {
    started_ = true;
    last_ = now;
    next_ = now;
    const double fps = settings_.targetFps > 0 ? settings_.targetFps : 60.0;
    return std::min(static_cast<float>(1.0 / fps), settings_.maxDelta);
  }
  const double seconds = static_cast<double>(now - last_) / static_cast<double>(frequency_);
  last_ = now;
  return std::clamp(static_cast<float>(seconds), 0.0f, settings_.maxDelta);
}

void SdlClock::afterFrame() {
  if (period_ == 0 || !started_) return;
  // The step is taken from the schedule and not from now, so small errors in waiting do not add
  // up.
  next_ += period_;
  const std::uint64_t now = source_->now();
  if (now >= next_) {
    // With a period of 20 ticks, being 5 late keeps the schedule, while being 25 late restarts it.
    if (now - next_ > period_) next_ = now;
    return;
  }
  source_->waitFor(next_ - now);
}

}  // namespace engine
