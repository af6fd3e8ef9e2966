#include "engine/physics/box_collider.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(engine::BoxCollider, "engine.BoxCollider")

namespace engine {

void BoxCollider::setEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Keeps the world's enable bookkeeping in step, as for behaviours.
  World* world = gameObject() ? gameObject()->world() : nullptr;
  if (world == nullptr || !hasAwoken() || !gameObject()->activeInHierarchy() || !isAlive()) return;
  if (value) {
    world->notifyEnable(*this);
  } else {
    world->notifyDisable(*this);
  }
}

}  // namespace engine
