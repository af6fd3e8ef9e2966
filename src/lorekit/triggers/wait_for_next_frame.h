#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Fails its first check and passes the next one, so the events behind it run exactly one
// frame later.
class WaitForNextFrame : public LorekitTrigger {
  ENGINE_CLASS(WaitForNextFrame, LorekitTrigger)
 public:
  bool goodToGo = false;

  bool CheckConditions() override;
  TriggerInterest valueInterest() const override { return TriggerInterest::none(); }
  void ResetConditions() override { goodToGo = false; }

  static void DeclareFields(engine::FieldList<WaitForNextFrame>& fields) {
    fields.runtime<&WaitForNextFrame::goodToGo>("goodToGo");
  }
};

}  // namespace Brimwood::Lorekit
