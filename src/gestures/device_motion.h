#pragma once

#include <cmath>

#include "engine/base/vector_math.h"

// A device at rest reads an acceleration of about 1 (standard gravity); a shake reads more
// than this.
inline constexpr float kShakeThreshold = 1.5f;

inline float accelerationLength(engine::Vector3 a) {
  return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
