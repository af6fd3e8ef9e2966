#pragma once

// Turns the swipe of the SwipeGesture on its object into the scrubbing of a clip: while the
// finger moves along the swipe's direction the clip `animationName` of `targetAnimation`
// stands at the swipe's magnitude in seconds; when the finger lifts, the clip runs
// backwards to its start and `idleAnimationName` plays again. A swipe that reached 90 % of
// the clip makes the clip run back from its end instead and sends `LorekitTrigger` to every
// controller, once in the life of the component.

#include <string>

#include "engine/animation/animation.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "gestures/swipe_gesture.h"

class SwipeObject : public engine::Behaviour {
  ENGINE_CLASS(SwipeObject, engine::Behaviour)
 public:
  engine::Ref<engine::Animation> targetAnimation;
  std::string animationName;
  std::string idleAnimationName;
  std::string LorekitTrigger;
  engine::Ref<SwipeGesture> swipeGesture;
  bool isFinished = false;
  bool isAnimating = false;
  bool firedEvent = false;

  static void DeclareFields(engine::FieldList<SwipeObject>& fields) {
    fields.stored<&SwipeObject::targetAnimation>("targetAnimation")
        .stored<&SwipeObject::animationName>("animationName")
        .stored<&SwipeObject::idleAnimationName>("idleAnimationName")
        .stored<&SwipeObject::LorekitTrigger>("LorekitTrigger")
        .runtime<&SwipeObject::swipeGesture>("swipeGesture")
        .runtime<&SwipeObject::isFinished>("isFinished")
        .runtime<&SwipeObject::isAnimating>("isAnimating")
        .runtime<&SwipeObject::firedEvent>("firedEvent");
  }

 protected:
  void Start() override;
  void Update() override;
};
