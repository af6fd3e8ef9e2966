#pragma once

#include "lorekit/lorekit_event.h"
#include "lorekit/typed_references.h"

namespace Brimwood::Lorekit {

// Sets the trigger parameter `triggerName` of the target animator, a one-shot flag its next
// transition consumes. A dead target does nothing.
class AnimatorTrigger : public LorekitAction {
  ENGINE_CLASS(AnimatorTrigger, LorekitAction)
 public:
  LorekitAnimator targetAnimator;
  std::string triggerName;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<AnimatorTrigger>& fields) {
    fields.stored<&AnimatorTrigger::targetAnimator>("targetAnimator")
        .stored<&AnimatorTrigger::triggerName>("triggerName");
  }
};

}  // namespace Brimwood::Lorekit
