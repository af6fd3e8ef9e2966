#pragma once

#include <algorithm>

namespace engine {
class World;
}

namespace Brimwood::Lorekit {

// How far a fade of fadeTime seconds has come after elapsed seconds, from 0 to 1. A fade
// without length is complete at once, so its first step already sets the final volume.
inline float fadeFraction(float elapsed, float fadeTime) {
  if (!(fadeTime > 0.0f)) return 1.0f;
  return std::clamp(elapsed / fadeTime, 0.0f, 1.0f);
}

// The length of the frame `world` is running, which a fade adds to its elapsed time at each
// step; 0 without a world.
float currentFrameSeconds(const engine::World* world);

}  // namespace Brimwood::Lorekit
