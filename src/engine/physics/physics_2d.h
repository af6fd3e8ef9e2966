#pragma once

// Queries of the active scene's 2-D box colliders. Only enabled colliders on active objects
// take part. Where several colliders are met, the topmost wins: the one whose object is
// nearest the viewer (lowest z, as the camera looks along +z), and among equals the one that
// comes last in the scene's order (drawn last, so on top).

#include <limits>
#include <optional>

#include "engine/base/vector_math.h"

namespace engine {

class BoxCollider2D;
class World;

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vector2 point;       // where the ray meets the box (the start point when it lies inside)
  float distance = 0;  // along the ray from its start
};

// The first collider a ray from `origin` along `direction` meets within `distance`. A zero
// direction asks which collider contains `origin`: what a camera looking straight along
// the depth axis sees under a screen point.
std::optional<RaycastHit2D> raycast2D(const World& world, Vector2 origin, Vector2 direction,
                                      float distance = std::numeric_limits<float>::infinity());

// The topmost collider containing `point` (edges included); null when none does.
BoxCollider2D* overlapPoint2D(const World& world, Vector2 point);

}  // namespace engine
