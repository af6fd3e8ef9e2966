#include "lorekit/triggers/wait_for_string_or_click.h"

#include "engine/runtime/runtime.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::WaitForStringOrClick,
                    "Brimwood.Lorekit.WaitForStringOrClick")

namespace Brimwood::Lorekit {

bool WaitForStringOrClick::CheckConditions() {
  if (receivedMatches(triggerString, stringToWaitFor)) return true;
  engine::World* world = engine::runningWorld();
  return world != nullptr && world->input().primaryWentDown();
}

}  // namespace Brimwood::Lorekit
