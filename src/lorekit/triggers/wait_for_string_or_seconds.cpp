/*
 * Combines the received value with a running time limit.
 */
#include "lorekit/triggers/wait_for_string_or_seconds.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::WaitForStringOrSeconds,
                    "Brimwood.Lorekit.WaitForStringOrSeconds")

namespace Brimwood::Lorekit {

bool WaitForStringOrSeconds::CheckConditions() {
  // Returns before the time is added, so a match passes however much time is left.
  if (receivedMatches(triggerString, stringToWaitFor)) return true;
  const engine::World* world = this->world();
  // Without a world the elapsed time stands still.
  elapsedTime += world ? world->time().deltaTime : 0.0f;
  return elapsedTime >= secondsToWait;
}

}  // namespace Brimwood::Lorekit
