/*
 * Translates pointer callbacks into animator triggers, with Start securing the actor. Each
 * callback looks the animator up again, so one that has gone is skipped.
 */
#include "interaction/lorekit_button.h"

#include "engine/scene/game_object.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitButton, "Brimwood.Lorekit.LorekitButton")

namespace Brimwood::Lorekit {

void LorekitButton::Start() {
  myActor = &actorOn(*gameObject());
}

void LorekitButton::MouseDownAction(engine::Vector2) {
  engine::Animator* animator = myAnimator.get();
  if (animator == nullptr) return;
  // Release and exit triggers left from an earlier touch are withdrawn first, so they cannot act
  // on the new press.
  animator->ResetTrigger("ButtonUp");
  animator->ResetTrigger("ButtonOut");
  animator->SetTrigger("ButtonDown");
}

void LorekitButton::MouseUpAction(engine::Vector2) {
  if (engine::Animator* animator = myAnimator.get()) animator->SetTrigger("ButtonUp");
}

void LorekitButton::MouseExitAction(engine::Vector2, bool) {
  if (engine::Animator* animator = myAnimator.get()) animator->SetTrigger("ButtonOut");
}

void LorekitButton::MouseEnterAction(engine::Vector2) {
  // Coming back withdraws a pending exit and sets no trigger of its own.
  if (engine::Animator* animator = myAnimator.get()) animator->ResetTrigger("ButtonOut");
}

}  // namespace Brimwood::Lorekit
