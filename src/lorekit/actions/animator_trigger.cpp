/*
 * Resolves the target animator when the action is enabled and sets the named trigger on it.
 */
#include "lorekit/actions/animator_trigger.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::AnimatorTrigger, "Brimwood.Lorekit.AnimatorTrigger")

namespace Brimwood::Lorekit {

void AnimatorTrigger::DoEnable(LorekitSequence&) {
  if (engine::Animator* animator = targetAnimator.GetData().get())
    animator->SetTrigger(triggerName);
}

}  // namespace Brimwood::Lorekit
