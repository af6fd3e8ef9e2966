/*
 * Turns a press of the back key into one action, chosen by what is on screen. Start looks up the
 * menu, its pinch gesture and the panels once and keeps them as references; Update then hands a
 * press to handleBack, which tries the cases from the topmost panel down and stops at the first
 * that takes it. The references may be empty, so the cases test them before use.
 */
#include "shell/back_button_controller.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "shell/age_gate.h"
#include "shell/menu.h"
#include "shell/more_apps.h"
#include "shell/options_menu.h"

ENGINE_DEFINE_CLASS(BackButtonController, "BackButtonController")

namespace {

void quit() {
  if (engine::traceEnabled()) engine::traceEvent("quit_requested");
  engine::Runtime::require("BackButtonController").requestQuit();
}

bool shown(const engine::GameObject* object) {
  return object != nullptr && object->activeSelf();
}

}  // namespace

void BackButtonController::DeclareFields(engine::FieldList<BackButtonController>& fields) {
  fields.stored<&BackButtonController::exitGame>("exitGame")
      .stored<&BackButtonController::ageGateObject>("ageGateObject")
      .stored<&BackButtonController::optionsObject>("optionsObject")
      .runtime<&BackButtonController::navMenuButton>("navMenuButton")
      .runtime<&BackButtonController::navMenuButtonAnimator>("navMenuButtonAnimator")
      .runtime<&BackButtonController::currentMenu>("currentMenu")
      .runtime<&BackButtonController::menuPinch>("menuPinch")
      .runtime<&BackButtonController::ageGate>("ageGate")
      .runtime<&BackButtonController::options>("options");
}

void BackButtonController::Start() {
  engine::World& w = *world();
  if (engine::GameObject* uiController = w.findWithTag("UIController")) {
    currentMenu = uiController->GetComponent<Menu>();
    navMenuButton = w.findWithTag("NavMenuButton");
    if (engine::GameObject* button = navMenuButton.get())
      navMenuButtonAnimator = button->GetComponent<engine::Animator>();
    menuPinch = uiController->GetComponent<PinchGesture>();
  }
  if (engine::GameObject* object = optionsObject.get())
    options = object->GetComponent<OptionsMenu>();
  if (engine::GameObject* object = ageGateObject.get()) ageGate = object->GetComponent<AgeGate>();
}

void BackButtonController::Update() {
  if (!world()->input().backKeyDown) return;
  // The press is marked before the cases are tried, so it counts as handled even when handleBack
  // finds nothing to do.
  world()->markBackKeyHandled();
  handleBack();
}

// The more-apps panel that is open, if any: it stands above everything but the age gate.
MoreApps* BackButtonController::openMoreApps() const {
  MoreApps* open = nullptr;
  world()->forEachActiveComponent<MoreApps>([&open](MoreApps& panel) {
    if (open == nullptr && panel.IsOpen()) open = &panel;
  });
  return open;
}

void BackButtonController::handleBack() {
  // No return follows, so the same press still runs through the cases below.
  if (exitGame) quit();
  Menu* menu = currentMenu.get();
  // A page change under way absorbs further presses: one press, one change.
  if (menu != nullptr && menu->IsChangingScene()) return;
  if (shown(ageGateObject.get())) {
    // A shown gate object without its AgeGate component still uses up the press, and nothing
    // behind it reacts.
    if (AgeGate* gate = ageGate.get()) gate->Deactivate();
    return;
  }
  if (MoreApps* panel = openMoreApps()) {
    panel->CancelMoreApps();
    return;
  }
  if (optionsObject) {
    OptionsMenu* menuOfOptions = options.get();
    if (menuOfOptions != nullptr && shown(menuOfOptions->optionsMenu.get())) {
      menuOfOptions->Back();
      return;
    }
  }
  // This part only plays the button's animation. The press goes on to the menu steps, where a
  // forced pinch does the actual opening.
  if (shown(navMenuButton.get())) {
    if (engine::Animator* animator = navMenuButtonAnimator.get())
      animator->SetTrigger("ButtonDown");
  }
  PinchGesture* pinch = menuPinch.get();
  if (menu == nullptr || pinch == nullptr) return;
  if (!menu->isInMenu) {
    pinch->ForcePinch();
    return;
  }
  if (pinch->IsPinching()) return;
  // The mark may still be the previous page's, so it is refreshed before it decides between
  // quitting and going to the title.
  menu->RefreshMainMenuMark();
  if (menu->isInMainMenu) {
    quit();
    return;
  }
  menu->ForceSceneChange("01_Intro", "01_intro");
}
