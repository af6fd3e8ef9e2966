/*
 * Passes pointer events on to the matching lists of bound calls, and derives a click from a press
 * flag that the down and up handlers share. On a release the pointerUp calls run before the
 * pointerClick ones.
 */
#include "engine/ui/ui_event_relay.h"

#include "engine/scene/game_object.h"
#include "engine/trace/trace.h"
#include "engine/ui/button.h"

ENGINE_DEFINE_CLASS(engine::UIEventRelay, "engine.UIEventRelay")

namespace engine {

void UIEventRelay::OnPointerDown(Vector2) {
  pressed_ = true;
  invokeBindings(pointerDown, objectName(), log());
}

void UIEventRelay::OnPointerUp(Vector2 screenPosition) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  // The object (or this relay) may be gone after the release's own calls.
  const Ref<GameObject> object(gameObject());
  invokeBindings(pointerUp, objectName(), log());
  // Tested only after the pointerUp calls, so a call that switches this relay off also cancels the
  // click.
  if (!wasPressed || !isAlive() || !object || !enabled) return;
  if (!releasedOver(*object.get(), screenPosition)) return;
  if (trace().enabled()) trace().record("ui_click", {{"object", std::string(objectName())}});
  invokeBindings(pointerClick, objectName(), log());
}

void UIEventRelay::OnPointerEnter(Vector2) {
  invokeBindings(pointerEnter, objectName(), log());
}

void UIEventRelay::OnPointerExit(Vector2) {
  invokeBindings(pointerExit, objectName(), log());
}

}  // namespace engine
