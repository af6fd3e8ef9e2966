#pragma once

#include "lorekit/lorekit_event.h"
#include "lorekit/triggers/received_string.h"

namespace Brimwood::Lorekit {

// Passes on the awaited trigger value, as WaitForString, or once the frame times summed
// over the frames in which it is asked reach `secondsToWait`. A check that passes on the
// value adds no time; a value that does not match leaves the time running.
class WaitForStringOrSeconds : public LorekitTrigger {
  ENGINE_CLASS(WaitForStringOrSeconds, LorekitTrigger)
 public:
  std::string stringToWaitFor;
  ReceivedString triggerString;
  float secondsToWait = 0;
  float elapsedTime = 0;

  void ActivateTrigger(const std::string* aObject) override {
    receiveString(triggerString, aObject);
  }
  TriggerInterest valueInterest() const override {
    return receivedInterest(triggerString, stringToWaitFor);
  }
  bool CheckConditions() override;
  void ResetConditions() override {
    elapsedTime = 0;
    clearReceivedString(triggerString);
  }

  static void DeclareFields(engine::FieldList<WaitForStringOrSeconds>& fields) {
    fields.stored<&WaitForStringOrSeconds::stringToWaitFor>("stringToWaitFor")
        .runtime<&WaitForStringOrSeconds::triggerString>("triggerString")
        .stored<&WaitForStringOrSeconds::secondsToWait>("secondsToWait")
        .runtime<&WaitForStringOrSeconds::elapsedTime>("elapsedTime");
  }
};

}  // namespace Brimwood::Lorekit
