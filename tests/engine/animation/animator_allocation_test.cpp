/*
 * Checks that a playing animator makes no heap allocation once it has settled. The clip moves,
 * turns and switches objects and fires events, so that each of these paths runs inside the counted
 * stretch.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_fixture.h"  // tests/engine/animation
#include "engine/audio/allocation_counter.h"     // tests/engine/audio

namespace {

using namespace animation_test;

TEST(Animator, PlaysALoopingClipWithEventsWithoutAllocating) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto clip = makeClip("bounce", 0.5f, true);
  clip->positionTracks = {track<engine::Vector3>("", {{0, {0, 0, 0}}, {0.25f, {0, 1, 0}}})};
  clip->rotationTracks = {track<float>("Arm", {{0, 0}, {0.5f, 90}})};
  clip->activeTracks = {track<bool>("Arm", {{0, true}, {0.4f, false}})};
  engine::ClipEvent count;
  count.functionName = "Count";
  // The first event keeps its default time and the second moves to 0.3 s, giving two calls in each
  // pass.
  clip->events = {count, count};
  clip->events[1].time = 0.3f;
  engine::AnimatorController controller;
  controller.states = {{"bounce", clip.get(), 1.5f}};
  engine::GameObject* bear = world.createObject("Bear");
  bear->addChild(std::make_unique<engine::GameObject>("Arm"));
  auto* listener = bear->AddComponent<Listener>();
  bear->AddComponent<engine::Animator>()->controller = &controller;

  // One second of warm-up, three passes of the clip, lets first-use allocations happen before
  // counting starts.
  for (int i = 0; i < 30; ++i) world.step(1.0f / 30);
  const int countedBefore = listener->count;
  size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) world.step(1.0f / 30);
    // The count is read before the expectations run, as those may allocate themselves.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // 300 frames at speed 1.5 play 15 s of clip, which is 30 passes of 0.5 s with two events each.
  EXPECT_EQ(listener->count - countedBefore, 60);  // ten seconds of three passes a second
}

}  // namespace
