#pragma once

// Float to whole pixels for the renderers. A cast of a float beyond int's range is undefined
// (a story may place an object at 3e38), so the value is clamped first, to a range no screen
// comes near, and NaN counts as 0.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr double kMaxPixelCoordinate = 1 << 29;

inline double clampedPixelValue(double value) {
  if (std::isnan(value)) return 0;
  return std::clamp(value, -kMaxPixelCoordinate, kMaxPixelCoordinate);
}

// Rounded to the nearest pixel.
inline int roundedPixel(double value) {
  return static_cast<int>(std::lround(clampedPixelValue(value)));
}
inline int floorPixel(double value) {
  return static_cast<int>(std::floor(clampedPixelValue(value)));
}
inline int ceilPixel(double value) {
  return static_cast<int>(std::ceil(clampedPixelValue(value)));
}

}  // namespace engine
