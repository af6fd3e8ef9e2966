#pragma once

#include "lorekit/lorekit_event.h"
#include "lorekit/triggers/received_string.h"

namespace Brimwood::Lorekit {

// Passes when the latest trigger value received equals `stringToWaitFor` exactly. Values are
// not queued: a later value replaces an earlier one before the check sees it.
class WaitForString : public LorekitTrigger {
  ENGINE_CLASS(WaitForString, LorekitTrigger)
 public:
  std::string stringToWaitFor;
  ReceivedString triggerString;

  void ActivateTrigger(const std::string* aObject) override {
    receiveString(triggerString, aObject);
  }
  TriggerInterest valueInterest() const override {
    return receivedInterest(triggerString, stringToWaitFor);
  }
  bool CheckConditions() override { return receivedMatches(triggerString, stringToWaitFor); }
  // Leaves an empty value, not an absent one: reached again through a jump back, a trigger
  // waiting for the empty string passes at once.
  void ResetConditions() override { clearReceivedString(triggerString); }

  static void DeclareFields(engine::FieldList<WaitForString>& fields) {
    fields.stored<&WaitForString::stringToWaitFor>("stringToWaitFor")
        .runtime<&WaitForString::triggerString>("triggerString");
  }
};

}  // namespace Brimwood::Lorekit
