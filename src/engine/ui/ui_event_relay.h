#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/ui_binding.h"

namespace engine {

// Forwards the pointer's events on its UI object to bound calls: press, release, click (a
// release over the object after a press on it), enter and exit. Switched off, it forwards
// nothing; a menu switches its buttons' relays off while they must not react.
class UIEventRelay : public Behaviour {
  ENGINE_CLASS(UIEventRelay, Behaviour)
 public:
  std::vector<UiBinding> pointerDown;
  std::vector<UiBinding> pointerUp;
  std::vector<UiBinding> pointerClick;
  std::vector<UiBinding> pointerEnter;
  std::vector<UiBinding> pointerExit;

  static void DeclareFields(FieldList<UIEventRelay>& fields) {
    fields.stored<&UIEventRelay::pointerDown>("pointerDown")
        .stored<&UIEventRelay::pointerUp>("pointerUp")
        .stored<&UIEventRelay::pointerClick>("pointerClick")
        .stored<&UIEventRelay::pointerEnter>("pointerEnter")
        .stored<&UIEventRelay::pointerExit>("pointerExit")
        .runtime<&UIEventRelay::pressed_>("pressed");
  }

 protected:
  void OnPointerDown(Vector2 screenPosition) override;
  void OnPointerUp(Vector2 screenPosition) override;
  void OnPointerEnter(Vector2 screenPosition) override;
  void OnPointerExit(Vector2 screenPosition) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
