/*
 * Tests pointer hits on canvases and the calls that buttons and event relays make in response.
 * UiScene builds a runtime with a probe object, and its helpers add canvases, images and buttons
 * whose bindings call the probe's Ping with a label. A test moves the pointer through the world's
 * input and steps a frame, or calls the hit-test functions directly, then compares the labels
 * recorded by the probe or the warnings caught from the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/runtime/pointer_hit_test.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event_relay.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"

namespace {

using engine::Vector2;

// Records the calls that UI bindings make on it.
class CallProbe : public engine::Behaviour {
  ENGINE_CLASS(CallProbe, engine::Behaviour)
 public:
  std::vector<std::string> calls;
  void Ping(const std::string& aWhat) { calls.push_back(aWhat); }

  static void DeclareFields(engine::FieldList<CallProbe>& fields) {
    // Makes Ping reachable by its text name, which is how a binding refers to it.
    fields.operation<&CallProbe::Ping>("Ping");
  }
};

// The registered name differs from the C++ one; a binding that names its component must use this
// string.
ENGINE_DEFINE_CLASS(CallProbe, "UiTestCallProbe")

struct UiScene {
  // Has a size but no pixels, which is enough for hit tests. Declared before the runtime so that
  // it is destroyed after it, since the images are given a raw pointer to it.
  std::unique_ptr<engine::Sprite> square = [] {
    auto sprite = std::make_unique<engine::Sprite>();
    sprite->width = 100;
    sprite->height = 100;
    return sprite;
  }();
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  CallProbe* probe = world.createObject("Probe")->AddComponent<CallProbe>();
  std::vector<std::string> warnings;

  UiScene() {
    // The sink captures `this`, so a UiScene must stay where it was built.
    runtime.log().addSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
    });
  }

  engine::Canvas* canvas(const std::string& name, int order) {
    auto* made = world.createObject(name)->AddComponent<engine::Canvas>();
    made->sortingOrder = order;
    return made;
  }
  // A 100 x 100 image centred at `at` (reference pixels) under `parent`.
  engine::GameObject* image(engine::GameObject& parent, const std::string& name, Vector2 at) {
    engine::GameObject* made = parent.addChild(std::make_unique<engine::GameObject>(name));
    made->transform().localPosition = {at.x, at.y, 0};
    made->AddComponent<engine::Image>()->setSprite(square.get());
    return made;
  }
  // The binding names no component, so the operation is looked for among the components of the
  // probe's object. The button's own name is the argument, which lets a test tell from the
  // recorded calls which button was clicked.
  engine::Button* button(engine::GameObject& parent, const std::string& name, Vector2 at) {
    auto* made = image(parent, name, at)->AddComponent<engine::Button>();
    engine::UiBinding call;
    call.target = probe->gameObject();
    call.operation = "Ping";
    call.stringParameter = name;
    made->onClick = {call};
    return made;
  }
  // Steps a frame itself, so the press is handled before any release is set up. Two calls, as in
  // `tap`, are two frames.
  void press(Vector2 at) {
    world.input().pointerPosition = at;
    world.input().pointerDown = world.input().pointerHeld = true;
    world.step(1.0f / 30);
  }
  void release(Vector2 at) {
    world.input().pointerPosition = at;
    world.input().pointerHeld = false;
    world.input().pointerUp = true;
    world.step(1.0f / 30);
  }
  void tap(Vector2 at) {
    press(at);
    release(at);
  }
};

TEST(UiHitTest, TheFrontCanvasWinsAGroupThatLetsThePointerThroughDoesNotAndUiHidesThePage) {
  UiScene s;
  engine::GameObject* page = s.world.createObject("Page");
  page->AddComponent<engine::BoxCollider2D>()->size = {100, 100};
  s.world.createObject("Camera")->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::objectUnderPointer(s.world, {512, 384}), page);

  engine::Canvas* back = s.canvas("Back", 0);
  engine::Canvas* front = s.canvas("Front", 5);
  engine::GameObject* low = s.image(*back->gameObject(), "Low", {512, 384});
  engine::GameObject* high = s.image(*front->gameObject(), "High", {540, 384});
  // Low spans x 462 to 562 and High 490 to 590. At 512 they overlap and the higher sorting order
  // wins, at 470 there is only Low, and 700 is outside both.
  EXPECT_EQ(engine::objectUnderPointer(s.world, {512, 384}), high);
  EXPECT_EQ(engine::objectUnderPointer(s.world, {470, 384}), low) << "only the back one is there";
  EXPECT_EQ(engine::uiObjectAt(s.world, {700, 384}), nullptr);

  // The group sits on the canvas object but affects the image below it, so the hit falls through
  // to Low.
  front->gameObject()->AddComponent<engine::UIGroup>()->blocksRaycasts = false;
  EXPECT_EQ(engine::objectUnderPointer(s.world, {512, 384}), low);
  back->enabled = false;
  // With the back canvas disabled as well, no UI takes the point and the page's collider is found
  // again.
  EXPECT_EQ(engine::objectUnderPointer(s.world, {512, 384}), page);
}

TEST(UiHitTest, ACanvasScalesItsReferenceScreenToTheRealOneAndCentresTheRest) {
  UiScene s;
  engine::Canvas* canvas = s.canvas("UI", 0);
  engine::GameObject* corner = s.image(*canvas->gameObject(), "Corner", {50, 50});
  s.world.input().screenSize = {2048,
                                2000};  // twice as wide: factor 2, 232 px free above and below
  engine::UiPlacement placement;
  ASSERT_TRUE(engine::placeOnCanvas(*corner, s.world.input().screenSize, placement));
  // The reference screen is 1024 x 768, and the smaller of the two ratios, 2048 / 1024 = 2, is
  // used for both axes. So x is 50 * 2, while y also gets half of the 2000 - 1536 = 464 pixels
  // left over.
  EXPECT_FLOAT_EQ(placement.centre.x, 100);
  EXPECT_FLOAT_EQ(placement.centre.y, 232 + 100);
  EXPECT_FLOAT_EQ(placement.scale.x, 2);
  // The image is 200 pixels wide once scaled, covering x 0 to 200 and y 232 to 432, so 190 is
  // inside and 210 just outside.
  EXPECT_EQ(engine::uiObjectAt(s.world, {190, 420}), corner);
  EXPECT_EQ(engine::uiObjectAt(s.world, {210, 420}), nullptr);
}

TEST(Button, AClickIsAPressAndAReleaseOverItAndNothingClicksWhileNotInteractable) {
  UiScene s;
  engine::Canvas* canvas = s.canvas("UI", 0);
  engine::Button* ok = s.button(*canvas->gameObject(), "Ok", {200, 200});
  s.button(*canvas->gameObject(), "Other", {600, 200});
  s.tap({200, 200});
  EXPECT_EQ(s.probe->calls, (std::vector<std::string>{"Ok"}));

  // Each half of a click is tried alone: Ok gets a press without a release, then a release without
  // a press. Other gets a release only. The count staying at 1 shows that neither button fired.
  s.press({200, 200});
  s.release({600, 200});  // slid off onto another button
  s.press({600, 600});
  s.release({200, 200});  // pressed on nothing
  EXPECT_EQ(s.probe->calls.size(), 1u);

  ok->interactable = false;
  s.tap({200, 200});
  ok->interactable = true;
  // The button itself is interactable again here, so it is the group on its parent canvas that
  // blocks the second tap.
  canvas->gameObject()->AddComponent<engine::UIGroup>()->interactable = false;
  s.tap({200, 200});
  EXPECT_EQ(s.probe->calls.size(), 1u);
}

TEST(UIEventRelay, ForwardsEachPointerEventAndNothingWhileSwitchedOff) {
  UiScene s;
  engine::Canvas* canvas = s.canvas("UI", 0);
  engine::GameObject* pad = s.image(*canvas->gameObject(), "Pad", {300, 300});
  auto* relay = pad->AddComponent<engine::UIEventRelay>();
  auto call = [&](const char* what) {
    engine::UiBinding binding;
    binding.target = s.probe->gameObject();
    // Names the component by its registered name, unlike the bindings made by `UiScene::button`.
    binding.component = "UiTestCallProbe";
    binding.operation = "Ping";
    binding.stringParameter = what;
    return std::vector<engine::UiBinding>{binding};
  };
  relay->pointerDown = call("down");
  relay->pointerUp = call("up");
  relay->pointerClick = call("click");
  relay->pointerEnter = call("enter");
  relay->pointerExit = call("exit");
  s.tap({300, 300});
  // The pad covers 250 to 350 on both axes, so this step takes the pointer off it and causes the
  // exit.
  s.world.input().pointerPosition = {900, 700};
  s.world.step(1.0f / 30);
  // The order is part of the check: enter comes before down within the press frame, and up before
  // click within the release frame.
  EXPECT_EQ(s.probe->calls, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

  relay->setEnabled(false);
  s.tap({300, 300});
  EXPECT_EQ(s.probe->calls.size(), 5u);
}

TEST(Button, ACallThatReachesNoOperationIsAWarningAndTheOtherCallsStillHappen) {
  UiScene s;
  engine::Canvas* canvas = s.canvas("UI", 0);
  engine::Button* button = s.button(*canvas->gameObject(), "Go", {200, 200});
  // A copy of the working binding with just the operation changed, put first so that the good call
  // must survive a failure before it.
  engine::UiBinding missing = button->onClick.front();
  missing.operation = "Pong";
  button->onClick.insert(button->onClick.begin(), missing);
  button->Click();
  EXPECT_EQ(s.probe->calls, (std::vector<std::string>{"Go"}));
  // The warning starts with the name of the button's object, then gives the target and the
  // operation that was not found.
  EXPECT_EQ(s.warnings,
            (std::vector<std::string>{"Go: no component of \"Probe\" has the operation \"Pong\""}));
}

}  // namespace
