/*
 * Derives world placement from local values by walking up the parents on each call. Nothing is
 * cached, so a change to a parent shows at once and the cost grows with depth. setPosition undoes
 * the mapping that transformPoint applies.
 */
#include "engine/scene/transform.h"

#include <cmath>
#include <numbers>

#include "engine/scene/game_object.h"

ENGINE_DEFINE_CLASS(engine::Transform, "engine.Transform")

namespace engine {

Transform* Transform::parent() const {
  GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

// Scales first, then rotates about the depth axis, then moves; another order would give other
// points under uneven scale.
Vector3 Transform::transformPoint(Vector3 local) const {
  const Vector3 scale = lossyScale();
  const float radians = rotation() * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vector3 scaled{local.x * scale.x, local.y * scale.y, local.z * scale.z};
  const Vector3 origin = position();
  return {origin.x + c * scaled.x - s * scaled.y, origin.y + s * scaled.x + c * scaled.y,
          origin.z + scaled.z};
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vector3 worldPosition) {
  const Transform* p = parent();
  if (p == nullptr) {
    localPosition = worldPosition;
    return;
  }
  // Undoes the parent's move, rotation and scale in that order. With the parent at (10, 0), turned
  // 90 degrees and scaled by 2, world (10, 4) gives delta (0, 4) and local (2, 0).
  const Vector3 delta = worldPosition - p->position();
  const float radians = -p->rotation() * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vector3 scale = p->lossyScale();
  // An axis the parent scales to zero has no inverse, so its local value becomes 0.
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localPosition = {divide(c * delta.x - s * delta.y, scale.x),
                   divide(s * delta.x + c * delta.y, scale.y), divide(delta.z, scale.z)};
}

float Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() + localRotation : localRotation;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (p == nullptr) return localScale;
  const Vector3 s = p->lossyScale();
  return {s.x * localScale.x, s.y * localScale.y, s.z * localScale.z};
}

}  // namespace engine
