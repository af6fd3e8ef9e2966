/*
 * Turns pointer input into a swipe state that other code can poll. Start fixes the direction and
 * the collider once; Update casts the pointer's ray and takes one branch per frame, press, hold or
 * release. The press frame therefore only records the starting point, and a magnitude follows in a
 * later frame.
 */
#include "gestures/swipe_gesture.h"

#include <cmath>

#include "engine/camera/view_mapping.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "gestures/trace_rounding.h"

ENGINE_DEFINE_CLASS(SwipeGesture, "SwipeGesture")

namespace {

float dot(engine::Vector3 a, engine::Vector3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

engine::Vector3 normalized(engine::Vector3 v) {
  const float length = std::sqrt(dot(v, v));
  // A vector without length, or with a NaN length, gives the zero vector instead of a division by
  // zero.
  if (!(length > 0)) return {};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

void SwipeGesture::Start() {
  const engine::GameObject* marker = directionMarker.get();
  if (marker == nullptr) return;
  // Measured once: later movement of the marker or of this object does not turn the direction.
  targetDirection = normalized(marker->transform().position() - transform().position());
  myCollider = gameObject()->GetComponent<engine::BoxCollider2D>();
}

void SwipeGesture::Update() {
  engine::World& scene = *world();
  const engine::Input& input = scene.input();
  const engine::Ray ray = engine::screenPointToRay(scene, input.pointerPosition);
  if (input.pointerDown) {
    const engine::BoxCollider2D* own = myCollider.get();
    const auto hit =
        engine::raycast2D(scene, {ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
    if (own != nullptr && hit && hit->collider == own) {
      initialPosition = {hit->point.x, hit->point.y, 1.0f};
      isSwiping = true;
      if (trace().enabled())
        trace().record("swipe", {{"object", std::string(objectName())}, {"state", "start"}});
    }
  } else if (input.pointerHeld) {
    if (!isSwiping) return;
    const engine::Vector3 d = ray.point(1.0f) - initialPosition;
    const float along = dot(d, targetDirection);
    // Sideways travel drops out: 3 units along the direction and 4 across it give 0.3, while 3
    // units backwards give 0.
    currentMagnitude = dot(normalized(d), targetDirection) >= 0 ? std::abs(along) * 0.1f : 0.0f;
  } else if (input.pointerUp) {
    // Recorded before the reset below, while the final magnitude is still there.
    if (isSwiping && trace().enabled())
      trace().record("swipe", {{"object", std::string(objectName())},
                               {"state", "end"},
                               {"magnitude", traceRounded(currentMagnitude)}});
    isSwiping = false;
    currentMagnitude = 0.0f;
  }
}
