#pragma once

#include "engine/scene/component.h"

namespace engine {

// A camera looking at the scene. Cameras draw in order of `depth`, lowest first, so the
// highest depth ends up in front; `orthographicSize` is half the height of the view in
// world units.
class Camera : public Behaviour {
  ENGINE_CLASS(Camera, Behaviour)
 public:
  float orthographicSize = 5;
  float depth = 0;

  static void DeclareFields(FieldList<Camera>& fields) {
    fields.stored<&Camera::orthographicSize>("orthographicSize").stored<&Camera::depth>("depth");
  }
};

}  // namespace engine
