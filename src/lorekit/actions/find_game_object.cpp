/*
 * Searches the sequence's world by name when enabled and shares the result through the sequence's
 * runtime table.
 */
#include "lorekit/actions/find_game_object.h"

#include "lorekit/lorekit_sequence.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::FindGameObject, "Brimwood.Lorekit.FindGameObject")

namespace Brimwood::Lorekit {

void FindGameObject::DoEnable(LorekitSequence& aParentSequence) {
  const engine::World* world = aParentSequence.world();
  // A sequence without a world counts as nothing found.
  engine::GameObject* found = world ? world->find(gameObjectName) : nullptr;
  if (found != nullptr) aParentSequence.runtimeObjects[key] = engine::Ref<engine::Object>(found);
}

}  // namespace Brimwood::Lorekit
