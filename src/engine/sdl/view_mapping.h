#pragma once

#include "engine/base/vector_math.h"

namespace engine {

class Camera;

// How many sprite pixels make one world unit: a sprite of 100 x 100 pixels is one unit square
// in the scene, whatever the screen.
inline constexpr float kSpritePixelsPerUnit = 100;

// Half the view height in world units when the scene has no camera (a camera's default).
inline constexpr float kDefaultOrthographicSize = 5;

// Maps the scene's world units onto a screen of pixels for an orthographic camera: the
// camera's position is the centre of the screen, the view is 2 x orthographicSize units high
// and as wide as the screen's aspect makes it. Screen coordinates here are the renderer's:
// origin top-left, y down. (The camera's rotation and scale are not applied.)
struct ViewMapping {
  float screenWidth = 0;
  float screenHeight = 0;
  float pixelsPerUnit = 1;  // screen pixels per world unit
  Vector2 cameraPosition;

  Vector2 worldToScreen(Vector3 world) const {
    return {screenWidth / 2 + (world.x - cameraPosition.x) * pixelsPerUnit,
            screenHeight / 2 - (world.y - cameraPosition.y) * pixelsPerUnit};
  }
  // Screen pixels covered by `spritePixels` pixels of a sprite at scale 1.
  float spriteToScreen(float spritePixels) const {
    return spritePixels / kSpritePixelsPerUnit * pixelsPerUnit;
  }
};

// The mapping for `camera` (its transform's world position and orthographicSize), or the
// default view centred on the origin when `camera` is null. A size of zero or less falls
// back to the default so nothing divides by zero.
ViewMapping viewFor(const Camera* camera, float screenWidth, float screenHeight);

// A UI position (pixels from the bottom-left) in renderer coordinates (from the top-left).
inline Vector2 uiToScreen(Vector3 ui, float screenHeight) {
  return {ui.x, screenHeight - ui.y};
}

}  // namespace engine
