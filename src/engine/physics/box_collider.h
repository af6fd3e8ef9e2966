#pragma once

#include "engine/base/vector_math.h"
#include "engine/scene/component.h"

namespace engine {

// A 3-D box collider: a box of `size` around `center`, in the scene object's local space.
// Colliders are not behaviours, yet they have their own on/off switch: a switched-off
// collider takes no part in physics queries.
class BoxCollider : public Component {
  ENGINE_CLASS(BoxCollider, Component)
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  bool enabled = true;

  bool isEnabled() const override { return enabled; }
  void setEnabled(bool value);

  static void DeclareFields(FieldList<BoxCollider>& fields) {
    fields.stored<&BoxCollider::center>("center")
        .stored<&BoxCollider::size>("size")
        .stored<&BoxCollider::enabled>("enabled");
  }
};

}  // namespace engine
