#pragma once

#include "engine/scene/component.h"

// On the UI controller object (tagged "UIController", with the menu, its pinch detector and
// canvas). The first one of a run survives every scene load; each later scene's copy
// refreshes the survivor's caption controls for the new scene and removes itself.
class UIController : public engine::Behaviour {
  ENGINE_CLASS(UIController, engine::Behaviour)
 public:
  // Parks the caption controls of the menu on `aUIController` in the title scene, restores
  // them elsewhere; nothing without a menu.
  void HandleTextBox(engine::GameObject* aUIController);

 protected:
  void Start() override;
};
