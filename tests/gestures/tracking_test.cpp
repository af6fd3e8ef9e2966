/*
 * Tests two components that move an object from frame to frame. GyroscopeTracking works out a
 * rectangle from the visible screen when it is enabled, then adds gravity to the object's position
 * and clamps it to that rectangle. MouseTracking draws its target towards a home position while
 * enabled and, once disabled, glides it there with a routine that goes on running. Both depend on
 * when they are enabled relative to the first frame and to the setting of their fields, so the
 * order of the calls in these tests matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/headless_platform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gestures/gesture_fixture.h"
#include "gestures/gyroscope_tracking.h"
#include "gestures/mouse_tracking.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gesture_test::GestureWorld;

// One row of the area table: percentages and flags as a scene would store them, the optional box
// collider, and the bounds expected from them.
struct AreaCase {
  const char* name;
  Vector2 size, offset;
  bool keepHorizontal, keepVertical;
  bool collider;
  Vector2 boxSize, boxOffset;
  Vector2 upperLeft, lowerRight;  // x and y of the bounds
};

// A 1000 x 500 screen without a camera shows x from -10 to 10 and y from -5 to 5.
TEST(GyroscopeTracking, TheAreaIsAShareOfTheScreenShiftedByTheOffsetsAndShrunkForTheBox) {
  // Percentages refer to the visible 20 x 10 units. A positive y offset shifts down: 25 % of 10
  // moves the middle half from 2.5 .. -2.5 to 0 .. -5. Sizes are capped at 100 and offsets at
  // -100, so the clamped case shifts the full width by -20. The bounds limit the object's
  // position, not its box. A box 4 high and 1 above centre reaches 3 above the object and 1 below,
  // so y may run from 5 - 3 = 2 down to -5 + 1 = -4.
  const AreaCase cases[] = {
      {"whole screen", {100, 100}, {}, false, false, true, {2, 2}, {}, {-10, 5}, {10, -5}},
      {"middle half", {50, 50}, {}, false, false, true, {2, 2}, {}, {-5, 2.5f}, {5, -2.5f}},
      {"a quarter down", {50, 50}, {0, 25}, false, false, true, {2, 2}, {}, {-5, 0}, {5, -5}},
      {"clamped percentages",
       {150, 150},
       {-150, 0},
       false,
       false,
       true,
       {2, 2},
       {},
       {-30, 5},
       {-10, -5}},
      {"whole box inside sideways",
       {100, 100},
       {},
       true,
       false,
       true,
       {2, 2},
       {},
       {-9, 5},
       {9, -5}},
      {"off-centre box inside vertically",
       {100, 100},
       {},
       false,
       true,
       true,
       {2, 4},
       {0, 1},
       {-10, 2},
       {10, -4}},
      {"no collider: the flags do nothing",
       {100, 100},
       {},
       true,
       true,
       false,
       {},
       {},
       {-10, 5},
       {10, -5}},
  };
  for (const AreaCase& c : cases) {
    GestureWorld w;
    w.world.input().screenSize = {1000, 500};
    engine::GameObject* ball = w.world.createObject("Ball");
    if (c.collider) {
      auto* box = ball->AddComponent<engine::BoxCollider2D>();
      box->size = c.boxSize;
      box->offset = c.boxOffset;
    }
    auto* tilt = ball->AddComponent<GyroscopeTracking>();
    tilt->sizePercentage = c.size;
    tilt->offsetPercentage = c.offset;
    tilt->keepOnScreenHorizontal = c.keepHorizontal;
    tilt->keepOnScreenVertical = c.keepVertical;
    w.frame();
    // The bounds are computed by this call, so all fields must be set before it.
    tilt->EnableTracking();
    EXPECT_NEAR(tilt->upperLeftBounds.x, c.upperLeft.x, 1e-4) << c.name;
    EXPECT_NEAR(tilt->upperLeftBounds.y, c.upperLeft.y, 1e-4) << c.name;
    EXPECT_NEAR(tilt->lowerRightBounds.x, c.lowerRight.x, 1e-4) << c.name;
    EXPECT_NEAR(tilt->lowerRightBounds.y, c.lowerRight.y, 1e-4) << c.name;
  }
}

TEST(GyroscopeTracking, GravityMovesTheObjectEachFrameUpToTheLimitAndEnablingResetsIt) {
  GestureWorld w;
  w.world.input().screenSize = {1000, 500};
  engine::GameObject* ball = w.world.createObject("Ball");
  ball->transform().setPosition({9.75f, 0, 2});
  auto* tilt = ball->AddComponent<GyroscopeTracking>();
  tilt->scaler = 0.1f;
  tilt->sizePercentage = {100, 100};
  w.world.input().gravity = {1, -0.5f, -0.2f};
  w.frame();
  EXPECT_EQ(ball->transform().position(), (Vector3{9.75f, 0, 2})) << "off until enabled";

  tilt->EnableTracking();
  EXPECT_TRUE(w.world.input().gyroEnabled);
  // Gravity is multiplied by the scaler and added once a frame, without the frame time: 1 x 0.1
  // moves x from 9.75 to 9.85 and 9.95, and the next step to 10.05 is cut to the right edge at 10.
  // In y four steps of -0.05 make -0.2.
  const float expectedX[] = {9.85f, 9.95f, 10, 10};
  for (float x : expectedX) {
    w.frame();
    EXPECT_NEAR(ball->transform().position().x, x, 1e-4);
  }
  EXPECT_NEAR(ball->transform().position().y, -0.2f, 1e-4);
  EXPECT_EQ(ball->transform().position().z, 2) << "depth is not tilted";

  // Enabling twice in a row is allowed and begins again from the position the object had at first,
  // not from where tilting had taken it.
  tilt->EnableTracking();
  EXPECT_EQ(ball->transform().position(), (Vector3{9.75f, 0, 2})) << "back at its start";
  tilt->DisableTracking();
  EXPECT_FALSE(w.world.input().gyroEnabled);
  w.frame();
  EXPECT_EQ(ball->transform().position(), (Vector3{9.75f, 0, 2})) << "stays where it is";
  // A record is written per call, the repeated enable included.
  EXPECT_EQ(w.valuesOf("tilt", "tracking"), (std::vector<std::string>{"true", "true", "false"}));
}

TEST(GyroscopeTracking, SwitchedOnBeforeItStartedItStillTakesPercentagesAsPercent) {
  GestureWorld w;
  w.world.input().screenSize = {1000, 500};
  engine::GameObject* ball = w.world.createObject("Ball");
  ball->transform().setPosition({1, 1, 0});
  auto* tilt = ball->AddComponent<GyroscopeTracking>();
  tilt->sizePercentage = {50, 50};
  // The component has not started yet, so this call has to turn 50 into 0.5 before it can compute
  // bounds. If starting then divided once more, the share would be 0.005.
  tilt->EnableTracking();  // as a script does in the frame the page arrives
  EXPECT_NEAR(tilt->upperLeftBounds.x, -5, 1e-4);
  EXPECT_NEAR(tilt->lowerRightBounds.y, -2.5f, 1e-4);
  EXPECT_EQ(ball->transform().position(), (Vector3{1, 1, 0}));
  w.frame();
  EXPECT_NEAR(tilt->sizePercentage.x, 0.5f, 1e-6) << "converted once, not again at Start";
}

TEST(GyroscopeTracking, HoldsALandscapeScreenWhileTrackingAndLetsItRotateAfter) {
  using engine::ScreenOrientation;
  for (ScreenOrientation start : {ScreenOrientation::LandscapeLeft,
                                  ScreenOrientation::LandscapeRight, ScreenOrientation::Portrait}) {
    engine::HeadlessPlatformSettings settings;
    settings.orientation = start;
    auto platform = std::make_unique<engine::HeadlessPlatform>(settings);
    // The display is taken before the platform is handed over. Moving the unique_ptr leaves the
    // platform itself in place, so the reference stays good as long as the world lives.
    engine::HeadlessDisplay& display = platform->display();
    GestureWorld w(std::move(platform));
    auto* tilt = w.world.createObject("Ball")->AddComponent<GyroscopeTracking>();
    w.frame();
    tilt->EnableTracking();
    if (start == ScreenOrientation::Portrait) {
      EXPECT_FALSE(display.lockedOrientation().has_value()) << "portrait is left alone";
    } else {
      // The lock is on the side the screen was already turned to, so enabling never flips the
      // picture.
      EXPECT_EQ(display.lockedOrientation(), start);
    }
    tilt->DisableTracking();
    EXPECT_FALSE(display.lockedOrientation().has_value());
  }
}

struct Glide {
  GestureWorld w;
  // `w` must stay the first member: members are initialised in order of declaration, and both
  // objects are created in its world.
  engine::GameObject* camera = w.world.createObject("Camera");
  engine::GameObject* rig = w.world.createObject("Rig");
  MouseTracking* tracking = nullptr;

  explicit Glide(float resetTime) {
    tracking = rig->AddComponent<MouseTracking>();
    tracking->resetTime = resetTime;
    tracking->targetObject = camera;
    // Adding the component enabled it before it had a target, so tracking has to be switched on
    // again once the target is set. Home is then the camera's position at this moment, the origin.
    tracking->EnableTracking();  // as enabling the component does, now with its target
    w.frame();
  }
  float x() const { return camera->transform().position().x; }
};

TEST(MouseTracking, PullsAMovedTargetBackByTheFrameTimeAndHoldsItsDepth) {
  Glide g(2);
  g.w.frame();
  EXPECT_EQ(g.camera->transform().position(), (Vector3{})) << "nothing moved it: it stays";
  g.camera->transform().setPosition({4, 2, 3});
  g.w.frame();
  // The pull covers the share dt of the way home: with 1/8 s, 4 becomes 4 - 4 x 0.125 = 3.5 and 2
  // becomes 1.75. Depth is not eased; it returns from 3 to 0 in a single frame.
  EXPECT_EQ(g.camera->transform().position(), (Vector3{3.5f, 1.75f, 0}));
}

TEST(MouseTracking, DisablingGlidesTheTargetBackInAStraightLineOverResetTime) {
  Glide g(2);
  g.camera->transform().setPosition({4, -2, 0});
  // Disabling starts the glide from wherever the target is now, so the camera must be moved first.
  g.tracking->setEnabled(false);
  EXPECT_EQ(g.x(), 4) << "the first step leaves it where it is";
  // Two seconds are 16 frames, and the steps are equal: halfway, at k = 8, x is 2 and y is -1. The
  // pull used while tracking would slow down near home instead.
  for (int k = 1; k <= 16; ++k) {
    g.w.frame();
    EXPECT_NEAR(g.x(), 4 - 4 * k / 16.0f, 1e-4) << "frame " << k;
    EXPECT_NEAR(g.camera->transform().position().y, -2 + 2 * k / 16.0f, 1e-4);
  }
  g.w.frame();
  EXPECT_EQ(g.camera->transform().position(), (Vector3{}));
  // The glide has to end by itself; a routine left running would go on placing a target that
  // others may want to move.
  EXPECT_EQ(g.tracking->runningRoutineCount(), 0u);
}

TEST(MouseTracking, AGlideWithoutLengthWaitsOneFrameThenPutsTheTargetHome) {
  Glide g(0);
  g.camera->transform().setPosition({4, 0, 0});
  g.tracking->setEnabled(false);
  EXPECT_EQ(g.x(), 4);
  // With a reset time of 0 there is no share of time to compute, and the target goes home in one
  // step. It still takes a frame, so code that disables tracking can't count on the new position
  // at once.
  g.w.frame();
  EXPECT_EQ(g.x(), 0);
}

}  // namespace
