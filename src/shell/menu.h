#pragma once

// The navigation menu on the UI controller object (the scene object tagged "UIController").
// A two-finger pinch scrubs the menu's open/close clip; when the fingers lift, the clip plays
// on by itself to the nearer end and the menu ends up open or closed. Buttons, the back key
// and scripts force a pinch, so every path goes through the same clip-driven step. While the
// menu is in use, page interaction is off.
//
// The clip is not looping; time 0 shows the menu closed, its full length open. The pinch
// value is read as clip seconds.

#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/base/vector_math.h"
#include "engine/camera/camera.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event_relay.h"
#include "gestures/apple_tv_cursor_controller.h"
#include "gestures/pinch_gesture.h"
#include "lorekit/lorekit_controller.h"

class Menu : public engine::Behaviour {
  ENGINE_CLASS(Menu, engine::Behaviour)
 public:
  // One menu button as a remote control would navigate it; nothing reads it.
  struct MenuButtonSelectable {
    using Record = MenuButtonSelectable;
    static constexpr const char* RecordName = "MenuButtonSelectable";
    engine::Ref<engine::GameObject> selectableObject;
    engine::Vector2 initialPosition;
    engine::Ref<engine::Animator> buttonAnimator;
    std::vector<AppleTVCursorController::SwipeConnection> connections;

    MenuButtonSelectable() = default;
    MenuButtonSelectable(engine::GameObject* aSelectableObject, engine::Vector3 aInitialPosition,
                         engine::Animator* aButtonAnimator)
        : selectableObject(aSelectableObject),
          initialPosition{aInitialPosition.x, aInitialPosition.y},
          buttonAnimator(aButtonAnimator) {}

    static void DeclareFields(engine::FieldList<MenuButtonSelectable>& fields) {
      fields.stored<&MenuButtonSelectable::selectableObject>("selectableObject")
          .stored<&MenuButtonSelectable::initialPosition>("initialPosition")
          .stored<&MenuButtonSelectable::buttonAnimator>("buttonAnimator")
          .stored<&MenuButtonSelectable::connections>("connections");
    }
  };

  // How far the caption button and the menu button are parked, in world units.
  static constexpr float TEXT_BOX_PARK_DISTANCE = 2000;

  engine::Ref<PinchGesture> pinch;
  bool open = false;
  bool initiateAutoAnimate = false;
  bool finishAnimation = false;
  float timeCache = 0;
  engine::Ref<engine::Canvas> myCanvas;
  std::vector<engine::Ref<engine::Animator>> buttonAnimators;
  std::vector<engine::Ref<engine::UIEventRelay>> buttonEvents;
  bool isInMainMenu = false;
  engine::Ref<engine::GameObject> menuObject;
  engine::Ref<engine::GameObject> ccButton;
  engine::Ref<engine::GameObject> menuButton;
  engine::Ref<engine::GameObject> menuButtonCollider;
  engine::Ref<engine::Camera> loadingCamera;
  engine::Ref<engine::GameObject> failedText;
  engine::Ref<engine::GameObject> loadingText;
  engine::Ref<engine::Canvas> moreApps;
  engine::Ref<engine::Animation> targetAnimation;
  std::string animationName;
  std::vector<engine::Ref<engine::GameObject>> buttons;
  engine::Ref<engine::GameObject> closeButton;
  bool isInMenu = false;
  bool isClosing = false;
  bool isOpening = false;
  bool textBoxEnabled = true;
  bool disableTextBox = true;
  engine::Ref<Brimwood::Lorekit::LorekitController> currentController;

  bool IsOpen() const { return open; }
  void ForceOpenMenu();
  void ForceCloseMenu(bool aDisableTextBox);
  engine::Routine CloseMenu(bool aDisableTextBox);
  void ForceSceneChange(const std::string& aSceneName, const std::string& aAssetBundle);
  engine::Routine CloseMenuSceneChange(std::string aSceneName, std::string aAssetBundle);
  void EnableTextBox();
  void DisableTextBox();
  void EnableFailedConnectionText();
  void DisableFailedConnectionText();
  engine::Routine LerpPosition(engine::GameObject* aTarget, engine::Vector3 aEndPosition);
  engine::Routine LerpScale(engine::GameObject* aTarget, engine::Vector3 aEndScale);

  // The mark `isInMainMenu` belongs to the page it was set on. The first look at it after
  // another page has loaded sets it on the title and clears it on any other page, which may
  // then mark itself main (ToggleMainMenuSwitch, or its own copy of the menu marked main).
  void RefreshMainMenuMark();
  // A page change asked for through ForceSceneChange is under way: from the call until the
  // next page has loaded, or until it ended without one (no controller to ask).
  bool IsChangingScene() const;

  static void DeclareFields(engine::FieldList<Menu>& fields) {
    fields.runtime<&Menu::pinch>("pinch")
        .runtime<&Menu::open>("open")
        .runtime<&Menu::initiateAutoAnimate>("initiateAutoAnimate")
        .runtime<&Menu::finishAnimation>("finishAnimation")
        .runtime<&Menu::timeCache>("timeCache")
        .runtime<&Menu::myCanvas>("myCanvas")
        .runtime<&Menu::buttonAnimators>("buttonAnimators")
        .runtime<&Menu::buttonEvents>("buttonEvents")
        .stored<&Menu::isInMainMenu>("isInMainMenu")
        .stored<&Menu::menuObject>("menuObject")
        .stored<&Menu::ccButton>("ccButton")
        .stored<&Menu::menuButton>("menuButton")
        .stored<&Menu::menuButtonCollider>("menuButtonCollider")
        .stored<&Menu::loadingCamera>("loadingCamera")
        .stored<&Menu::failedText>("failedText")
        .stored<&Menu::loadingText>("loadingText")
        .stored<&Menu::moreApps>("moreApps")
        .stored<&Menu::targetAnimation>("targetAnimation")
        .stored<&Menu::animationName>("animationName")
        .stored<&Menu::buttons>("buttons")
        .stored<&Menu::closeButton>("closeButton")
        .runtime<&Menu::isInMenu>("isInMenu")
        .runtime<&Menu::isClosing>("isClosing")
        .runtime<&Menu::isOpening>("isOpening")
        .runtime<&Menu::textBoxEnabled>("textBoxEnabled")
        .runtime<&Menu::disableTextBox>("disableTextBox")
        .runtime<&Menu::currentController>("currentController")
        .operation<&Menu::ForceOpenMenu>("ForceOpenMenu")
        .operation<&Menu::ForceCloseMenu>("ForceCloseMenu")
        .operation<&Menu::EnableTextBox>("EnableTextBox")
        .operation<&Menu::DisableTextBox>("DisableTextBox")
        .operation<&Menu::EnableFailedConnectionText>("EnableFailedConnectionText")
        .operation<&Menu::DisableFailedConnectionText>("DisableFailedConnectionText");
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  // The part of the step when no pinch is in progress; true once the clip has settled.
  // `openAtHalf`: a clip released at exactly half its length plays on to open.
  bool settle(engine::AnimationState& clip, bool openAtHalf);
  void stepClosed(engine::Animation& player, engine::AnimationState& clip);
  void stepOpen(engine::Animation& player, engine::AnimationState& clip);
  void setSortingOrder(int32_t order);
  uint64_t markedLoad_ = 0;  // the scene load `isInMainMenu` was decided for
  engine::RoutineHandle changeRoutine_;
  bool changeAsked_ = false;
  uint64_t changeAskedAtLoad_ = 0;
  void setRelays(bool on);
  void showMenuObject(bool shown);
  bool pinching() const;
};
