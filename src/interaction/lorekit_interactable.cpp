/*
 * Gates pointer input behind one switch per runtime and tells components when it goes off. The
 * pointer hooks read the switch at the moment of the event and pass it on to the virtual actions,
 * which are empty here. The setters only store the value; a component learns of the change when
 * its own Update runs InteractCheck.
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

InteractionSwitch& interactionSwitch(engine::Runtime& runtime) {
  return runtime.service<InteractionSwitch>();
}

}  // namespace

bool LorekitInteractable::canInteract() {
  return canInteract(engine::Runtime::forStaticCall("LorekitInteractable::canInteract"));
}

void LorekitInteractable::setCanInteract(bool aValue) {
  setCanInteract(engine::Runtime::forStaticCall("LorekitInteractable::setCanInteract"), aValue);
}

bool LorekitInteractable::canInteract(engine::Runtime& aRuntime) {
  return interactionSwitch(aRuntime).canInteract;
}

void LorekitInteractable::setCanInteract(engine::Runtime& aRuntime, bool aValue) {
  interactionSwitch(aRuntime).canInteract = aValue;
}

void LorekitInteractable::MouseDownAction(engine::Vector2) {}
void LorekitInteractable::MouseUpAction(engine::Vector2) {}
void LorekitInteractable::MouseExitAction(engine::Vector2, bool) {}
void LorekitInteractable::MouseEnterAction(engine::Vector2) {}

void LorekitInteractable::InteractCheck() {
  const bool now = canInteract(runtime());
  // Only a change from true to false counts. A switch turned off and on again between two checks
  // reads true both times, so no exit is sent.
  if (previousCanInteract && !now) {
    const engine::Vector2 pointer = world() ? world()->input().pointerPosition : engine::Vector2{};
    // Called directly, because OnPointerExit would drop the event now that the switch is off.
    MouseExitAction(pointer, true);
  }
  // Stored on each check; otherwise the exit would be sent again every frame while the switch
  // stays off.
  previousCanInteract = now;
}

void LorekitInteractable::Update() {
  InteractCheck();
}

void LorekitInteractable::OnPointerDown(engine::Vector2 screenPosition) {
  if (canInteract(runtime())) MouseDownAction(screenPosition);
}

void LorekitInteractable::OnPointerUp(engine::Vector2 screenPosition) {
  if (canInteract(runtime())) MouseUpAction(screenPosition);
}

void LorekitInteractable::OnPointerEnter(engine::Vector2 screenPosition) {
  if (canInteract(runtime())) MouseEnterAction(screenPosition);
}

void LorekitInteractable::OnPointerExit(engine::Vector2 screenPosition) {
  if (canInteract(runtime())) MouseExitAction(screenPosition, false);
}

}  // namespace Brimwood::Lorekit
