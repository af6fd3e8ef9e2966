#pragma once

// Measures a swipe that begins on the object's box collider, along the direction from the
// object towards `directionMarker`.
//
// A press whose ray meets this object's collider first starts the swipe there. While the
// pointer is held, `currentMagnitude` is one tenth of the world distance the pointer has
// travelled along the direction (0 while it is behind the starting point); a release ends
// the swipe and clears it. Without `directionMarker` there is no direction and no collider,
// so no swipe ever starts.

#include "engine/base/vector_math.h"
#include "engine/object/ref.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class SwipeGesture : public engine::Behaviour {
  ENGINE_CLASS(SwipeGesture, engine::Behaviour)
 public:
  bool isSwiping = false;
  engine::Vector3 initialPosition;
  engine::Vector3 targetDirection;
  float currentMagnitude = 0.0f;
  engine::Ref<engine::BoxCollider2D> myCollider;
  engine::Ref<engine::GameObject> directionMarker;

  float GetCurrentMagnitude() const { return currentMagnitude; }
  bool IsSwiping() const { return isSwiping; }

  static void DeclareFields(engine::FieldList<SwipeGesture>& fields) {
    fields.runtime<&SwipeGesture::isSwiping>("isSwiping")
        .runtime<&SwipeGesture::initialPosition>("initialPosition")
        .runtime<&SwipeGesture::targetDirection>("targetDirection")
        .runtime<&SwipeGesture::currentMagnitude>("currentMagnitude")
        .runtime<&SwipeGesture::myCollider>("myCollider")
        .stored<&SwipeGesture::directionMarker>("directionMarker");
  }

 protected:
  void Start() override;
  void Update() override;
};
