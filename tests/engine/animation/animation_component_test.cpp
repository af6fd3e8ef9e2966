/*
 * Steps a world by hand to check how an Animation component advances, clamps and rewinds the time
 * of the clip it plays. One looping and one non-looping clip share an object, and the test moves
 * between them through Play, then writes time and speed straight into the clip's state. The later
 * checks build on the time left by the earlier ones, so the steps cannot be reordered.
 */
#include "engine/animation/animation.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_fixture.h"
#include "engine/scene/transform.h"

namespace {

using animation_test::makeClip;
using animation_test::track;

TEST(Animation, PlaysOneClipByNameAndMovesItsTimeBothWaysWithinTheClip) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto idle = makeClip("idle", 1, true);
  auto open = makeClip("open", 2, false);
  open->positionTracks = {track<engine::Vector3>("", {{0, {0, 0, 0}}, {2, {4, 0, 0}}})};
  engine::GameObject* drawer = world.createObject("Drawer");
  auto* animation = drawer->AddComponent<engine::Animation>();
  // The null entry checks that looking up a clip by name passes over empty slots.
  animation->clips = {idle.get(), nullptr, open.get()};

  ASSERT_TRUE(animation->Play("idle"));
  // Five steps make 1.25 s, which in the one-second clip wraps to 0.25.
  for (int i = 0; i < 5; ++i) world.step(0.25f);
  EXPECT_NEAR(animation->state("idle")->time, 0.25f, 1e-5) << "a looping clip wraps";

  ASSERT_TRUE(animation->Play("open"));
  EXPECT_FALSE(animation->IsPlaying("idle"));
  EXPECT_EQ(animation->state("idle")->time, 0) << "a stopped clip is rewound";
  engine::AnimationState& state = *animation->state("open");
  state.time = 1.5f;
  world.step(0.25f);
  // The time is now 1.5 + 0.25 = 1.75 s of 2, so x is 4 * 1.75 / 2 = 3.5.
  EXPECT_NEAR(drawer->transform().position().x, 3.5f, 1e-4) << "posed at its time";
  animation->Play("open");
  EXPECT_NEAR(state.time, 1.75f, 1e-5) << "playing it again goes on from its time";
  world.step(1);
  EXPECT_EQ(state.time, 2) << "a clip that does not loop stays at its end";
  state.speed = -1;
  // From 2 s the time goes to 1, then 0, and the third step is held at 0 instead of reaching -1.
  for (int i = 0; i < 3; ++i) world.step(1);
  EXPECT_EQ(state.time, 0) << "and at its start running backwards";
  EXPECT_TRUE(animation->IsPlaying("open"));
  EXPECT_EQ(drawer->transform().position().x, 0);

  EXPECT_FALSE(animation->Play("close"));
  EXPECT_EQ(animation->state("close"), nullptr);
  EXPECT_TRUE(animation->IsPlaying("open")) << "an unknown name changes nothing";
}

}  // namespace
