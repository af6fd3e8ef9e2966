#pragma once

#include "engine/base/vector_math.h"
#include "engine/camera/camera.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {

// A screen-space layer of UI widgets drawn over the scene. Canvases draw in order of
// `sortingOrder`, lowest first (equal orders in scene order), so the highest is in front and
// is the first the pointer meets. The widgets below a canvas are laid out in reference
// pixels from the bottom-left of a `referenceResolution` screen, scaled to the real screen
// by the smaller of its width and height ratios and centred on the other axis. A canvas
// bound to a `camera` shows (and meets the pointer) only while that camera is enabled: the
// loading screen is such a canvas on the loading camera.
class Canvas : public Behaviour {
  ENGINE_CLASS(Canvas, Behaviour)
 public:
  int32_t sortingOrder = 0;
  Vector2 referenceResolution{1024, 768};
  Ref<Camera> camera;

  // Enabled, and its camera (unless it has none, or it is gone) enabled too.
  bool shows() const;

  static void DeclareFields(FieldList<Canvas>& fields) {
    fields.stored<&Canvas::sortingOrder>("sortingOrder")
        .stored<&Canvas::referenceResolution>("referenceResolution")
        .stored<&Canvas::camera>("camera");
  }
  static bool ValidateLoaded(const Canvas& canvas, LoadContext& context);
};

}  // namespace engine
