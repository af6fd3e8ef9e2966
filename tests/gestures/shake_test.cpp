/*
 * Feeds accelerations to two components that watch for a shake: one sends a trigger value, the
 * other sets a trigger on a list of animators. Both read the same input in the same frame, but
 * just the animator one keeps a cool-down, so a long jolt separates them. The fixture's trace
 * counts what was sent.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "gestures/animate_on_shake.h"
#include "gestures/gesture_fixture.h"
#include "gestures/lorekit_trigger_on_shake.h"

namespace {

using Brimwood::Lorekit::LorekitTriggerOnShake;
using gesture_test::GestureWorld;

TEST(Shake, OnlyAJoltLongerThanOneAndAHalfCounts) {
  // The length of the whole vector counts, gravity included: (0, 1.2, -1) has length 1.56 although
  // no axis reaches 1.5. Exactly 1.5 is not enough.
  const std::pair<engine::Vector3, bool> cases[] = {
      {{0, 0, -1}, false},    // lying still
      {{1.5f, 0, 0}, false},  // at the threshold
      {{0, 1.2f, -1}, true},  // 1.56
      {{-1.6f, 0, 0}, true},  // any direction
  };
  for (const auto& [acceleration, shaken] : cases) {
    GestureWorld w;
    auto* shake = w.world.createObject("Jar")->AddComponent<LorekitTriggerOnShake>();
    shake->trigger = "jar shaken";
    w.world.input().acceleration = acceleration;
    w.frame();
    EXPECT_EQ(w.valuesOf("trigger", "value").size(), shaken ? 1u : 0u) << acceleration.x;
  }
}

TEST(Shake, TheTriggerGoesOutEachFrameButTheAnimatorsWaitOutTheirCoolDown) {
  GestureWorld w;
  engine::GameObject* jar = w.world.createObject("Jar");
  auto* shake = jar->AddComponent<LorekitTriggerOnShake>();
  shake->trigger = "jar shaken";
  auto* first = w.world.createObject("Lid")->AddComponent<engine::Animator>();
  auto* second = w.world.createObject("Beans")->AddComponent<engine::Animator>();
  auto* animate = jar->AddComponent<AnimateOnShake>();
  animate->animators = {first, nullptr, second};
  animate->trigger = "rattle";
  animate->waitTime = 0.5f;
  w.world.input().acceleration = {0, 0, -1};
  w.frame();
  // Nothing here adds this actor; it comes with the components under test.
  EXPECT_NE(jar->GetComponent<Brimwood::Lorekit::LorekitActor>(), nullptr);

  // A jolt of ten frames of 1/8 s: every frame sends, the animators fire in the first
  // frame and again once half a second has passed.
  w.world.input().acceleration = {1.6f, 0, 0};
  std::vector<int> fired;
  for (int i = 1; i <= 10; ++i) {
    // A trigger stays set until it is reset, so without this each frame after the first would look
    // like a new firing.
    first->ResetTrigger("rattle");
    w.frame();
    if (first->IsTriggerSet("rattle")) fired.push_back(i);
  }
  EXPECT_EQ(w.valuesOf("trigger", "value").size(), 10u);
  // Half a second is four frames, 2 to 5, and the next firing follows in frame 6.
  EXPECT_EQ(fired, (std::vector<int>{1, 6}));
  EXPECT_TRUE(second->IsTriggerSet("rattle")) << "every animator of the list, a dead one skipped";
  // Ten sends of the value plus two firings of the animators.
  EXPECT_EQ(w.valuesOf("shake", "component").size(), 12u);
}

}  // namespace
