/*
 * Fits the story's screen into a window and maps window pixels back to story input.
 */
#include "engine/camera/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(Vector2 storySize, Vector2 windowSize) {
  Letterbox box;
  box.storySize = storySize;
  // Written as a negated test so that NaN sizes are caught too.
  if (!(storySize.x > 0 && storySize.y > 0 && windowSize.x > 0 && windowSize.y > 0)) return box;
  // The tighter side decides: 1024 x 768 in 1920 x 1080 gives min(1.875, 1.40625), a picture 1440
  // wide and offsetX 240.
  box.scale = std::min(windowSize.x / storySize.x, windowSize.y / storySize.y);
  // Whole pixels, so the bars and the picture's edges are crisp.
  box.offsetX = std::floor((windowSize.x - storySize.x * box.scale) / 2);
  box.offsetY = std::floor((windowSize.y - storySize.y * box.scale) / 2);
  return box;
}

Vector2 Letterbox::windowToInput(Vector2 window) const {
  const float x = (window.x - offsetX) / scale;
  const float y = (window.y - offsetY) / scale;
  const float right = std::max(0.0f, storySize.x - 1);
  const float top = std::max(0.0f, storySize.y - 1);
  return {std::clamp(x, 0.0f, right), std::clamp(top - y, 0.0f, top)};
}

}  // namespace engine
