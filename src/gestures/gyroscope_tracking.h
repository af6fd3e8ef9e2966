#pragma once

// Steers the object by tilting the device: while tracking is on, every frame the object moves
// by the gyroscope's gravity (x and y) times `scaler`, kept inside an area of the screen.
//
// The area is `sizePercentage` of the screen's width and height, centred, then shifted by
// `offsetPercentage` of the screen's width (to the right) and height (downwards); both are
// given in percent and clamped once when the component starts. With a keep-on-screen flag the
// whole box collider stays inside the area on that axis, not just the object's origin. The
// area is computed at each EnableTracking from the screen and main camera of that moment.
// While tracking, a landscape screen is held in its orientation; DisableTracking lets the
// screen rotate again and leaves the object where it is.
//
// The step is per frame, not per second. On a device without a gyroscope the object moves by
// whatever gravity the platform reports (headless: the input timeline's tilt, else none).

#include "engine/base/vector_math.h"
#include "engine/object/ref.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/component.h"

class GyroscopeTracking : public engine::Behaviour {
  ENGINE_CLASS(GyroscopeTracking, engine::Behaviour)
 public:
  engine::Vector3 upperLeftBounds;
  engine::Vector3 lowerRightBounds;
  engine::Vector3 startingPosition;
  engine::Ref<engine::BoxCollider2D> myCollider;
  bool trackingEnabled = false;
  float scaler = 1.0f;
  engine::Vector2 sizePercentage;
  engine::Vector2 offsetPercentage;
  bool keepOnScreenHorizontal = false;
  bool keepOnScreenVertical = false;

  void EnableTracking();
  void DisableTracking();

  static void DeclareFields(engine::FieldList<GyroscopeTracking>& fields) {
    fields.runtime<&GyroscopeTracking::upperLeftBounds>("upperLeftBounds")
        .runtime<&GyroscopeTracking::lowerRightBounds>("lowerRightBounds")
        .runtime<&GyroscopeTracking::startingPosition>("startingPosition")
        .runtime<&GyroscopeTracking::myCollider>("myCollider")
        .runtime<&GyroscopeTracking::trackingEnabled>("trackingEnabled")
        .stored<&GyroscopeTracking::scaler>("scaler")
        .stored<&GyroscopeTracking::sizePercentage>("sizePercentage")
        .stored<&GyroscopeTracking::offsetPercentage>("offsetPercentage")
        .stored<&GyroscopeTracking::keepOnScreenHorizontal>("keepOnScreenHorizontal")
        .stored<&GyroscopeTracking::keepOnScreenVertical>("keepOnScreenVertical");
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  // What starting does, once: before the first EnableTracking, if that comes first.
  void prepare();
  void traceTracking() const;

  bool prepared_ = false;
};
