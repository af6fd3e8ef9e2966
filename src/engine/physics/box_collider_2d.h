#pragma once

#include "engine/base/vector_math.h"
#include "engine/physics/bounds.h"
#include "engine/scene/component.h"

namespace engine {

// A 2-D box collider: a box of `size` whose centre is `offset` from the object's position,
// both in the object's local units, so the box follows the object's world position and
// scale. The box stays axis-aligned: the object's rotation does not turn it. A switched-off
// collider is met by no query and no pointer.
class BoxCollider2D : public Component {
  ENGINE_CLASS(BoxCollider2D, Component)
 public:
  Vector2 size{1, 1};
  Vector2 offset;
  bool enabled = true;

  bool isEnabled() const override { return enabled; }
  void setEnabled(bool value);
  // The box in world space; z is the object's, with no depth. Also for a switched-off
  // collider.
  Bounds bounds() const;

  static void DeclareFields(FieldList<BoxCollider2D>& fields) {
    fields.stored<&BoxCollider2D::size>("size")
        .stored<&BoxCollider2D::offset>("offset")
        .stored<&BoxCollider2D::enabled>("enabled");
  }
};

}  // namespace engine
