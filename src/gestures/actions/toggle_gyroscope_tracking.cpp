/*
 * Passes a script's on/off flag to GyroscopeTracking; switching on also returns the object to its
 * start, switching off leaves it in place.
 */
#include "gestures/actions/toggle_gyroscope_tracking.h"

ENGINE_DEFINE_CLASS(ToggleGyroscopeTracking, "ToggleGyroscopeTracking")

void ToggleGyroscopeTracking::DoEnable(Brimwood::Lorekit::LorekitSequence&) {
  GyroscopeTracking* target = targetGyroscope.GetData().get();
  if (target == nullptr) return;
  if (value) {
    target->EnableTracking();
  } else {
    target->DisableTracking();
  }
}
