#pragma once

#include "engine/base/vector_math.h"

namespace engine {

// Where the story's screen (its reference resolution, in story pixels) sits in a window's
// drawable: scaled by one factor so that it fits whole, centred, with bars on the two sides
// that are left over. Window pixels count from the top-left, as the renderer's do.
struct Letterbox {
  Vector2 storySize{1024, 768};
  float scale = 1;
  float offsetX = 0;  // window pixels left of the story's screen
  float offsetY = 0;  // window pixels above it

  // The largest fit of `storySize` into `windowSize`. A size of zero or less on either side
  // gives scale 1 at the top-left, so nothing divides by zero.
  static Letterbox fit(Vector2 storySize, Vector2 windowSize);

  // A story pixel (renderer orientation: top-left origin, y down) in window pixels.
  Vector2 toWindow(Vector2 story) const {
    return {offsetX + story.x * scale, offsetY + story.y * scale};
  }
  // A window pixel (top-left origin) as an input position of the story: pixels from the
  // bottom-left of the story's screen, y up, kept on the screen (a press on a bar counts
  // at the nearest edge). The top row of story pixels reads height - 1.
  Vector2 windowToInput(Vector2 window) const;
};

}  // namespace engine
