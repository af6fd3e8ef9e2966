#pragma once

// Real frame times.
// [x] frame deltas measured on a monotonic clock (SDL's performance counter), clamped to
//     [0, maxDelta]; the first frame is one target frame long
// [x] pacing to targetFps: afterFrame() waits until the frame's moment; a frame that ran late
//     starts the next at once, and after falling more than a frame behind the schedule
//     starts over from now, so there is no burst of catching up

#include <cstdint>
#include <memory>

#include "engine/platform/frame_clock.h"
#include "engine/sdl/tick_source.h"

namespace engine {

struct SdlClockSettings {
  // Frames per second the clock waits for in afterFrame(); 0 does not wait (let vsync pace).
  double targetFps = 60;
  // The longest frame delta handed to the game: a stall (a breakpoint, a slow load, the app
  // in the background) then moves the story on by this much, not by the whole pause.
  float maxDelta = 0.1f;
};

class SdlClock final : public FrameClock {
 public:
  explicit SdlClock(const SdlClockSettings& settings = {},
                    std::unique_ptr<TickSource> source = nullptr);

  float frameDelta() override;
  void afterFrame() override;

 private:
  std::unique_ptr<TickSource> source_;
  SdlClockSettings settings_;
  std::uint64_t period_ = 0;  // ticks per frame; 0: no pacing
  std::uint64_t frequency_ = 1;
  std::uint64_t last_ = 0;
  std::uint64_t next_ = 0;
  bool started_ = false;
};

}  // namespace engine
