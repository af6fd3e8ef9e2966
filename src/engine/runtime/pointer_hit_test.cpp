/*
 * Picks the object for a pointer position by asking the UI first and the 2-D physics only when no
 * widget answers.
 */
#include "engine/runtime/pointer_hit_test.h"

#include "engine/camera/view_mapping.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_layout.h"

namespace engine {

GameObject* objectUnderPointer(const World& world, Vector2 inputPixels) {
  // The UI lies in front of the page.
  if (GameObject* widget = uiObjectAt(world, inputPixels)) return widget;
  const Ray ray = screenPointToRay(world, inputPixels);
  // The cast is flat, so the ray's z parts are dropped.
  const auto hit =
      raycast2D(world, {ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
  return hit ? hit->collider->gameObject() : nullptr;
}

}  // namespace engine
