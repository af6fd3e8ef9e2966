#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vector_math.h"

namespace engine {

class World;

enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

// "landscape-left", "landscape-right", "portrait", "portrait-upside-down": as the input
// timeline and the trace write them.
inline const char* orientationName(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::LandscapeLeft:
      return "landscape-left";
    case ScreenOrientation::LandscapeRight:
      return "landscape-right";
    case ScreenOrientation::Portrait:
      return "portrait";
    case ScreenOrientation::PortraitUpsideDown:
      return "portrait-upside-down";
  }
  return "landscape-left";
}

// Pixels of one shown frame, top row first, 4 bytes (R, G, B, A) per pixel.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Where frames are shown.
// [x] window (SDL): draws the active scene, screenshots read back the shown frame
// [x] headless: draws nothing; a fixed screen size and orientation from the run's options
class Display {
 public:
  virtual ~Display() = default;
  // Draws the world's active scene and shows it.
  virtual void present(const World& world) = 0;
  // The last shown frame; an error where nothing is drawn.
  virtual Result<Screenshot> screenshot() = 0;
  // In pixels.
  virtual Vector2 screenSize() const = 0;
  virtual ScreenOrientation orientation() const = 0;
  // Keeps the screen in one orientation; nullopt lets it follow the device again.
  virtual void lockOrientation(std::optional<ScreenOrientation> orientation) = 0;
};

}  // namespace engine
