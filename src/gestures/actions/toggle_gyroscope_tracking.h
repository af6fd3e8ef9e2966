#pragma once

#include "gestures/gesture_references.h"
#include "lorekit/lorekit_event.h"

// Switches tilt tracking on (`value`) or off on the target. A dead target does nothing.
class ToggleGyroscopeTracking : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(ToggleGyroscopeTracking, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitGyroscopeTracking targetGyroscope;
  bool value = false;

  void DoEnable(Brimwood::Lorekit::LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<ToggleGyroscopeTracking>& fields) {
    fields.stored<&ToggleGyroscopeTracking::targetGyroscope>("targetGyroscope")
        .stored<&ToggleGyroscopeTracking::value>("value");
  }
};
