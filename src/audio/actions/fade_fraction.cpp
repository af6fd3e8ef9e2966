/*
 * Gives fades their time step from the running world; without one it is 0, so elapsed time stands
 * still.
 */
#include "audio/actions/fade_fraction.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace Brimwood::Lorekit {

float currentFrameSeconds() {
  const engine::World* world = engine::runningWorld();
  return world ? world->time().deltaTime : 0.0f;
}

}  // namespace Brimwood::Lorekit
