/*
 * Registers the class and computes the world box afresh from the transform on each call.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/scene/transform.h"

ENGINE_DEFINE_CLASS(engine::BoxCollider2D, "engine.BoxCollider2D")

namespace engine {

void BoxCollider2D::setEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  onSwitched(value);
}

Bounds BoxCollider2D::bounds() const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  const Vector3 position = t.position();
  Bounds box;
  box.center = {position.x + offset.x * scale.x, position.y + offset.y * scale.y, position.z};
  // A mirrored object has a negative scale; abs keeps the half sizes positive: size 2 at scale -3
  // gives 3.
  box.extents = {std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2, 0};
  return box;
}

}  // namespace engine
