/*
 * Drives click components by calling their pointer methods directly, then reads what they leave
 * behind: animator triggers, trace records, active flags or new scene roots. Each test builds its
 * own InteractionWorld, attaches and wires a component, and runs a frame so that Start happens
 * before any pointer call. The helpers setTriggers and copiesOf turn animator and scene state into
 * lists that the tests can compare or walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/camera/view_mapping.h"
#include "engine/sound/audio_source.h"
#include "interaction/inactivity_indicator.h"
#include "interaction/interaction_fixture.h"
#include "interaction/lorekit_actor.h"
#include "interaction/lorekit_button.h"
#include "interaction/lorekit_trigger_on_click.h"
#include "interaction/spawn_on_click.h"

namespace {

using namespace Brimwood::Lorekit;
using interaction_test::InteractionWorld;

// The order here decides the order of setTriggers' result, so expected lists have to name down
// before up before out.
const std::vector<std::string> kButtonTriggers{"ButtonDown", "ButtonUp", "ButtonOut"};

// Reports which triggers are set at this moment, not when they were set: a button that went out
// first and down second would still read as ButtonDown, ButtonOut.
std::vector<std::string> setTriggers(const engine::Animator& animator) {
  std::vector<std::string> set;
  for (const std::string& name : kButtonTriggers)
    if (animator.IsTriggerSet(name)) set.push_back(name);
  return set;
}

struct ButtonCase {
  const char* name;
  // Lambdas without captures convert to these plain function pointers, so a step can work only on
  // the button it is handed.
  std::vector<void (*)(LorekitButton&)> steps;
  std::vector<std::string> expected;
};

TEST(LorekitButton, DrivesItsAnimatorThroughTheThreeTriggers) {
  const std::vector<ButtonCase> cases{
      {"press", {[](LorekitButton& b) { b.OnPointerDown({}); }}, {"ButtonDown"}},
      {"press after up and out clears them",
       {[](LorekitButton& b) { b.OnPointerUp({}); }, [](LorekitButton& b) { b.OnPointerExit({}); },
        [](LorekitButton& b) { b.OnPointerDown({}); }},
       {"ButtonDown"}},
      {"press and release",
       {[](LorekitButton& b) { b.OnPointerDown({}); }, [](LorekitButton& b) { b.OnPointerUp({}); }},
       {"ButtonDown", "ButtonUp"}},
      {"slide off", {[](LorekitButton& b) { b.OnPointerExit({}); }}, {"ButtonOut"}},
      {"slide off and back",
       {[](LorekitButton& b) { b.OnPointerExit({}); },
        [](LorekitButton& b) { b.OnPointerEnter({}); }},
       {}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    InteractionWorld w;
    engine::GameObject* object = w.object("Button", {});
    auto* animator = object->AddComponent<engine::Animator>();
    auto* button = object->AddComponent<LorekitButton>();
    button->myAnimator = animator;
    w.frame();
    // No frame runs between the steps, so the result is the combined state after the last one. In
    // "press and release" the press sets ButtonDown and the release adds ButtonUp without clearing
    // it; in "slide off and back" the enter clears the ButtonOut that the exit had set.
    for (auto step : c.steps) step(*button);
    EXPECT_EQ(setTriggers(*animator), c.expected);
  }
}

TEST(LorekitButton, SwitchingInteractionOffMidPressLetsTheButtonGo) {
  InteractionWorld w;
  engine::GameObject* object = w.object("Button", {});
  auto* animator = object->AddComponent<engine::Animator>();
  auto* button = object->AddComponent<LorekitButton>();
  button->myAnimator = animator;
  w.frame();
  button->OnPointerDown({});
  LorekitInteractable::setCanInteract(false);
  // The button learns of the switch during this frame and sets ButtonOut. Without the frame that
  // trigger would be missing; the release that follows is dropped, which is why ButtonUp is not in
  // the list.
  w.frame();
  button->OnPointerUp({});
  EXPECT_EQ(setTriggers(*animator), (std::vector<std::string>{"ButtonDown", "ButtonOut"}));
}

TEST(LorekitButton, MakesSureOfAnActorAndWorksWithoutAnAnimator) {
  InteractionWorld w;
  auto* button = w.object("Button", {})->AddComponent<LorekitButton>();
  w.frame();
  // The test adds no actor itself, so the reference can only come from the button's own setup. It
  // is asserted because the next line dereferences it.
  ASSERT_TRUE(button->myActor);
  EXPECT_EQ(button->myActor->gameObject(), button->gameObject());
  button->OnPointerDown({});
  button->OnPointerUp({});  // nothing to drive, and nothing breaks
}

TEST(LorekitTriggerOnClick, EveryReleaseSendsItsValueEvenAfterSlidingOff) {
  InteractionWorld w;
  auto* tap = w.object("Bell", {})->AddComponent<LorekitTriggerOnClick>();
  tap->aValue = "bell";
  w.frame();
  tap->OnPointerDown({});
  tap->OnPointerExit({});
  tap->OnPointerEnter({});
  EXPECT_TRUE(w.triggers().empty()) << "press, enter and exit send nothing";
  tap->OnPointerUp({});
  for (int i = 0; i < 4; ++i) {
    tap->OnPointerDown({});
    tap->OnPointerUp({});
  }
  // One release after sliding off and back, plus four press and release pairs, gives 1 + 4 = 5
  // values.
  EXPECT_EQ(w.triggers(), std::vector<std::string>(5, "bell"));
}

TEST(LorekitTriggerOnClick, UsesTheActorAlreadyOnItsObject) {
  InteractionWorld w;
  engine::GameObject* object = w.object("Bell", {});
  auto* actor = object->AddComponent<LorekitActor>();
  auto* tap = object->AddComponent<LorekitTriggerOnClick>();
  w.frame();
  // Compares addresses, so a second actor added by the component would fail here even if it looked
  // the same.
  EXPECT_EQ(tap->myActor.get(), actor);
}

TEST(InactivityIndicator, ShowsItsHintWhileTheObjectCanBeTouchedAndIsNotTouched) {
  InteractionWorld w;
  engine::GameObject* item = w.object("Item", {});
  engine::GameObject* hint = w.world.createObject("Hint");
  auto* indicator = item->AddComponent<InactivityIndicator>();
  indicator->indicator = hint;
  // InteractionWorld::object has already added this collider; the test keeps it to switch
  // touchability off and on.
  auto* collider = item->GetComponent<engine::BoxCollider2D>();
  w.frame();
  EXPECT_TRUE(hint->activeSelf());

  indicator->OnPointerDown({});
  // A frame runs between each change and its check, so the hint may follow during the frame
  // instead of inside the pointer call. The last check of the test is the exception.
  w.frame();
  EXPECT_FALSE(hint->activeSelf()) << "held down";
  indicator->OnPointerUp({});
  w.frame();
  EXPECT_TRUE(hint->activeSelf());

  collider->setEnabled(false);
  w.frame();
  EXPECT_FALSE(hint->activeSelf()) << "collider off";
  collider->setEnabled(true);
  w.frame();
  EXPECT_TRUE(hint->activeSelf());

  indicator->OnPointerDown({});
  // The press is never released by a pointer call, so the hint can come back only through the exit
  // that the next frame delivers.
  LorekitInteractable::setCanInteract(false);
  w.frame();
  EXPECT_TRUE(hint->activeSelf()) << "the synthetic exit ends the press";

  indicator->setEnabled(false);
  // No frame runs in between: disabling the component has to hide the hint by itself, since a
  // disabled component cannot be relied on to do it later.
  EXPECT_FALSE(hint->activeSelf()) << "switched off";
}

// The copies of `original` among the scene's roots.
std::vector<engine::GameObject*> copiesOf(const engine::World& world,
                                          const engine::GameObject* original) {
  std::vector<engine::GameObject*> copies;
  // A root counts as a copy when its name begins with the original's, since rfind from position 0
  // is a prefix test: for "Star", a root called "Star 2" counts and "Page" does not. Other objects
  // in a test must therefore not share the prefix.
  for (size_t i = 0; i < world.rootCount(); ++i) {
    engine::GameObject* root = world.rootAt(i);
    if (root != original && root->name().rfind(original->name(), 0) == 0) copies.push_back(root);
  }
  return copies;
}

TEST(SpawnOnClick, EachPressStampsACopyWhereThePageIsPressedWithItsOwnSound) {
  InteractionWorld w;
  // The collider spans -10 to 10 on both axes, so a press at (2, -1) lands on it. The depth of 5
  // differs from 0 so that the z check can tell the two apart.
  engine::GameObject* page = w.object("Page", {0, 0, 5}, {20, 20});
  engine::GameObject* star = w.world.createObject("Star");
  auto* spawn = page->AddComponent<SpawnOnClick>();
  spawn->objectToSpawn = star;
  spawn->sound = sound_test::addConstantClip(w.world, "pop", 0.5f, 1.0f);
  w.frame();
  // No audio source was added by the test, so the component must have one after its first frame.
  ASSERT_TRUE(spawn->source);
  EXPECT_FALSE(spawn->source->isPlaying());

  // Starts from a world point and converts it to input coordinates, so the expected position of
  // the copies is known whatever the view's scale. The tolerance in the checks absorbs the
  // rounding of the way back.
  const engine::Vector2 press = engine::mainView(w.world).worldToInput({2, -1, 0});
  spawn->OnPointerDown(press);
  EXPECT_TRUE(spawn->source->isPlaying());
  spawn->OnPointerDown(press);
  spawn->OnPointerUp(press);
  spawn->OnPointerExit(press);

  const std::vector<engine::GameObject*> copies = copiesOf(w.world, star);
  ASSERT_EQ(copies.size(), 2u) << "one per press, none on release or exit";
  for (engine::GameObject* copy : copies) {
    EXPECT_NEAR(copy->transform().position().x, 2, 1e-4);
    EXPECT_NEAR(copy->transform().position().y, -1, 1e-4);
    EXPECT_EQ(copy->transform().position().z, 0) << "at depth 0, not the page's";
    EXPECT_EQ(copy->transform().rotation(), 0) << "randomRotationValue 0 turns nothing";
    EXPECT_EQ(copy->parent(), nullptr);
  }
}

TEST(SpawnOnClick, TurnsCopiesWithinItsLimitAndPlacesNothingOffThePage) {
  InteractionWorld w;
  // The collider spans -1 to 1, which puts (3, 3) outside and (0, 0) inside.
  engine::GameObject* page = w.object("Page", {}, {2, 2});
  engine::GameObject* star = w.world.createObject("Star");
  auto* spawn = page->AddComponent<SpawnOnClick>();
  spawn->objectToSpawn = star;
  spawn->randomRotationValue = 30;
  w.frame();
  const engine::ViewMapping view = engine::mainView(w.world);

  spawn->OnPointerDown(view.worldToInput({3, 3, 0}));  // no collider there
  EXPECT_TRUE(copiesOf(w.world, star).empty());

  // One random turn could happen to be zero, so twenty are made and a single nonzero one is
  // enough. If no copies appeared, turned would stay false and the test would fail instead of
  // passing on an empty loop.
  for (int i = 0; i < 20; ++i) spawn->OnPointerDown(view.worldToInput({0, 0, 0}));
  bool turned = false;
  for (engine::GameObject* copy : copiesOf(w.world, star)) {
    const float rotation = copy->transform().rotation();
    EXPECT_LE(std::abs(rotation), 30.0f);
    turned = turned || rotation != 0;
  }
  EXPECT_TRUE(turned);
}

TEST(SpawnOnClick, WithoutATemplatePlacesNothingAndPlaysNothing) {
  InteractionWorld w;
  auto* spawn = w.object("Page", {}, {20, 20})->AddComponent<SpawnOnClick>();
  spawn->sound = sound_test::addConstantClip(w.world, "pop", 0.5f, 1.0f);
  w.frame();
  // Counted after the first frame, so that anything made during setup is not mistaken for a copy.
  const size_t roots = w.world.rootCount();
  spawn->OnPointerDown(engine::mainView(w.world).worldToInput({0, 0, 0}));
  EXPECT_EQ(w.world.rootCount(), roots);
  // The sound is set, so the silence comes from the absent template alone.
  EXPECT_FALSE(spawn->source->isPlaying());
}

}  // namespace
