#pragma once

#include <vector>

#include "engine/base/vector_math.h"

namespace engine {

struct Touch {
  int fingerId = 0;
  Vector2 position;  // pixels
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// What the player did this frame, filled by the platform before each frame. "Down" and
// "up" flags hold for exactly the frame in which the change happened.
struct Input {
  Vector2 pointerPosition;  // pixels, origin bottom-left
  bool pointerHeld = false;
  bool pointerDown = false;
  bool pointerUp = false;
  // The pointer is a finger (the first touch), not a mouse: it is over the page only while
  // the finger is down, so it hovers over nothing.
  bool pointerIsTouch = false;
  std::vector<Touch> touches;
  bool backKeyDown = false;
  // In standard gravities, in the device's frame. Until the platform says otherwise the
  // device lies still, face up: the acceleration reads 1 and the gravity tilts nothing.
  Vector3 acceleration{0, 0, -1};
  Vector3 gravity{0, 0, -1};
  // The gyroscope is on (GyroscopeTracking switches it); a platform reads gravity only then.
  bool gyroEnabled = false;
  Vector2 screenSize{1024, 768};

  // Primary button or first touch went down this frame.
  bool primaryWentDown() const {
    return pointerDown || (!touches.empty() && touches.front().phase == Touch::Phase::Began);
  }
  void endFrame() {
    pointerDown = false;
    pointerUp = false;
    backKeyDown = false;
  }
};

}  // namespace engine
