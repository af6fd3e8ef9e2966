#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Waits until the frame times summed over the frames in which it is asked reach
// `secondsToWait`. The frame in which it becomes current counts whole.
class WaitForSeconds : public LorekitTrigger {
  ENGINE_CLASS(WaitForSeconds, LorekitTrigger)
 public:
  float secondsToWait = 0;
  float elapsedTime = 0;

  bool CheckConditions() override;
  TriggerInterest valueInterest() const override { return TriggerInterest::none(); }
  void ResetConditions() override { elapsedTime = 0; }

  static void DeclareFields(engine::FieldList<WaitForSeconds>& fields) {
    fields.stored<&WaitForSeconds::secondsToWait>("secondsToWait")
        .runtime<&WaitForSeconds::elapsedTime>("elapsedTime");
  }
};

}  // namespace Brimwood::Lorekit
