/*
 * Button handlers that drive the navigation menu: one requests another scene, one toggles the menu
 * and one closes it. A handler whose menu reference is empty does nothing.
 */
#include "shell/change_scene.h"

#include "shell/menu.h"

ENGINE_DEFINE_CLASS(ChangeScene, "ChangeScene")
ENGINE_DEFINE_CLASS(MenuOpenButton, "MenuOpenButton")
ENGINE_DEFINE_CLASS(MenuCloseButton, "MenuCloseButton")

void ChangeScene::DeclareFields(engine::FieldList<ChangeScene>& fields) {
  fields.stored<&ChangeScene::sceneToLoad>("sceneToLoad")
      .stored<&ChangeScene::sceneAssetBundle>("sceneAssetBundle")
      .stored<&ChangeScene::menu>("menu")
      .operation<&ChangeScene::ChangeSceneNow>("ChangeSceneNow");
}

void ChangeScene::ChangeSceneNow() {
  if (sceneToLoad.empty()) return;
  if (Menu* target = menu.get()) target->ForceSceneChange(sceneToLoad, sceneAssetBundle);
}

void MenuOpenButton::DeclareFields(engine::FieldList<MenuOpenButton>& fields) {
  fields.stored<&MenuOpenButton::menu>("menu").operation<&MenuOpenButton::ToggleMenu>("ToggleMenu");
}

void MenuOpenButton::ToggleMenu() {
  Menu* target = menu.get();
  if (target == nullptr) return;
  // While the menu is still opening, `open` is false, so a press lands here and ForceOpenMenu
  // ignores it because isInMenu is already set.
  if (!target->open) {
    target->ForceOpenMenu();
    return;
  }
  // CloseMenu ignores its argument and reads this field as its last step; left at true, it would
  // park the caption controls.
  target->disableTextBox = false;
  target->StartRoutine(target->CloseMenu(false));
}

void MenuCloseButton::DeclareFields(engine::FieldList<MenuCloseButton>& fields) {
  fields.stored<&MenuCloseButton::menu>("menu").operation<&MenuCloseButton::CloseMenu>("CloseMenu");
}

void MenuCloseButton::CloseMenu() {
  Menu* target = menu.get();
  if (target == nullptr) return;
  target->disableTextBox = false;
  target->StartRoutine(target->CloseMenu(false));
}
