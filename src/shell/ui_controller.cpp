/*
 * Keeps one tagged controller object across scene loads. On start it blanks the caption boxes and
 * counts the tagged controllers: with fewer than two it marks its own object to persist, otherwise
 * it brings the others up to date and destroys itself. Whether the text box is on depends on the
 * active scene's name.
 */
#include "shell/ui_controller.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "gestures/pinch_gesture.h"
#include "shell/menu.h"

ENGINE_DEFINE_CLASS(UIController, "UIController")

void UIController::Start() {
  engine::World& w = *world();
  for (engine::GameObject* box : w.findAllWithTag("ClosedCaptioning"))
    if (auto* text = box->GetComponent<engine::Text>()) text->setText("");
  const std::vector<engine::GameObject*> controllers = w.findAllWithTag("UIController");
  if (controllers.size() < 2) {
    if (controllers.size() == 1) HandleTextBox(controllers.front());
    w.dontDestroyOnLoad(gameObject());
    return;
  }
  const Menu* ownMenu = gameObject()->GetComponent<Menu>();
  for (engine::GameObject* other : controllers) {
    if (other == gameObject()) continue;
    if (auto* gesture = other->GetComponent<PinchGesture>()) gesture->setEnabled(true);
    HandleTextBox(other);
    // A page whose own menu is marked main marks the kept one.
    if (Menu* kept = other->GetComponent<Menu>()) {
      // The mark is set after the refresh, so the refresh cannot overwrite it.
      kept->RefreshMainMenuMark();
      if (ownMenu != nullptr && ownMenu->isInMainMenu) kept->isInMainMenu = true;
    }
  }
  w.destroy(gameObject());
}

void UIController::HandleTextBox(engine::GameObject* aUIController) {
  if (aUIController == nullptr) return;
  Menu* menu = aUIController->GetComponent<Menu>();
  if (menu == nullptr) return;
  if (world()->activeSceneName() == "01_Intro") {
    menu->DisableTextBox();
  } else {
    menu->EnableTextBox();
  }
}
