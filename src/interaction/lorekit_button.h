#pragma once

#include "engine/animation/animator.h"
#include "engine/object/ref.h"
#include "interaction/lorekit_actor.h"
#include "interaction/lorekit_interactable.h"

namespace Brimwood::Lorekit {

// Drives a button's animator through the trigger parameters "ButtonDown", "ButtonUp" and
// "ButtonOut". It sends no trigger value; the actor it makes sure of on its object receives
// the animation events of the button's clips. Without `myAnimator` it changes nothing.
class LorekitButton : public LorekitInteractable {
  ENGINE_CLASS(LorekitButton, LorekitInteractable)
 public:
  engine::Ref<engine::Animator> myAnimator;
  engine::Ref<LorekitActor> myActor;

  void MouseDownAction(engine::Vector2 aPosition) override;
  void MouseUpAction(engine::Vector2 aPosition) override;
  void MouseExitAction(engine::Vector2 aPosition, bool aInteractChange) override;
  void MouseEnterAction(engine::Vector2 aPosition) override;

  static void DeclareFields(engine::FieldList<LorekitButton>& fields) {
    fields.stored<&LorekitButton::myAnimator>("myAnimator")
        .runtime<&LorekitButton::myActor>("myActor");
  }

 protected:
  void Start() override;
};

}  // namespace Brimwood::Lorekit
