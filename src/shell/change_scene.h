#pragma once

#include <string>

#include "engine/object/ref.h"
#include "engine/scene/component.h"

class Menu;

// A page button's destination: pressing the button hands the scene and its bundle to the
// navigation menu, which closes, shows the loading screen and asks the scene's controller to
// move on. An empty `sceneToLoad` goes nowhere.
class ChangeScene : public engine::Behaviour {
  ENGINE_CLASS(ChangeScene, engine::Behaviour)
 public:
  std::string sceneToLoad;
  std::string sceneAssetBundle;
  engine::Ref<Menu> menu;

  void ChangeSceneNow();

  static void DeclareFields(engine::FieldList<ChangeScene>& fields);
};

// Bound to the button that opens the menu: opens a closed menu, closes an open one (leaving
// the caption controls where they are).
class MenuOpenButton : public engine::Behaviour {
  ENGINE_CLASS(MenuOpenButton, engine::Behaviour)
 public:
  engine::Ref<Menu> menu;

  void ToggleMenu();

  static void DeclareFields(engine::FieldList<MenuOpenButton>& fields);
};

// Bound to the menu's close button.
class MenuCloseButton : public engine::Behaviour {
  ENGINE_CLASS(MenuCloseButton, engine::Behaviour)
 public:
  engine::Ref<Menu> menu;

  void CloseMenu();

  static void DeclareFields(engine::FieldList<MenuCloseButton>& fields);
};
