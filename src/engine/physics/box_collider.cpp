/*
 * Registers the class by name and reports the switch only when it changes.
 */
#include "engine/physics/box_collider.h"

ENGINE_DEFINE_CLASS(engine::BoxCollider, "engine.BoxCollider")

namespace engine {

void BoxCollider::setEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  onSwitched(value);
}

}  // namespace engine
