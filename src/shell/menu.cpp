/*
 * Runs the navigation menu as a small state machine around one animation clip. Each frame Update
 * calls stepClosed or stepOpen, depending on `open`; a pinch sets the clip's time directly, and
 * after release settle lets the clip run to an end and reports once when it is there. Forced
 * opening, closing and page changes only start a pinch and let these steps do the work, with
 * closeMenu waiting on their flags across frames. Two hooks registered with LorekitController
 * connect the menu to the current scene's controller and show failed fetches.
 */
#include "shell/menu.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "interaction/lorekit_interactable.h"
#include "shell/change_scene.h"

ENGINE_DEFINE_CLASS(Menu, "Menu")

namespace {

using Brimwood::Lorekit::LorekitController;
using Brimwood::Lorekit::LorekitInteractable;

constexpr const char* kTitleScene = "01_Intro";

// The clip plays when it moves towards an end it has not reached yet: held at speed 0, or
// arrived at an end, it rests.
bool moving(const engine::AnimationState& clip) {
  return clip.playing &&
         ((clip.speed > 0 && clip.time < clip.length()) || (clip.speed < 0 && clip.time > 0));
}

// Speed 0 stops the clip from playing on between frames, so the pinch alone sets its time; it also
// makes moving() false.
void scrub(engine::AnimationState& clip, float seconds) {
  clip.speed = 0;
  clip.time = std::clamp(seconds, 0.0f, clip.length());
}

void traceMenu(engine::Trace& trace, const char* state) {
  if (trace.enabled()) trace.record("menu", {{"state", state}});
}

void moveUp(const engine::Ref<engine::GameObject>& object, float distance) {
  engine::GameObject* target = object.get();
  if (target == nullptr) return;
  engine::Vector3 position = target->transform().position();
  position.y += distance;
  target->transform().setPosition(position);
}

// Step 6 of a scene controller's start-up: the kept menu learns the scene's controller.
engine::Component* linkMenuToController(LorekitController& controller,
                                        engine::GameObject& uiController) {
  Menu* menu = uiController.GetComponent<Menu>();
  if (menu == nullptr) return nullptr;
  menu->currentController = &controller;
  // The controller's scene may be a newly loaded one, so the mark is brought up to date as soon as
  // the two are linked.
  menu->RefreshMainMenuMark();
  return menu;
}

// The constant exists for its initializer: the comma expression registers the hook during static
// initialization and then yields true.
const bool kMenuLinked = (LorekitController::SetMenuLink(&linkMenuToController), true);

// A failed fetch of the next scene shows the kept menu's failed-connection text.
void showFailedConnection(LorekitController& controller) {
  // A controller with no menu, or with a component of another type in its place, is left alone.
  if (auto* menu = dynamic_cast<Menu*>(controller.currentMenu.get()))
    menu->EnableFailedConnectionText();
}

const bool kFailureShown =
    (LorekitController::SetFailedConnectionHandler(&showFailedConnection), true);

}  // namespace

bool Menu::pinching() const {
  const PinchGesture* gesture = pinch.get();
  return gesture != nullptr && gesture->IsPinching();
}

void Menu::setSortingOrder(int32_t order) {
  if (engine::Canvas* canvas = myCanvas.get()) canvas->sortingOrder = order;
}

void Menu::setRelays(bool on) {
  for (const auto& relay : buttonEvents)
    if (engine::UIEventRelay* r = relay.get()) r->setEnabled(on);
}

void Menu::showMenuObject(bool shown) {
  if (engine::GameObject* content = menuObject.get()) content->SetActive(shown);
}

void Menu::Start() {
  // The stored mark is the first page's own.
  markedLoad_ = world()->sceneLoads();
  pinch = gameObject()->GetComponent<PinchGesture>();
  if (engine::Animation* player = targetAnimation.get()) {
    // The clip is started and at once held at speed 0, so it is current but rests until a pinch
    // moves it.
    player->Play(animationName);
    if (engine::AnimationState* clip = player->state(animationName)) clip->speed = 0;
  }
  showMenuObject(false);
  myCanvas = gameObject()->GetComponent<engine::Canvas>();
  // Both lists keep the length of `buttons`, with empty references for missing parts, so one index
  // serves all three.
  buttonAnimators.assign(buttons.size(), nullptr);
  buttonEvents.assign(buttons.size(), nullptr);
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::GameObject* button = buttons[i].get();
    if (button == nullptr) continue;
    buttonAnimators[i] = button->GetComponent<engine::Animator>();
    buttonEvents[i] = button->GetComponent<engine::UIEventRelay>();
    // Relays stay off until the menu has fully opened, so a half-open menu takes no presses
    // through them.
    if (engine::UIEventRelay* relay = buttonEvents[i].get()) relay->setEnabled(false);
    if (ChangeScene* change = button->GetComponent<ChangeScene>()) change->menu = this;
  }
  if (engine::GameObject* close = closeButton.get()) close->SetActive(false);
}

void Menu::Update() {
  engine::Animation* player = targetAnimation.get();
  engine::AnimationState* clip = player ? player->state(animationName) : nullptr;
  // Without the clip or the gesture there is nothing to drive, and the menu keeps its present
  // state.
  if (clip == nullptr || pinch.get() == nullptr) return;
  if (open) {
    stepOpen(*player, *clip);
  } else {
    stepClosed(*player, *clip);
  }
}

// Handles the menu while `open` is false, which includes the whole opening movement: `open` turns
// true only once the clip has settled at its far end.
void Menu::stepClosed(engine::Animation& player, engine::AnimationState& clip) {
  const float length = clip.length();
  if (pinching()) {
    // The setup runs once per pinch, because initiateAutoAnimate stays set until settle clears it
    // on release. A pinch that catches the clip still playing is first held by scrub, and the
    // setup follows on the next frame.
    if (!moving(clip) && !initiateAutoAnimate) {
      showMenuObject(true);
      LorekitInteractable::setCanInteract(runtime(), false);
      setSortingOrder(2);
      player.Play(animationName);
      initiateAutoAnimate = true;
      isInMenu = true;
      isOpening = true;
    }
    scrub(clip, pinch.get()->GetValue());
    return;
  }
  if (!settle(clip, false)) return;
  // timeCache is the time at release, not the clip's present time. On a 1-second clip, a release
  // at 0.6 plays on to 1.0 and opens the menu, while one at 0.5 or less plays back to 0 and closes
  // it.
  if (timeCache > length * 0.5f) {
    setRelays(true);
    open = true;
    isOpening = false;
    traceMenu(trace(), "open");
  } else {
    setSortingOrder(2);
    LorekitInteractable::setCanInteract(runtime(), true);
    isInMenu = false;
    isClosing = false;
    isOpening = false;
    showMenuObject(false);
    traceMenu(trace(), "closed");
  }
}

// Mirrors stepClosed for an open menu. `open` stays true during the closing movement and is
// cleared only after the clip has settled at the closed end.
void Menu::stepOpen(engine::Animation& player, engine::AnimationState& clip) {
  const float length = clip.length();
  if (pinching()) {
    if (!moving(clip) && !initiateAutoAnimate) {
      // Buttons stop taking presses as soon as closing begins; they are switched on again below if
      // the menu ends up staying open.
      for (size_t i = 0; i < buttons.size(); ++i) {
        if (engine::UIEventRelay* relay = buttonEvents[i].get()) relay->setEnabled(false);
        if (engine::Animator* animator = buttonAnimators[i].get())
          animator->SetTrigger("ButtonOut");
      }
      player.Play(animationName);
      initiateAutoAnimate = true;
      isClosing = true;
    }
    // A finger pinch adds its value to the open end, so it closes the menu only when negative; a
    // forced pinch's value is subtracted instead. On a 2-second clip, a finger value of -0.5 and a
    // forced value of 0.5 both give 1.5.
    const PinchGesture& gesture = *pinch.get();
    scrub(clip, gesture.IsForcing() ? std::abs(length - gesture.GetValue())
                                    : length + gesture.GetValue());
    return;
  }
  if (!settle(clip, true)) return;
  // The comparison is strict to agree with settle's openAtHalf: a release at exactly half has
  // played on to open, so it must not count as closed.
  if (timeCache < length * 0.5f) {
    setSortingOrder(0);
    LorekitInteractable::setCanInteract(runtime(), true);
    showMenuObject(false);
    open = false;
    isInMenu = false;
    traceMenu(trace(), "closed");
  } else {
    setRelays(true);
  }
  isClosing = false;
}

bool Menu::settle(engine::AnimationState& clip, bool openAtHalf) {
  const float halfLength = clip.length() * 0.5f;
  // Runs on the first frame after release only: it stores the release time, picks the direction
  // and arms finishAnimation.
  if (initiateAutoAnimate) {
    timeCache = clip.time;
    // The clip plays towards the end the menu will be at: an open menu released at exactly
    // half stays open, so its clip plays on to open too.
    const bool towardsOpen = timeCache > halfLength || (openAtHalf && timeCache == halfLength);
    clip.speed = towardsOpen ? 1.0f : -1.0f;
    initiateAutoAnimate = false;
    finishAnimation = true;
  }
  // True comes back once per release, because finishAnimation is cleared here. A clip released
  // right at the end it is heading for is not moving, so it settles in the same frame.
  if (moving(clip) || !finishAnimation) return false;
  finishAnimation = false;
  return true;
}

void Menu::ForceOpenMenu() {
  // A forced pinch works in both directions, so on an open menu it would close it; hence the early
  // return.
  if (isInMenu) return;
  if (PinchGesture* gesture = pinch.get()) gesture->ForcePinch();
}

void Menu::ForceCloseMenu(bool aDisableTextBox) {
  // The choice travels through this field, since closeMenu reads it when the closing is done. The
  // argument passed to CloseMenu is not used.
  disableTextBox = aDisableTextBox;
  StartRoutine(CloseMenu(aDisableTextBox));
}

engine::Routine Menu::CloseMenu(bool) {
  return closeMenu(std::nullopt);
}

void Menu::ForceSceneChange(const std::string& aSceneName, const std::string& aAssetBundle) {
  // The handle is kept so that IsChangingScene can tell whether the routine is still running.
  changeRoutine_ = StartRoutine(CloseMenuSceneChange(aSceneName, aAssetBundle));
}

bool Menu::IsChangingScene() const {
  // Two phases count: the routine itself, then the wait for the load it asked for. If the request
  // was made at load count 3, the second holds until the count becomes 4.
  return isRoutineRunning(changeRoutine_) ||
         (changeAsked_ && world()->sceneLoads() == changeAskedAtLoad_);
}

void Menu::RefreshMainMenuMark() {
  const uint64_t loads = world()->sceneLoads();
  // Within one scene load the mark is left alone, so a page that has marked itself main keeps its
  // mark.
  if (loads == markedLoad_) return;
  markedLoad_ = loads;
  isInMainMenu = world()->activeSceneName() == kTitleScene;
}

engine::Routine Menu::CloseMenuSceneChange(std::string aSceneName, std::string aAssetBundle) {
  // The chosen page decodes while the menu closes.
  world()->prepareScene(aSceneName);
  return closeMenu(SceneChange{std::move(aSceneName), std::move(aAssetBundle)});
}

// Shared by plain closing and page changes; an empty `change` means a plain close. A menu not in
// use skips straight to the second half, so a page change works with the menu closed too.
engine::Routine Menu::closeMenu(std::optional<SceneChange> change) {
  if (isInMenu) {
    isClosing = true;
    while (pinching()) co_await engine::NextFrame{};
    co_await engine::Seconds{0.1f};
    while (isOpening) co_await engine::NextFrame{};
    // The waits above may have ended with the menu closed, and a pinch forced then would open it
    // again.
    if (open) {
      if (PinchGesture* gesture = pinch.get()) gesture->ForcePinch();
    }
    // A plain close waits for the pinch it forced; a scene change gives it one frame here
    // and waits for it below.
    if (!change) {
      while (pinching()) co_await engine::NextFrame{};
    } else {
      co_await engine::NextFrame{};
    }
  }
  if (!change) {
    if (disableTextBox) DisableTextBox();
    co_return;
  }
  const std::string aSceneName = std::move(change->scene);
  const std::string aAssetBundle = std::move(change->bundle);
  while (pinching()) co_await engine::NextFrame{};
  co_await engine::Seconds{0.1f};
  if (engine::Camera* camera = loadingCamera.get()) camera->setEnabled(true);
  DisableTextBox();
  // Leaving the title drops its main mark right away, before the next scene has loaded.
  if (world()->activeSceneName() == kTitleScene) {
    isInMainMenu = false;
    if (engine::Canvas* panel = moreApps.get()) panel->gameObject()->SetActive(false);
  }
  if (trace().enabled())
    trace().record("scene_change", {{"scene", aSceneName}, {"bundle", aAssetBundle}});
  LorekitController* controller = currentController.get();
  // A scene the story does not list never loads: its error is logged, and nothing waits.
  const std::vector<std::string>& scenes = world()->sceneList();
  // An empty scene list cannot rule a name out, so the request then counts as under way. The
  // controller is asked in either case; this flag only decides whether IsChangingScene waits for a
  // load.
  changeAsked_ = controller != nullptr && (scenes.empty() || std::find(scenes.begin(), scenes.end(),
                                                                       aSceneName) != scenes.end());
  // Taken before the request, so that a load caused by it is seen as a change of the count.
  changeAskedAtLoad_ = world()->sceneLoads();
  if (controller != nullptr) controller->ForceSceneChange(aSceneName, aAssetBundle);
}

void Menu::EnableTextBox() {
  // The moves are relative, so the flag guards against applying them twice, which would put the
  // buttons 4000 units off. It starts true, so the stored layout counts as enabled: a caption
  // button at height 100 goes to -1900 on disabling and returns to 100 here.
  if (textBoxEnabled) return;
  moveUp(ccButton, TEXT_BOX_PARK_DISTANCE);
  moveUp(menuButton, -TEXT_BOX_PARK_DISTANCE);
  moveUp(menuButtonCollider, -TEXT_BOX_PARK_DISTANCE);
  textBoxEnabled = true;
}

void Menu::DisableTextBox() {
  if (!textBoxEnabled) return;
  moveUp(ccButton, -TEXT_BOX_PARK_DISTANCE);
  moveUp(menuButton, TEXT_BOX_PARK_DISTANCE);
  moveUp(menuButtonCollider, TEXT_BOX_PARK_DISTANCE);
  textBoxEnabled = false;
}

void Menu::EnableFailedConnectionText() {
  if (engine::GameObject* loading = loadingText.get()) loading->SetActive(false);
  if (engine::GameObject* failed = failedText.get()) failed->SetActive(true);
}

void Menu::DisableFailedConnectionText() {
  if (engine::GameObject* loading = loadingText.get()) loading->SetActive(true);
  if (engine::GameObject* failed = failedText.get()) failed->SetActive(false);
}

engine::Routine Menu::LerpPosition(engine::GameObject* aTarget, engine::Vector3 aEndPosition) {
  // The target may be destroyed between frames, so it is held by reference and looked up again
  // after each wait; the routine ends if it has gone.
  const engine::Ref<engine::GameObject> target(aTarget);
  if (!target) co_return;
  const engine::Vector3 start = target.get()->transform().position();
  float elapsed = 0;
  while (elapsed < 1) {
    // A factor of 5 per second makes the move last about 0.2 seconds, or roughly ten frames of
    // 0.02 seconds. The clamp below keeps a long frame from overshooting.
    elapsed += 5 * world()->time().deltaTime;
    const float t = std::min(elapsed, 1.0f);
    engine::GameObject* moved = target.get();
    if (moved == nullptr) co_return;
    moved->transform().setPosition({start.x + (aEndPosition.x - start.x) * t,
                                    start.y + (aEndPosition.y - start.y) * t,
                                    start.z + (aEndPosition.z - start.z) * t});
    co_await engine::NextFrame{};
  }
  // Written once more after the last wait, so the object ends at the exact position without
  // interpolation rounding.
  if (engine::GameObject* moved = target.get()) moved->transform().setPosition(aEndPosition);
}

// Works like LerpPosition, with the same duration and the same checks, but on the local scale
// instead of the world position.
engine::Routine Menu::LerpScale(engine::GameObject* aTarget, engine::Vector3 aEndScale) {
  const engine::Ref<engine::GameObject> target(aTarget);
  if (!target) co_return;
  const engine::Vector3 start = target.get()->transform().localScale;
  float elapsed = 0;
  while (elapsed < 1) {
    elapsed += 5 * world()->time().deltaTime;
    const float t = std::min(elapsed, 1.0f);
    engine::GameObject* scaled = target.get();
    if (scaled == nullptr) co_return;
    scaled->transform().localScale = {start.x + (aEndScale.x - start.x) * t,
                                      start.y + (aEndScale.y - start.y) * t,
                                      start.z + (aEndScale.z - start.z) * t};
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* scaled = target.get()) scaled->transform().localScale = aEndScale;
}
