/*
 * Runs the bound calls for each pointer event and derives a click from a press and a release. The
 * pressed_ flag links the two: a press sets it, and a release or disabling clears it.
 */
#include "engine/ui/ui_event_relay.h"

#include "engine/scene/game_object.h"
#include "engine/trace/trace.h"
#include "engine/ui/button.h"

ENGINE_DEFINE_CLASS(engine::UIEventRelay, "engine.UIEventRelay")

namespace engine {

void UIEventRelay::OnPointerDown(Vector2) {
  pressed_ = true;
  invokeBindings(pointerDown, objectName());
}

void UIEventRelay::OnPointerUp(Vector2 screenPosition) {
  // Read before the pointerUp calls, since one that disables this relay also clears pressed_.
  const bool wasPressed = pressed_;
  pressed_ = false;
  // The object (or this relay) may be gone after the release's own calls.
  const Ref<GameObject> object(gameObject());
  invokeBindings(pointerUp, objectName());
  // A pointerUp call that disables or destroys the relay thereby cancels the click.
  if (!wasPressed || !isAlive() || !object || !enabled) return;
  if (!releasedOver(*object.get(), screenPosition)) return;
  if (traceEnabled()) traceEvent("ui_click", {{"object", std::string(objectName())}});
  invokeBindings(pointerClick, objectName());
}

void UIEventRelay::OnPointerEnter(Vector2) {
  invokeBindings(pointerEnter, objectName());
}

void UIEventRelay::OnPointerExit(Vector2) {
  invokeBindings(pointerExit, objectName());
}

}  // namespace engine
