#pragma once

// Gives the system back key (Escape in a window) one meaning per situation, the first that
// applies: while a page change asked for through the menu is under way, nothing (one press,
// one change); close the age gate; close the more-apps panel, which lies above the options;
// step back inside the options menu; open the navigation menu (the menu button plays
// "ButtonDown"); while a pinch is in progress, nothing more; on a page whose menu is marked
// main (the title, or a page that marks itself main), quit; elsewhere close the menu and go
// back to the title scene. With `exitGame` set every press also quits. In a scene without a
// UI controller object, a press that reaches the menu steps does nothing.

#include "engine/animation/animator.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "gestures/pinch_gesture.h"

class AgeGate;
class Menu;
class MoreApps;
class OptionsMenu;

class BackButtonController : public engine::Behaviour {
  ENGINE_CLASS(BackButtonController, engine::Behaviour)
 public:
  bool exitGame = false;
  engine::Ref<engine::GameObject> ageGateObject;
  engine::Ref<engine::GameObject> optionsObject;
  engine::Ref<engine::GameObject> navMenuButton;
  engine::Ref<engine::Animator> navMenuButtonAnimator;
  engine::Ref<Menu> currentMenu;
  engine::Ref<PinchGesture> menuPinch;
  engine::Ref<AgeGate> ageGate;
  engine::Ref<OptionsMenu> options;

  static void DeclareFields(engine::FieldList<BackButtonController>& fields);

 protected:
  void Start() override;
  void Update() override;

 private:
  void handleBack();
  MoreApps* openMoreApps() const;
};
