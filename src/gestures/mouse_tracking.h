#pragma once

// Holds `targetObject` to where it was when this component was enabled: while enabled, each
// frame pulls the target's x and y back towards that place by the fraction (frame time) of
// its distance, and holds its z there. Disabling the component glides the target back in a
// straight line over `resetTime` seconds of frame time; the glide runs to its end even
// though tracking is off. It reads no pointer input.

#include "engine/base/vector_math.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class MouseTracking : public engine::Behaviour {
  ENGINE_CLASS(MouseTracking, engine::Behaviour)
 public:
  engine::Vector3 initialCameraPosition;
  bool cameraTrackingEnabled = false;
  engine::Ref<engine::GameObject> targetObject;
  float resetTime = 0.0f;

  void EnableTracking();
  void DisableTracking();

  static void DeclareFields(engine::FieldList<MouseTracking>& fields) {
    fields.runtime<&MouseTracking::initialCameraPosition>("initialCameraPosition")
        .runtime<&MouseTracking::cameraTrackingEnabled>("cameraTrackingEnabled")
        .stored<&MouseTracking::targetObject>("targetObject")
        .stored<&MouseTracking::resetTime>("resetTime");
  }

 protected:
  void OnEnable() override { EnableTracking(); }
  void OnDisable() override { DisableTracking(); }
  void Update() override;

 private:
  engine::Routine ResetPosition();
};
