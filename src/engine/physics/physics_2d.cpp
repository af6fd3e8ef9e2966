/*
 * Answers ray and point queries by testing the box of each enabled collider the world hands over
 * and keeping one best hit. The ray's direction is scaled to unit length first, so the distances
 * compared are in world units. A point query is a ray of zero length: each box containing the
 * point ties at distance 0, and depth, then walk order, picks the winner.
 */
#include "engine/physics/physics_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider_2d.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Where a ray enters a box (slab method): the distance, or none. A start inside gives 0.
std::optional<float> entryDistance(const Bounds& box, Vector2 origin, Vector2 direction) {
  // Starting at 0 drops boxes behind the ray: from x 5 along +1, a box over 2 to 4 gives -3 and
  // -1, so farthest falls below nearest.
  float nearest = 0;
  float farthest = std::numeric_limits<float>::infinity();
  const float low[2] = {box.min().x, box.min().y};
  const float high[2] = {box.max().x, box.max().y};
  const float from[2] = {origin.x, origin.y};
  const float along[2] = {direction.x, direction.y};
  for (int axis = 0; axis < 2; ++axis) {
    // A ray parallel to this axis crosses neither edge, and the division below would be by 0; it
    // only has to start between them.
    if (along[axis] == 0) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return std::nullopt;
      continue;
    }
    float t1 = (low[axis] - from[axis]) / along[axis];
    float t2 = (high[axis] - from[axis]) / along[axis];
    if (t1 > t2) std::swap(t1, t2);
    nearest = std::max(nearest, t1);
    farthest = std::min(farthest, t2);
    if (nearest > farthest) return std::nullopt;
  }
  return nearest;
}

// Whether `a` lies over `b` for a viewer looking along +z: nearer, or as near and later.
bool onTop(const BoxCollider2D& a, const BoxCollider2D& b) {
  // With <= a collider met later at equal z replaces the current best.
  return a.transform().position().z <= b.transform().position().z;
}

}  // namespace

std::optional<RaycastHit2D> raycast2D(const World& world, Vector2 origin, Vector2 direction,
                                      float distance) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  const Vector2 unit =
      length > 0 ? Vector2{direction.x / length, direction.y / length} : Vector2{0, 0};
  std::optional<RaycastHit2D> best;
  world.forEachActiveComponent<BoxCollider2D>([&](BoxCollider2D& collider) {
    if (!collider.enabled) return;
    const auto along = entryDistance(collider.bounds(), origin, unit);
    if (!along || *along > distance) return;
    const bool nearer = best && *along < best->distance;
    const bool asNear = best && *along == best->distance && onTop(collider, *best->collider);
    if (!best || nearer || asNear) {
      best =
          RaycastHit2D{&collider, {origin.x + unit.x * *along, origin.y + unit.y * *along}, *along};
    }
  });
  return best;
}

BoxCollider2D* overlapPoint2D(const World& world, Vector2 point) {
  auto hit = raycast2D(world, point, {0, 0}, 0);
  return hit ? hit->collider : nullptr;
}

}  // namespace engine
