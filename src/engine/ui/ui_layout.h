#pragma once

// Where UI widgets stand on the screen, and which one the pointer meets. The window draws
// with the same placement that the pointer is tested against.
//
// A widget's object belongs to the nearest Canvas on it or above it. Its place is the sum of
// the local positions from the canvas object's children down to it (the canvas object
// itself stands at the origin), in reference pixels from the bottom-left; its scale is the
// product of the local scales on the way. Both are then mapped to the screen by the canvas.

#include "engine/base/vector_math.h"

namespace engine {

class Canvas;
class GameObject;
class World;

struct UiPlacement {
  const Canvas* canvas = nullptr;
  Vector2 centre;       // screen pixels, origin bottom-left
  Vector2 scale{1, 1};  // screen pixels per sprite pixel, signed (negative mirrors)
  float rotation = 0;   // degrees counter-clockwise
  float alpha = 1;      // product of the UI groups' alphas
  bool blocksRaycasts = true;
  bool interactable = true;
};

// The placement of `object` on a screen of `screenSize` pixels; false when it lies on no
// enabled canvas (it is then drawn where its own local position says, and never hit).
bool placeOnCanvas(const GameObject& object, Vector2 screenSize, UiPlacement& placement);

// The UI object the pointer meets at an input pixel (origin bottom-left), or null: on the
// front-most canvas, the last-drawn image under the pointer whose UI groups block the
// pointer; then the nearest object from it up to its canvas that has a Button or a
// UIEventRelay, or the image's own object when none has (it still hides what lies behind).
GameObject* uiObjectAt(const World& world, Vector2 inputPixels);

// Whether the widgets of `object` may react: every UI group from it up to its canvas is
// interactable.
bool uiInteractable(const GameObject& object);

}  // namespace engine
