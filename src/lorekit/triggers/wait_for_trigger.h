#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Passes once any trigger value has reached it, whatever the value ("NOTHING" and the empty
// string included). Only a missing value leaves it waiting.
//
// It is cleared when the runner moves past it, so that a jump back to it waits for a new
// value as the first visit did; otherwise a looped page would rush through every later
// pass of the loop without the child doing anything.
class WaitForTrigger : public LorekitTrigger {
  ENGINE_CLASS(WaitForTrigger, LorekitTrigger)
 public:
  bool goodToGo = false;

  void ActivateTrigger(const std::string* aObject) override {
    if (aObject != nullptr) goodToGo = true;
  }
  bool CheckConditions() override { return goodToGo; }
  void ResetConditions() override { goodToGo = false; }

  static void DeclareFields(engine::FieldList<WaitForTrigger>& fields) {
    fields.runtime<&WaitForTrigger::goodToGo>("goodToGo");
  }
};

}  // namespace Brimwood::Lorekit
