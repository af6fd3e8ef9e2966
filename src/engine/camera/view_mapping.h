#pragma once

#include "engine/base/vector_math.h"

namespace engine {

class Camera;
class World;

// How many sprite pixels make one world unit: a sprite of 100 x 100 pixels is one unit square
// in the scene, whatever the screen.
inline constexpr float kSpritePixelsPerUnit = 100;

// Half the view height in world units when the scene has no camera (a camera's default).
inline constexpr float kDefaultOrthographicSize = 5;

// The one coordinate system of drawing, hit testing and scripted input.
// - World: engine units, x to the right, y up; a sprite's 100 pixels make one unit.
// - The view: an orthographic camera looks along +z; its position is the centre of the
//   screen, the view is 2 x orthographicSize units high (5 when the scene has no camera: a
//   view of 10 units centred on the origin) and as wide as the screen's aspect makes it.
// - Screen pixels of the input (Input, the input timeline): origin at the bottom-left, y up.
//   The renderer's pixels have their origin at the top-left, y down; both have the same
//   scale.
// (The camera's rotation and scale are not applied.)
struct ViewMapping {
  float screenWidth = 0;
  float screenHeight = 0;
  float pixelsPerUnit = 1;  // screen pixels per world unit
  Vector2 cameraPosition;

  float cameraDepth = -10;  // the camera's z: rays start there

  // Renderer pixels (top-left origin).
  Vector2 worldToScreen(Vector3 world) const {
    return {screenWidth / 2 + (world.x - cameraPosition.x) * pixelsPerUnit,
            screenHeight / 2 - (world.y - cameraPosition.y) * pixelsPerUnit};
  }
  // Input pixels (bottom-left origin) to world x and y, at depth z.
  Vector3 inputToWorld(Vector2 input, float z = 0) const {
    return {cameraPosition.x + (input.x - screenWidth / 2) / pixelsPerUnit,
            cameraPosition.y + (input.y - screenHeight / 2) / pixelsPerUnit, z};
  }
  // World to input pixels (bottom-left origin).
  Vector2 worldToInput(Vector3 world) const {
    return {screenWidth / 2 + (world.x - cameraPosition.x) * pixelsPerUnit,
            screenHeight / 2 + (world.y - cameraPosition.y) * pixelsPerUnit};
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

// The main camera: the first enabled camera on an active object, in scene order (the one
// the window draws with); null when there is none.
const Camera* mainCamera(const World& world);

// The view of the world's main camera on the world's screen (Input::screenSize).
ViewMapping mainView(const World& world);

// A ray in world space.
struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 point(float distance) const {
    return {origin.x + direction.x * distance, origin.y + direction.y * distance,
            origin.z + direction.z * distance};
  }
};

// The main camera's ray through an input pixel (bottom-left origin): it starts at the
// camera's depth and looks along +z, so its x-y direction is zero.
Ray screenPointToRay(const World& world, Vector2 input);

// A UI position (pixels from the bottom-left) in renderer coordinates (from the top-left).
inline Vector2 uiToScreen(Vector3 ui, float screenHeight) {
  return {ui.x, screenHeight - ui.y};
}

}  // namespace engine
