/*
 * Decides whether a canvas is visible and checks its loaded reference resolution.
 */
#include "engine/ui/canvas.h"

#include "engine/reflection/load_context.h"

ENGINE_DEFINE_CLASS(engine::Canvas, "engine.Canvas")

namespace engine {

bool Canvas::shows() const {
  if (!enabled) return false;
  const Camera* bound = camera.get();
  return bound == nullptr || bound->enabled;
}

bool Canvas::ValidateLoaded(const Canvas& canvas, LoadContext& context) {
  // Both axes must pass: 1024 by 0 is refused, and so is NaN, which fails every comparison.
  if (canvas.referenceResolution.x > 0 && canvas.referenceResolution.y > 0) return true;
  context.fail("referenceResolution must be more than 0 on both axes");
  return false;
}

}  // namespace engine
