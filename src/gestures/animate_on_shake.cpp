/*
 * Polls the acceleration once the wait has run out and, on a shake, fires the trigger on the
 * animators that still exist and restarts the wait from zero.
 */
#include "gestures/animate_on_shake.h"

#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "gestures/device_motion.h"
#include "gestures/trace_rounding.h"

ENGINE_DEFINE_CLASS(AnimateOnShake, "AnimateOnShake")

void AnimateOnShake::Start() {
  currentTime = waitTime;
}

void AnimateOnShake::Update() {
  if (!(currentTime >= waitTime)) {
    currentTime += world()->time().deltaTime;
    // The frame that completes the wait only adds its time; shakes are tested from the next frame
    // on.
    return;
  }
  const float strength = accelerationLength(world()->input().acceleration);
  // Written as a negation so that a NaN strength counts as no shake.
  if (!(strength > kShakeThreshold)) return;
  if (trace().enabled())
    trace().record("shake", {{"object", std::string(objectName())},
                             {"component", "AnimateOnShake"},
                             {"strength", traceRounded(strength)}});
  for (const engine::Ref<engine::Animator>& animator : animators) {
    if (engine::Animator* live = animator.get()) live->SetTrigger(trigger);
  }
  currentTime = 0.0f;
}
