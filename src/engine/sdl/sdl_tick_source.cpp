/*
 * Reads time from SDL's performance counter and sleeps in whole milliseconds.
 */
#include "engine/sdl/sdl_tick_source.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

std::uint64_t SdlTickSource::now() {
  return SDL_GetPerformanceCounter();
}

std::uint64_t SdlTickSource::ticksPerSecond() {
  return SDL_GetPerformanceFrequency();
}

void SdlTickSource::waitFor(std::uint64_t ticks) {
  // At 1,000,000 ticks a second, 1500 ticks become 2499 / 1000 = 2 ms; the minimum of 1 prevents
  // division by zero.
  const std::uint64_t perMillisecond = std::max<std::uint64_t>(ticksPerSecond() / 1000, 1);
  const std::uint64_t milliseconds = (ticks + perMillisecond - 1) / perMillisecond;
  if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

}  // namespace engine
