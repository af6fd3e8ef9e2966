#pragma once

// A world for app shell tests: the UI controller object (tagged "UIController") with its
// menu, pinch detector, canvas and a half-second open/close clip; frames of 1/30 s; fingers
// for real pinches; and the shell's trace records.
//
//   ShellWorld w;
//   w.frame();          // everything starts
//   w.pinch(0.3f);      // two fingers close in: the menu follows
//   w.release();        // the clip plays on to the nearer end

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/lorekit_sound_manager.h"
#include "audio/sound_test_world.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event_relay.h"
#include "gestures/pinch_gesture.h"
#include "interaction/lorekit_interactable.h"
#include "shell/change_scene.h"
#include "shell/menu.h"
#include "shell/ui_controller.h"

namespace shell_test {

inline constexpr float kFrame = 1.0f / 30;
inline constexpr float kClipLength = 0.5f;

inline engine::WorldSettings titleAndPages() {
  engine::WorldSettings settings;
  settings.sceneList = {"01_Intro", "02_Emporium", "03_Bear"};
  return settings;
}

class ShellWorld {
 public:
  // Outlives the runtime: the world's objects refer to it.
  std::unique_ptr<engine::AnimationClip> clip = [] {
    auto made = std::make_unique<engine::AnimationClip>();
    made->setName("menu_slide.anim");
    made->length = kClipLength;
    return made;
  }();
  engine::Runtime runtime;
  // Tests call the class-wide script calls (GetInstance, canInteract) as scripts do.
  engine::Runtime::Scope current{runtime};
  engine::World& world = runtime.world();
  sound_test::TraceRecorder trace{runtime,
                                  {"menu", "scene_change", "age_gate", "link", "quit_requested"}};
  engine::GameObject* ui = nullptr;
  Menu* menu = nullptr;
  PinchGesture* pinchGesture = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::GameObject* content = nullptr;
  engine::GameObject* ccButton = nullptr;
  engine::GameObject* menuButton = nullptr;

  explicit ShellWorld(engine::WorldSettings settings = titleAndPages(),
                      const char* scene = "01_Intro")
      : runtime(std::move(settings)) {
    Brimwood::Lorekit::LorekitInteractable::setCanInteract(true);
    (void)world.loadSceneNow(scene);
    ui = makeUIController(world);
    menu = ui->GetComponent<Menu>();
    pinchGesture = ui->GetComponent<PinchGesture>();
    canvas = ui->GetComponent<engine::Canvas>();
    content = menu->menuObject.get();
    ccButton = menu->ccButton.get();
    menuButton = menu->menuButton.get();
  }

  // A UI controller object as each scene brings one.
  engine::GameObject* makeUIController(engine::World& into) {
    engine::GameObject* made = into.createObject("UIController");
    made->setTag("UIController");
    auto* player = made->AddComponent<engine::Animation>();
    player->clips = {clip.get()};
    auto* gesture = made->AddComponent<PinchGesture>();
    gesture->scaler = 1;
    made->AddComponent<engine::Canvas>();
    Menu* m = made->AddComponent<Menu>();
    m->targetAnimation = player;
    m->animationName = "menu_slide";
    m->menuObject = made->addChild(std::make_unique<engine::GameObject>("Content"));
    m->ccButton = into.createObject("CCButton");
    m->menuButton = into.createObject("MenuButton");
    m->menuButtonCollider = into.createObject("MenuButtonCollider");
    made->AddComponent<UIController>();
    return made;
  }

  // A page button of the menu, going to `scene`.
  engine::GameObject* addPageButton(const std::string& scene) {
    engine::GameObject* button =
        content->addChild(std::make_unique<engine::GameObject>("Page " + scene));
    button->AddComponent<engine::Animator>();
    button->AddComponent<engine::UIEventRelay>();
    button->AddComponent<ChangeScene>()->sceneToLoad = scene;
    menu->buttons.push_back(button);
    return button;
  }

  void frame() { world.step(kFrame); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  void framesFor(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  // Two fingers that begin 400 pixels apart and close in by `value` x 100 pixels (spread
  // apart for negative values): the pinch value becomes `value`.
  void pinch(float value) {
    fingers(400);
    frame();
    fingers(400 - value * 100);
    frame();
  }
  // Lifts the fingers and plays until the clip has settled.
  void release() {
    world.input().touches.clear();
    frames(30);
  }
  void openByPinch() {
    pinch(0.4f);
    release();
  }

  float clipTime() { return menu->targetAnimation.get()->state("menu_slide")->time; }
  bool canInteract() { return Brimwood::Lorekit::LorekitInteractable::canInteract(runtime); }
  bool voiceMuted() const {
    const auto& muted = Brimwood::Lorekit::LorekitSoundManager::GetInstance().mutedChannels;
    return std::any_of(muted.begin(), muted.end(),
                       [](const auto& entry) { return entry.channel == "voice"; });
  }
  std::vector<std::string> valuesOf(const std::string& type, const std::string& key) const {
    std::vector<std::string> values;
    for (const nlohmann::json& record : trace.records)
      if (record.at("type") == type) values.push_back(record.at(key).get<std::string>());
    return values;
  }

 private:
  void fingers(float spread) {
    world.input().touches = {{0, {500 - spread / 2, 300}, engine::Touch::Phase::Moved},
                             {1, {500 + spread / 2, 300}, engine::Touch::Phase::Moved}};
  }
};

}  // namespace shell_test
