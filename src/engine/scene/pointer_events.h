#pragma once

// Pointer events on objects, from the primary pointer of the frame's input (a mouse, or the
// first finger). Run by the world once per frame, after Start and before Update.
//
// Delivery rules:
// - The object under the pointer is the one the hit test gives: the topmost enabled 2-D
//   collider on an active object (see engine/physics/physics_2d.h).
// - A mouse hovers: the object under it changes whether a button is held or not. A finger
//   (Input::pointerIsTouch) is over nothing unless it is down, so lifting it leaves.
// - Enter and exit follow the object under the pointer: when it changes, the old object gets
//   OnPointerExit (if it is still alive), then the new one OnPointerEnter.
// - A press on an object sends it OnPointerDown. The release that ends that press sends
//   OnPointerUp to the same object, wherever the pointer is then; a press that began on
//   nothing releases nothing. A pressed object whose collider was switched off still gets
//   its release; a destroyed one gets nothing, and nothing else gets it instead.
// - Within a frame: exit, enter, down, up. Each event reaches each enabled component of the
//   object (isActiveAndEnabled) once, in the object's component order.
// - The page is searched when the pointer moves, presses or releases, and every frame while
//   it is over an object. A still pointer over nothing is not searched again, so an object
//   that moves under it is entered only once the pointer moves.
// The pressed and hovered objects are held by reference, so destroying them is safe.

#include "engine/base/vector_math.h"
#include "engine/object/ref.h"

namespace engine {

class GameObject;
class World;

// The object under an input pixel (origin bottom-left), or null.
using PointerHitTest = GameObject* (*)(const World& world, Vector2 inputPixels);

enum class PointerPhase { Down, Up, Enter, Exit };

class PointerEvents {
 public:
  void deliver(World& world, PointerHitTest hitTest);

 private:
  void send(World& world, GameObject& object, PointerPhase phase, Vector2 position);

  Ref<GameObject> hovered_;
  Ref<GameObject> pressed_;
  // Where the last hit test looked, so that a still pointer over nothing costs nothing.
  bool tested_ = false;
  bool lastOverThePage_ = false;
  Vector2 lastPosition_;
};

}  // namespace engine
