#pragma once

#include "lorekit/lorekit_event.h"
#include "lorekit/triggers/received_string.h"

namespace Brimwood::Lorekit {

// Passes on the awaited trigger value, as WaitForString, or when the primary pointer button
// or the first touch went down in this frame, wherever on the screen and whether or not an
// interactive object handles that tap.
class WaitForStringOrClick : public LorekitTrigger {
  ENGINE_CLASS(WaitForStringOrClick, LorekitTrigger)
 public:
  std::string stringToWaitFor;
  ReceivedString triggerString;

  void ActivateTrigger(const std::string* aObject) override {
    receiveString(triggerString, aObject);
  }
  TriggerInterest valueInterest() const override {
    return receivedInterest(triggerString, stringToWaitFor);
  }
  bool CheckConditions() override;
  void ResetConditions() override { clearReceivedString(triggerString); }

  static void DeclareFields(engine::FieldList<WaitForStringOrClick>& fields) {
    fields.stored<&WaitForStringOrClick::stringToWaitFor>("stringToWaitFor")
        .runtime<&WaitForStringOrClick::triggerString>("triggerString");
  }
};

}  // namespace Brimwood::Lorekit
