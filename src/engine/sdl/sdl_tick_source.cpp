/*
 * Reads time from SDL's performance counter and waits on it with one sleep followed by a spin.
 */
#include "engine/sdl/sdl_tick_source.h"

#include <SDL.h>

namespace engine {

std::uint64_t SdlTickSource::now() {
  return SDL_GetPerformanceCounter();
}

std::uint64_t SdlTickSource::ticksPerSecond() {
  return SDL_GetPerformanceFrequency();
}

void SdlTickSource::waitFor(std::uint64_t ticks) {
  const std::uint64_t start = now();
  const std::uint64_t perMillisecond = ticksPerSecond() / 1000;
  // With 1000 ticks per millisecond, a wait of 5500 sleeps 5500 / 1000 - 1 = 4 ms and spins
  // through the rest.
  if (perMillisecond > 0 && ticks > 2 * perMillisecond) {
    SDL_Delay(static_cast<Uint32>(ticks / perMillisecond - 1));
  }
  while (now() - start < ticks) {
  }
}

}  // namespace engine
