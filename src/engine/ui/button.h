#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/ui_binding.h"

namespace engine {

// A UI button: a press on it followed by a release over it is a click, which makes the
// `onClick` calls in order. It does not click while `interactable` is off, nor while a UI
// group above it is not interactable. Its object is hit where its Image (or one below it)
// shows (see ui_layout.h). Each click is traced ("ui_click").
class Button : public Behaviour {
  ENGINE_CLASS(Button, Behaviour)
 public:
  bool interactable = true;
  std::vector<UiBinding> onClick;

  // Makes the calls now, as a click does (also for tests and keys that press buttons).
  void Click();
  // A call made in code after the `onClick` calls. Listeners belong to this button only: they
  // are not stored with the scene, and a copy of the button starts without them.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  static void DeclareFields(FieldList<Button>& fields) {
    fields.stored<&Button::interactable>("interactable")
        .stored<&Button::onClick>("onClick")
        .runtime<&Button::pressed_>("pressed");
  }

 protected:
  void OnPointerDown(Vector2 screenPosition) override;
  void OnPointerUp(Vector2 screenPosition) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  std::vector<std::function<void()>> listeners_;
};

// Whether a release at `screenPosition` ends a click on `object`: the pointer still meets it.
bool releasedOver(const GameObject& object, Vector2 screenPosition);

}  // namespace engine
