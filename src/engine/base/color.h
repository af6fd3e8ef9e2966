#pragma once

namespace engine {

// Red, green, blue and opacity, each from 0 to 1. In story files: {"r": 1, "g": 0.5, "b": 0,
// "a": 1}, a missing part being 1.
struct Rgba {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace engine
