#pragma once

// The two-finger pinch that opens and closes the navigation menu.
//
// With exactly two fingers down, the pinch starts once their distance has changed by
// `checkDistance` pixels either way from where the pair began; from then on `value` is the
// change beyond `checkDistance`, one hundredth per pixel, times `scaler`: it grows as the
// fingers close in and is negative while they spread. Any other number of fingers ends the
// pinch and clears `value`. Fingers count while they are down: a finger in the frame it was
// lifted no longer does.
//
// `ForcePinch` plays an artificial pinch without touches: `value` rises from 0 to 0.3 over one
// second of frame time while real touches are ignored, and stays at 0.3 until the next
// frame without two fingers clears it.

#include "engine/base/vector_math.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

class PinchGesture : public engine::Behaviour {
  ENGINE_CLASS(PinchGesture, engine::Behaviour)
 public:
  float value = 0.0f;
  bool isPinching = false;
  bool isForcing = false;
  float scaler = 0.0f;
  float checkDistance = 0.0f;
  float initialMag = 0.0f;
  bool firstTouch = false;
  engine::Vector2 positionA;
  engine::Vector2 positionB;

  float GetValue() const { return value; }
  bool IsPinching() const { return isPinching; }
  bool IsForcing() const { return isForcing; }
  // Does nothing while a real or forced pinch is in progress. `IsPinching()` is true when
  // it returns, unless the object is inactive: then nothing is forced. Deactivating the
  // object ends a forced pinch at once, its value where the rise had got to.
  void ForcePinch();

  static void DeclareFields(engine::FieldList<PinchGesture>& fields) {
    fields.runtime<&PinchGesture::value>("value")
        .runtime<&PinchGesture::isPinching>("isPinching")
        .runtime<&PinchGesture::isForcing>("isForcing")
        .stored<&PinchGesture::scaler>("scaler")
        .stored<&PinchGesture::checkDistance>("checkDistance")
        .runtime<&PinchGesture::initialMag>("initialMag")
        .runtime<&PinchGesture::firstTouch>("firstTouch")
        .runtime<&PinchGesture::positionA>("positionA")
        .runtime<&PinchGesture::positionB>("positionB");
  }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine ActivatePinch(float aStartValue, float aEndValue, float aTimeLimit);
  // The flags are cleared before a pinch's end is recorded, so the record is told its kind.
  void traceState(const char* type, bool forced) const;
};
