#pragma once

// The base of every component that the child touches on its object's 2-D collider.
//
// The world's four pointer hooks reach the virtual Mouse...Action operations only while the
// run-wide switch canInteract is on; while it is off they are dropped, not queued. The app
// shell turns the switch off while a menu, panel or gate lies over the page.
//
// Every frame (Update) InteractCheck compares the switch with the value this instance saw at
// its last check: on -> off sends one synthetic MouseExitAction(pointer, true), so a pressed
// button lets go and a held item is dropped. Off -> on sends nothing. previousCanInteract
// starts true, so an instance made or first enabled while the switch is off gets one
// synthetic exit at its first frame. Derived components with an Update of their own call
// LorekitInteractable::Update() first.

#include "engine/base/vector_math.h"
#include "engine/scene/component.h"

namespace engine {
class Runtime;
}

namespace Brimwood::Lorekit {

class LorekitInteractable : public engine::Behaviour {
  ENGINE_CLASS(LorekitInteractable, engine::Behaviour)
 public:
  // One value per run, true when the run starts; it survives scene loads. The forms without
  // a runtime are for scripts and act on the current one (engine::Runtime::forStaticCall);
  // story code passes its own world's.
  static bool canInteract();
  static void setCanInteract(bool aValue);
  static bool canInteract(engine::Runtime& aRuntime);
  static void setCanInteract(engine::Runtime& aRuntime, bool aValue);

  // The switch as this instance saw it at its last check.
  bool previousCanInteract = true;

  // `aPosition`: the pointer in input pixels, origin bottom-left. All four do nothing here.
  virtual void MouseDownAction(engine::Vector2 aPosition);
  virtual void MouseUpAction(engine::Vector2 aPosition);
  // `aInteractChange`: true for the synthetic exit of InteractCheck, false for the pointer's.
  virtual void MouseExitAction(engine::Vector2 aPosition, bool aInteractChange);
  virtual void MouseEnterAction(engine::Vector2 aPosition);

  // The world's pointer hooks, public so a test can press without the world's delivery.
  void OnPointerDown(engine::Vector2 screenPosition) override;
  void OnPointerUp(engine::Vector2 screenPosition) override;
  void OnPointerEnter(engine::Vector2 screenPosition) override;
  void OnPointerExit(engine::Vector2 screenPosition) override;

  static void DeclareFields(engine::FieldList<LorekitInteractable>& fields) {
    fields.runtime<&LorekitInteractable::previousCanInteract>("previousCanInteract");
  }

 protected:
  void InteractCheck();
  void Update() override;
};

}  // namespace Brimwood::Lorekit
