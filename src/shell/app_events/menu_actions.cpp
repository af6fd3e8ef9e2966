/*
 * Script steps that hand a scene's objects to the menu or change the menu's state. The actions
 * resolve their typed references when they are enabled, then write the target's fields or call its
 * methods. ForceMenuClose is a trigger instead: it requests the close itself and answers false
 * until the menu has finished closing.
 */
#include "shell/app_events/menu_actions.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(ResetDraggables, "ResetDraggables")
ENGINE_DEFINE_CLASS(SetupMenuButtons, "SetupMenuButtons")
ENGINE_DEFINE_CLASS(SetupMoreApps, "SetupMoreApps")
ENGINE_DEFINE_CLASS(SetupReplayButton, "SetupReplayButton")
ENGINE_DEFINE_CLASS(ToggleMainMenuSwitch, "ToggleMainMenuSwitch")
ENGINE_DEFINE_CLASS(ToggleTextBox, "ToggleTextBox")
ENGINE_DEFINE_CLASS(ForceMenuClose, "ForceMenuClose")

void ResetDraggables::DoEnable(Brimwood::Lorekit::LorekitSequence&) {
  if (auto* receiver = targetDragReceiver.GetData().get()) receiver->ResetAllDraggables();
}

void SetupMenuButtons::DoEnable(Brimwood::Lorekit::LorekitSequence&) {
  engine::Camera* camera = loadingCamera.GetData().get();
  engine::World* w = world();
  if (camera == nullptr || w == nullptr) return;
  engine::GameObject& cameraObject = *camera->gameObject();
  // The script names no menu here, so every menu found in the world gets the same camera and
  // texts.
  for (Menu* menu : w->findAllComponents<Menu>()) {
    menu->loadingCamera = camera;
    menu->failedText = cameraObject.findChild("FailedLoad");
    menu->loadingText = cameraObject.findChild("LoadingText");
  }
}

void SetupMoreApps::DoEnable(Brimwood::Lorekit::LorekitSequence&) {
  if (Menu* menu = targetMenu.GetData().get()) menu->moreApps = targetCanvas.GetData();
}

void SetupReplayButton::DoEnable(Brimwood::Lorekit::LorekitSequence&) {
  // Only the scene change is checked; a menu that resolves to nothing empties the field.
  if (ChangeScene* change = targetSceneChange.GetData().get()) change->menu = targetMenu.GetData();
}

void ToggleMainMenuSwitch::DoEnable(Brimwood::Lorekit::LorekitSequence&) {
  if (Menu* menu = targetMenu.GetData().get()) {
    menu->RefreshMainMenuMark();
    // Written after the refresh, so `value` has the last word on the mode.
    menu->isInMainMenu = value;
  }
}

void ToggleTextBox::DoEnable(Brimwood::Lorekit::LorekitSequence&) {
  Menu* menu = targetMenu.GetData().get();
  if (menu == nullptr) return;
  if (value) {
    menu->EnableTextBox();
  } else {
    menu->DisableTextBox();
  }
}

bool ForceMenuClose::CheckConditions() {
  Menu* menu = targetMenu.GetData().get();
  if (menu == nullptr) {
    engine::World* w = world();
    // Even when this asks for the next scene, say index 3 from index 2, the trigger still answers
    // false.
    if (w != nullptr && w->activeSceneName() == Brimwood::Lorekit::kStrictBindingScene)
      w->loadScene(w->activeSceneIndex() + 1);
    return false;
  }
  // Once found, the gesture also marks that the close was requested, so later checks only wait.
  if (!targetPinch) {
    targetPinch = menu->gameObject()->GetComponent<PinchGesture>();
    menu->ForceCloseMenu(true);
  }
  const PinchGesture* pinch = targetPinch.get();
  // Passes when no pinch is going on and the closing has ended; for a menu without a pinch gesture
  // the closing alone decides.
  return (pinch == nullptr || !pinch->IsPinching()) && !menu->isClosing;
}
