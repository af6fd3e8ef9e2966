/*
 * Polls the SwipeGesture each frame and drives one clip from it: a swiping frame sets the clip's
 * time by hand, other frames let it run backwards. isFinished carries a completed swipe over to
 * the release, and isAnimating tells whether Play is still due.
 */
#include "gestures/swipe_object.h"

#include "engine/scene/game_object.h"
#include "lorekit/lorekit_dispatch.h"

ENGINE_DEFINE_CLASS(SwipeObject, "SwipeObject")

void SwipeObject::Start() {
  if (engine::Animation* animation = targetAnimation.get()) animation->Play(idleAnimationName);
  SwipeGesture* gesture = gameObject()->GetComponent<SwipeGesture>();
  swipeGesture = gesture ? gesture : gameObject()->AddComponent<SwipeGesture>();
}

void SwipeObject::Update() {
  engine::Animation* animation = targetAnimation.get();
  if (animation == nullptr) return;
  const SwipeGesture* gesture = swipeGesture.get();
  engine::AnimationState* clip = animation->state(animationName);
  if (gesture != nullptr && gesture->IsSwiping()) {
    if (!isAnimating) {
      animation->Play(animationName);
      if (clip) clip->speed = 0;
      isAnimating = true;
    }
    if (clip == nullptr) return;
    clip->speed = 0;
    clip->time = gesture->GetCurrentMagnitude();
    // A clip of 2 seconds counts as finished at 1.8, which is 18 world units of swipe. isFinished
    // then stays set even if the finger moves back before lifting.
    if (clip->time >= 0.01f * 90 * clip->length()) {
      isFinished = true;
      isAnimating = false;
    }
    return;
  }
  if (clip) clip->speed = -1;
  if (isFinished) {
    if (!firedEvent) {
      Brimwood::Lorekit::LorekitDispatch::of(runtime()).Trigger(LorekitTrigger, false);
      firedEvent = true;
    }
    if (!isAnimating) {
      animation->Play(animationName);
      if (clip) clip->time = clip->length();
      isAnimating = true;
    }
  }
  if (clip != nullptr && clip->time <= 0) {
    // Both flags are cleared at the clip's start so that the next swipe calls Play again.
    isFinished = false;
    isAnimating = false;
    animation->Play(idleAnimationName);
  }
}
