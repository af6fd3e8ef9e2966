#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vector_math.h"

namespace engine {

class Sprite;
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
  // Draws the world's active scene and shows it. A display that draws shows nothing new for
  // a frame in which nothing that shows changed.
  virtual void present(const World& world) = 0;
  // How many frames were shown so far (a headless display counts every frame).
  virtual uint64_t framesPresented() const = 0;
  // Makes what drawing the sprite needs (a texture) before the frame that first shows it,
  // a slice per frame (continuePreparing); nothing where nothing is drawn.
  virtual void prepare(const Sprite&) {}
  // Goes on with this frame's slice of what prepare began.
  virtual void continuePreparing() {}
  // Whether frames are drawn (pictures are decoded only where they are).
  virtual bool draws() const { return false; }
  // The last shown frame; an error where nothing is drawn.
  virtual Result<Screenshot> screenshot() = 0;
  // In pixels.
  virtual Vector2 screenSize() const = 0;
  virtual ScreenOrientation orientation() const = 0;
  // Keeps the screen in one orientation; nullopt lets it follow the device again.
  virtual void lockOrientation(std::optional<ScreenOrientation> orientation) = 0;
};

}  // namespace engine
