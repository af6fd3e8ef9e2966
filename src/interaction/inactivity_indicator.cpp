/*
 * Pointer callbacks only set a flag, which Update combines with the collider's state to show or
 * hide the hint.
 */
#include "interaction/inactivity_indicator.h"

ENGINE_DEFINE_CLASS(InactivityIndicator, "InactivityIndicator")

void InactivityIndicator::Start() {
  myCollider = gameObject()->GetComponent<engine::BoxCollider2D>();
}

void InactivityIndicator::Update() {
  // This override replaces the base class's Update, so the base work has to be called explicitly.
  LorekitInteractable::Update();
  engine::GameObject* hint = indicator.get();
  if (isInteracting) {
    if (hint) hint->SetActive(false);
    return;
  }
  engine::BoxCollider2D* collider = myCollider.get();
  if (hint && collider) hint->SetActive(collider->enabled);
}

void InactivityIndicator::OnDisable() {
  // Hidden here because Update does not run while the component is disabled.
  if (engine::GameObject* hint = indicator.get()) hint->SetActive(false);
}

void InactivityIndicator::MouseDownAction(engine::Vector2) {
  isInteracting = true;
}

void InactivityIndicator::MouseUpAction(engine::Vector2) {
  isInteracting = false;
}

void InactivityIndicator::MouseExitAction(engine::Vector2, bool) {
  isInteracting = false;
}
