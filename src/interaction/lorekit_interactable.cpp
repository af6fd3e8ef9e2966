/*
 * Puts one run-wide switch between the pointer and the components. The four hooks read the switch
 * at the moment of the event and pass it on to the virtual actions, while InteractCheck, run from
 * Update, turns a switch-off into an exit for each instance. That exit comes with the instance's
 * next Update, not inside setCanInteract.
 */
#include "interaction/lorekit_interactable.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitInteractable, "Brimwood.Lorekit.LorekitInteractable")

namespace Brimwood::Lorekit {

namespace {

// The run's interaction switch; each runtime keeps its own.
struct InteractionSwitch {
  bool canInteract = true;
};

InteractionSwitch& interactionSwitch() {
  return engine::Runtime::require("LorekitInteractable::canInteract").service<InteractionSwitch>();
}

}  // namespace

bool LorekitInteractable::canInteract() {
  return interactionSwitch().canInteract;
}

void LorekitInteractable::setCanInteract(bool aValue) {
  interactionSwitch().canInteract = aValue;
}

void LorekitInteractable::MouseDownAction(engine::Vector2) {}
void LorekitInteractable::MouseUpAction(engine::Vector2) {}
void LorekitInteractable::MouseExitAction(engine::Vector2, bool) {}
void LorekitInteractable::MouseEnterAction(engine::Vector2) {}

void LorekitInteractable::InteractCheck() {
  const bool now = canInteract();
  // Only the change from true to false counts. A switch turned off and on again between two checks
  // goes unnoticed, and a held item stays held.
  if (previousCanInteract && !now) {
    const engine::Vector2 pointer = world() ? world()->input().pointerPosition : engine::Vector2{};
    // Calls the action directly, because OnPointerExit would drop the event now that the switch is
    // off.
    MouseExitAction(pointer, true);
  }
  previousCanInteract = now;
}

void LorekitInteractable::Update() {
  InteractCheck();
}

void LorekitInteractable::OnPointerDown(engine::Vector2 screenPosition) {
  if (canInteract()) MouseDownAction(screenPosition);
}

void LorekitInteractable::OnPointerUp(engine::Vector2 screenPosition) {
  if (canInteract()) MouseUpAction(screenPosition);
}

void LorekitInteractable::OnPointerEnter(engine::Vector2 screenPosition) {
  if (canInteract()) MouseEnterAction(screenPosition);
}

void LorekitInteractable::OnPointerExit(engine::Vector2 screenPosition) {
  if (canInteract()) MouseExitAction(screenPosition, false);
}

}  // namespace Brimwood::Lorekit
