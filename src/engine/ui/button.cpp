/*
 * Turns a press and a later release into a click: the press sets a flag, the release consumes it
 * and, if the button may react and the pointer still meets its object, runs the bound calls and
 * then the listeners.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "engine/ui/ui_layout.h"

ENGINE_DEFINE_CLASS(engine::Button, "engine.Button")

namespace engine {

bool releasedOver(const GameObject& object, Vector2 screenPosition) {
  const World* w = object.world();
  return w != nullptr && uiObjectAt(*w, screenPosition) == &object;
}

void Button::Click() {
  if (trace().enabled()) trace().record("ui_click", {{"object", std::string(objectName())}});
  invokeBindings(onClick, objectName(), log());
  // By index: a listener may add another.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    // Copied out first, since a listener that adds to or clears the list would otherwise destroy
    // the function while it runs.
    const std::function<void()> listener = listeners_[i];
    listener();
  }
}

void Button::OnPointerDown(Vector2) {
  pressed_ = true;
}

void Button::OnPointerUp(Vector2 screenPosition) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  if (!wasPressed || !interactable || !uiInteractable(*gameObject())) return;
  if (releasedOver(*gameObject(), screenPosition)) Click();
}

}  // namespace engine
