/*
 * Combines the received value with this frame's pointer input.
 */
#include "lorekit/triggers/wait_for_string_or_click.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::WaitForStringOrClick,
                    "Brimwood.Lorekit.WaitForStringOrClick")

namespace Brimwood::Lorekit {

bool WaitForStringOrClick::CheckConditions() {
  // Tested first, so a matching value passes even without a world; a click needs one.
  if (receivedMatches(triggerString, stringToWaitFor)) return true;
  engine::World* world = this->world();
  return world != nullptr && world->input().primaryWentDown();
}

}  // namespace Brimwood::Lorekit
