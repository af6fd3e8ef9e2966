#pragma once

#include <cmath>

#include "engine/base/vector_math.h"

namespace engine {

// An axis-aligned box in world space: its centre and half its size on each axis.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // On x and y only; a point on an edge is inside.
  bool contains2D(Vector2 point) const {
    return std::abs(point.x - center.x) <= extents.x && std::abs(point.y - center.y) <= extents.y;
  }
  // On x and y only: each box's low end is at most the other's high end on both axes, so
  // boxes that merely touch along an edge or at a corner overlap.
  bool overlaps2D(const Bounds& other) const {
    return min().x <= other.max().x && other.min().x <= max().x && min().y <= other.max().y &&
           other.min().y <= max().y;
  }
};

}  // namespace engine
