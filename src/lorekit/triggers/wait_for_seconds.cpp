/*
 * Adds up frame time, one check at a time.
 */
#include "lorekit/triggers/wait_for_seconds.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::WaitForSeconds, "Brimwood.Lorekit.WaitForSeconds")

namespace Brimwood::Lorekit {

bool WaitForSeconds::CheckConditions() {
  const engine::World* world = this->world();
  // Added before comparing: with frames of 0.25 and a wait of 0.6, the third check passes at 0.75.
  elapsedTime += world ? world->time().deltaTime : 0.0f;
  return elapsedTime >= secondsToWait;
}

}  // namespace Brimwood::Lorekit
