/*
 * Presses, drags and releases a pointer over a small drawer to check the swipe measurement and the
 * clip it controls. SwipeGesture decides whether a press begins a swipe and turns the pointer's
 * travel into a magnitude; SwipeObject reads that magnitude, sets the clip's time from it and
 * plays the clip back once the pointer is let go. A press and the movement after it need separate
 * frames, because the press frame only fixes the starting point. Distances in the tests are world
 * units, converted to pixels by one helper.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gestures/gesture_fixture.h"
#include "gestures/swipe_gesture.h"
#include "gestures/swipe_object.h"

namespace {

using engine::Vector2;
using gesture_test::GestureWorld;

// A 1000 x 1000 screen without a camera: 100 pixels a world unit, the origin at its centre.
Vector2 px(float x, float y) {
  // px(5.5, 0) is the pixel (1050, 500). Points beyond 5 units lie off the screen, and the tests
  // use them for long swipes.
  return {500 + 100 * x, 500 + 100 * y};
}

// A 2 x 2 drawer at the origin that swipes towards +x (its marker at (5, 0)).
struct Drawer {
  // The screen size is set before any frame runs, since px() and the collider hit both depend on
  // it. With `withMarker` false the gesture keeps an empty marker and so has no direction.
  explicit Drawer(GestureWorld& w, bool withMarker = true) {
    w.world.input().screenSize = {1000, 1000};
    object = w.world.createObject("Drawer");
    object->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    gesture = object->AddComponent<SwipeGesture>();
    if (withMarker) {
      engine::GameObject* marker = w.world.createObject("Marker");
      marker->transform().setPosition({5, 0, 0});
      gesture->directionMarker = marker;
    }
  }
  engine::GameObject* object;
  SwipeGesture* gesture;
};

TEST(SwipeGesture, MeasuresATenthOfTheWayAlongItsDirectionAndNothingBehindTheStart) {
  GestureWorld w;
  Drawer drawer(w);
  SwipeGesture& swipe = *drawer.gesture;
  w.frame();
  w.press(px(0.5f, 0));
  w.frame();
  ASSERT_TRUE(swipe.IsSwiping());
  EXPECT_EQ(swipe.initialPosition, (engine::Vector3{0.5f, 0, 1}));
  EXPECT_EQ(swipe.GetCurrentMagnitude(), 0) << "the press frame measures nothing";

  // The magnitude is the travel from the press at (0.5, 0), projected on the direction and divided
  // by 10. For (2.5, 4) the travel is (2, 4), its part along +x is 2, and the result is 0.2. The
  // marker's own distance of 5 plays no part, or 5 units would give 1. Negative travel is cut to
  // 0, and there is no upper limit.
  const std::pair<Vector2, float> moves[] = {
      {{5.5f, 0}, 0.5f},   // 5 units along
      {{2.5f, 4}, 0.2f},   // only the part along the direction counts
      {{-3, 0}, 0},        // behind the start
      {{0.5f, -2}, 0},     // square to it
      {{30.5f, 0}, 3.0f},  // the collider is only where a swipe begins
  };
  for (const auto& [at, magnitude] : moves) {
    w.hold(px(at.x, at.y));
    w.frame();
    EXPECT_NEAR(swipe.GetCurrentMagnitude(), magnitude, 1e-4) << at.x << ", " << at.y;
  }
  w.release(px(1, 1));
  w.frame();
  EXPECT_FALSE(swipe.IsSwiping());
  EXPECT_EQ(swipe.GetCurrentMagnitude(), 0);
  EXPECT_EQ(w.valuesOf("swipe", "state"), (std::vector<std::string>{"start", "end"}));
  // The release happens at (1, 1), which would measure 0.05. The record holds 3.0, so the release
  // frame reports the last held magnitude and does not measure again.
  EXPECT_EQ(w.trace.records.back().at("magnitude"), 3.0) << "the magnitude it ended with";
}

TEST(SwipeGesture, StartsOnlyOnItsOwnColliderWhenItHasADirection) {
  struct Case {
    const char* name;
    bool marker;
    bool cover;  // another collider in front of the drawer
    Vector2 pressAt;
  };
  const Case cases[] = {
      {"pressed off the collider", true, false, {3, 3}},
      {"another collider is hit first", true, true, {0, 0}},
      {"no direction marker", false, false, {0, 0}},
  };
  for (const Case& c : cases) {
    GestureWorld w;
    Drawer drawer(w, c.marker);
    if (c.cover) {
      engine::GameObject* cover = w.world.createObject("Cover");
      // The smaller z puts the cover nearer to the viewer, so it takes the press although the
      // drawer lies right under the same point.
      cover->transform().setPosition({0, 0, -1});
      cover->AddComponent<engine::BoxCollider2D>()->size = {4, 4};
    }
    w.frame();
    w.press(px(c.pressAt.x, c.pressAt.y));
    w.frame();
    // The pointer moves on to where a swipe that had started would show a magnitude well above 0,
    // so the zero below means that none began.
    w.hold(px(5, 0));
    w.frame();
    EXPECT_FALSE(drawer.gesture->IsSwiping()) << c.name;
    EXPECT_EQ(drawer.gesture->GetCurrentMagnitude(), 0) << c.name;
  }
}

// The returned pointer owns the clip. The test keeps it and hands the animation just the plain
// address, so it has to hold on to both clips while frames run.
std::unique_ptr<engine::AnimationClip> clip(const char* name, float length, bool loop) {
  auto made = std::make_unique<engine::AnimationClip>();
  made->setName(name);
  made->length = length;
  made->loop = loop;
  return made;
}

TEST(SwipeObject, ScrubsTheClipAndSendsItsTriggerOnceAfterASwipePastNinetyPercent) {
  GestureWorld w;
  Drawer drawer(w);
  auto idle = clip("idle", 1, true);
  auto open = clip("open", 2, false);
  auto* animation = drawer.object->AddComponent<engine::Animation>();
  animation->clips = {idle.get(), open.get()};
  auto* swipe = drawer.object->AddComponent<SwipeObject>();
  swipe->targetAnimation = animation;
  // Both clips are found by name, so these strings must match the names given to clip() above.
  swipe->animationName = "open";
  swipe->idleAnimationName = "idle";
  swipe->LorekitTrigger = "drawer open";
  w.frame();
  EXPECT_TRUE(animation->IsPlaying("idle"));
  EXPECT_EQ(swipe->swipeGesture.get(), drawer.gesture) << "it takes the gesture already there";

  // Swipes to 1.5 s of the 2 s clip (75 %), then lets go: the clip runs back, no trigger.
  const auto swipeTo = [&](float x) {
    w.press(px(0, 0));
    w.frame();
    w.hold(px(x, 0));
    w.frame();
    w.frame();
  };
  swipeTo(15);
  EXPECT_TRUE(animation->IsPlaying("open"));
  EXPECT_NEAR(animation->state("open")->time, 1.5f, 1e-4);
  w.release(px(15, 0));
  w.frame();
  w.frame();
  EXPECT_LT(animation->state("open")->time, 1.5f) << "running backwards";
  // Fourteen frames of 1/8 s are 1.75 s, enough for the clip to run back from 1.5 s to its start.
  for (int i = 0; i < 14; ++i) w.frame();
  EXPECT_TRUE(animation->IsPlaying("idle")) << "back at its start, idle again";
  EXPECT_TRUE(w.valuesOf("trigger", "value").empty());

  // Past 90 %: the clip jumps to its end, runs back, and the value goes out once.
  swipeTo(19);
  EXPECT_TRUE(swipe->isFinished);
  w.release(px(19, 0));
  w.frame();
  EXPECT_EQ(w.valuesOf("trigger", "value"), (std::vector<std::string>{"drawer open"}));
  EXPECT_TRUE(animation->IsPlaying("open"));
  // One frame back from the end gives 2 - 0.125 = 1.875. Running back from the swiped 1.9 s would
  // give 1.775 and fail, so this tells the jump to the end apart from a plain rewind.
  EXPECT_GT(animation->state("open")->time, 1.8f) << "from its end";
  for (int i = 0; i < 20; ++i) w.frame();
  EXPECT_TRUE(animation->IsPlaying("idle"));
  // The flag falls with the return to idle, yet the swipe below proves that it is not what limits
  // the trigger to a single send.
  EXPECT_FALSE(swipe->isFinished);

  swipeTo(20);
  w.release(px(20, 0));
  for (int i = 0; i < 20; ++i) w.frame();
  EXPECT_EQ(w.valuesOf("trigger", "value"), (std::vector<std::string>{"drawer open"}))
      << "once in the life of the component";
}

TEST(SwipeObject, WithoutAnAnimationOrAGestureDirectionItDoesNothing) {
  GestureWorld w;
  w.world.input().screenSize = {1000, 1000};
  engine::GameObject* plain = w.world.createObject("Plain");
  plain->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
  // No SwipeGesture and no animation are given. The component creates the gesture itself, and
  // since that one has no marker, a press right on the collider still begins nothing.
  auto* swipe = plain->AddComponent<SwipeObject>();
  swipe->LorekitTrigger = "never";
  w.frame();
  ASSERT_NE(plain->GetComponent<SwipeGesture>(), nullptr) << "it adds the gesture it needs";
  w.press(px(0, 0));
  w.frame();
  w.hold(px(5, 0));
  w.frame();
  EXPECT_FALSE(swipe->swipeGesture->IsSwiping()) << "an added gesture has no direction";
  w.release(px(5, 0));
  w.frame();
  EXPECT_TRUE(w.valuesOf("trigger", "value").empty());
}

}  // namespace
