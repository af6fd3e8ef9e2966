// The gestures' per-frame steps allocate nothing while they measure: two fingers pinching, a
// swipe scrubbing its clip, a device lying still under the shake components, and tilt and
// glide-back tracking at work.

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation.h"
#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gestures/animate_on_shake.h"
#include "gestures/gesture_fixture.h"
#include "gestures/gyroscope_tracking.h"
#include "gestures/lorekit_trigger_on_shake.h"
#include "gestures/mouse_tracking.h"
#include "gestures/pinch_gesture.h"
#include "gestures/swipe_gesture.h"
#include "gestures/swipe_object.h"

namespace {

// Everything is set up and brought into motion first, then 200 frames run under an allocation
// counter. The checks around the loop show that the gestures were really at work, since idle
// components would pass too.
TEST(Gestures, MeasuringAllocatesNothingInTheSteadyState) {
  gesture_test::GestureWorld w;
  // Room for the records in advance, so that the recorder's own vector need not grow while
  // allocations are counted.
  w.trace.records.reserve(64);
  engine::World& world = w.world;
  world.input().screenSize = {1000, 1000};

  auto* pinch = world.createObject("UI")->AddComponent<PinchGesture>();
  pinch->checkDistance = 10;
  pinch->scaler = 1;

  auto idle = std::make_unique<engine::AnimationClip>();
  idle->setName("idle");
  idle->loop = true;
  auto open = std::make_unique<engine::AnimationClip>();
  open->setName("open");
  // Far longer than the swipe can reach, so the scrubbed time does not run into the clip's end.
  open->length = 100;
  engine::GameObject* drawer = world.createObject("Drawer");
  drawer->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
  engine::GameObject* marker = world.createObject("Marker");
  marker->transform().setPosition({5, 0, 0});
  drawer->AddComponent<SwipeGesture>()->directionMarker = marker;
  auto* animation = drawer->AddComponent<engine::Animation>();
  animation->clips = {idle.get(), open.get()};
  auto* swipe = drawer->AddComponent<SwipeObject>();
  swipe->targetAnimation = animation;
  swipe->animationName = "open";
  swipe->idleAnimationName = "idle";

  engine::GameObject* jar = world.createObject("Jar");
  jar->AddComponent<Brimwood::Lorekit::LorekitTriggerOnShake>()->trigger = "shaken";
  jar->AddComponent<AnimateOnShake>()->trigger = "rattle";

  auto* tilt = world.createObject("Ball")->AddComponent<GyroscopeTracking>();
  tilt->sizePercentage = {100, 100};
  world.input().gravity = {0.001f, 0, -1};
  auto* glide = world.createObject("Rig")->AddComponent<MouseTracking>();
  glide->targetObject = world.createObject("Camera");

  // These uncounted frames absorb allocations made only when components start or a gesture begins.
  w.frame();
  tilt->EnableTracking();
  w.press({500, 500});
  w.frame();
  ASSERT_TRUE(swipe->swipeGesture->IsSwiping());
  w.fingers({{100, 100}, {400, 100}});
  w.frame();
  // The fingers close from 300 to 250 pixels apart, a change of 50 against a check distance of 10.
  w.fingers({{100, 100}, {350, 100}});
  w.frame();
  ASSERT_TRUE(pinch->IsPinching());

  size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) {
      // Edited in place because `w.fingers` takes a vector and refills the touch list, which could
      // itself allocate. The gap shrinks from 250 to 150.5 pixels.
      world.input().touches[1].position.x = 350 - i * 0.5f;
      w.hold({500 + i * 2.0f, 500});
      w.frame();
    }
    // Read before the checks below, so nothing they allocate is included.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  // The last pointer x is 500 + 199 * 2 = 898, which is 398 pixels from the press on a screen 1000
  // wide, giving 0.398.
  EXPECT_NEAR(animation->state("open")->time, 0.398f, 1e-3) << "the swipe really scrubbed";
  EXPECT_GT(pinch->GetValue(), 1.0f);
}

}  // namespace
