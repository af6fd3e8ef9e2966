/*
 * Gives the fades their time step, read from the world's clock.
 */
#include "audio/actions/fade_fraction.h"

#include "engine/scene/world.h"

namespace Brimwood::Lorekit {

float currentFrameSeconds(const engine::World* world) {
  return world ? world->time().deltaTime : 0.0f;
}

}  // namespace Brimwood::Lorekit
