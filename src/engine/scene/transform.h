#pragma once

#include "engine/base/vector_math.h"
#include "engine/scene/component.h"

namespace engine {

// Position, scale and rotation about the depth axis of a scene object, relative to its
// parent. Every scene object has exactly one, made with it.
class Transform final : public Component {
  ENGINE_CLASS(Transform, Component)
 public:
  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees, counter-clockwise about the depth axis

  Transform* parent() const;
  Vector3 position() const;  // world position
  void setPosition(Vector3 worldPosition);
  float rotation() const;  // world rotation in degrees
  Vector3 lossyScale() const;
  // World position of a point given in this transform's local space.
  Vector3 transformPoint(Vector3 local) const;

  static void DeclareFields(FieldList<Transform>& fields) {
    fields.stored<&Transform::localPosition>("localPosition")
        .stored<&Transform::localScale>("localScale")
        .stored<&Transform::localRotation>("localRotation")
        .property<&Transform::position, &Transform::setPosition>("position");
  }
};

}  // namespace engine
