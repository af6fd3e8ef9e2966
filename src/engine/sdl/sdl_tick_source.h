#pragma once

#include "engine/sdl/tick_source.h"

namespace engine {

// SDL's performance counter. Waits sleep for the whole milliseconds but the last and spin
// through the rest, as sleeps overshoot by up to a millisecond or more.
class SdlTickSource final : public TickSource {
 public:
  std::uint64_t now() override;
  std::uint64_t ticksPerSecond() override;
  void waitFor(std::uint64_t ticks) override;
};

}  // namespace engine
