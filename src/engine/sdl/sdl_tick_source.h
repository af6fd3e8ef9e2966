#pragma once

#include "engine/sdl/tick_source.h"

namespace engine {

// SDL's performance counter. Waits sleep to the deadline, rounded up to the next millisecond,
// and never spin: a frame that starts a millisecond late costs nothing, a core kept busy
// while nothing happens costs the battery.
class SdlTickSource final : public TickSource {
 public:
  std::uint64_t now() override;
  std::uint64_t ticksPerSecond() override;
  void waitFor(std::uint64_t ticks) override;
};

}  // namespace engine
