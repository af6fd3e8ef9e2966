/*
 * Checks the random input generator by playing it for minutes of simulated time and examining
 * every frame. The play helpers step a world, let MonkeyInput write that frame's input and keep a
 * copy together with the current action. The tests then look for properties that hold over the
 * whole recording, such as repeatability for a seed, paired presses and releases, and aim at
 * colliders. The seeds are fixed, so a failure can be repeated exactly.
 */
#include "engine/headless/monkey_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/physics/box_collider_2d.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

using engine::MonkeyInput;
using engine::Touch;

// The two lists run in parallel: index i in both is frame i + 1.
struct Played {
  std::vector<engine::Input> inputs;  // as each frame saw it, before its flags were cleared
  std::vector<MonkeyInput::Action> actions;
};

// The order inside the loop matters. beginFrame advances the time that the monkey reads, and the
// copy has to be taken before runFrame, which clears the down and up flags.
Played play(engine::MonkeySettings settings, int frames, engine::World& world) {
  MonkeyInput monkey(settings);
  Played played;
  for (int frame = 1; frame <= frames; ++frame) {
    world.beginFrame(1.0f / 30);
    monkey.beforeFrame(world, static_cast<uint64_t>(frame), world.time().time);
    played.inputs.push_back(world.input());
    played.actions.push_back(monkey.action());
    world.runFrame();
  }
  return played;
}

Played play(engine::MonkeySettings settings, int frames) {
  engine::World world;
  return play(settings, frames, world);
}

// The touch counts are compared first, so the loop can index both lists. Finger ids and the screen
// size are not compared.
bool sameInput(const engine::Input& a, const engine::Input& b) {
  if (a.touches.size() != b.touches.size()) return false;
  for (size_t i = 0; i < a.touches.size(); ++i) {
    if (a.touches[i].position != b.touches[i].position || a.touches[i].phase != b.touches[i].phase)
      return false;
  }
  return a.pointerPosition == b.pointerPosition && a.pointerHeld == b.pointerHeld &&
         a.pointerDown == b.pointerDown && a.pointerUp == b.pointerUp &&
         a.backKeyDown == b.backKeyDown && a.acceleration == b.acceleration &&
         a.gravity == b.gravity;
}

// Both recordings must have the same number of frames, as the loop runs over a's length and
// indexes b with it.
int countDifferences(const Played& a, const Played& b) {
  int differences = 0;
  for (size_t i = 0; i < a.inputs.size(); ++i) differences += !sameInput(a.inputs[i], b.inputs[i]);
  return differences;
}

constexpr int kFrames = 30 * 120;  // two minutes at 30 frames a second

TEST(MonkeyInput, TheSameSeedPlaysTheSameInputAndAnotherSeedOther) {
  const Played first = play({.seed = 7}, kFrames);
  EXPECT_EQ(countDifferences(first, play({.seed = 7}, kFrames)), 0);
  // Two pauses look alike whatever the seed, so the test asks for differences in more than 1800 of
  // the 3600 frames rather than in all.
  EXPECT_GT(countDifferences(first, play({.seed = 8}, kFrames)), kFrames / 2);
}

// Every press is released and every finger lifted before the next action; the pointer and
// fingers stay on the screen; every kind of action shows; and no back key comes unless asked.
TEST(MonkeyInput, EveryActionEndsCleanlyOnTheScreen) {
  const Played played = play({.seed = 3}, kFrames);
  std::set<MonkeyInput::Action> seen;
  // The pointer state is rebuilt here from the down and up flags alone and then compared with
  // pointerHeld, so a lost or doubled flag shows in the frame where it happens.
  bool held = false, touching = false;
  int heldFrames = 0;
  for (size_t i = 0; i < played.inputs.size(); ++i) {
    const engine::Input& input = played.inputs[i];
    seen.insert(played.actions[i]);
    EXPECT_FALSE(input.backKeyDown) << "frame " << i + 1;
    if (input.pointerDown) {
      EXPECT_FALSE(held) << "pressed twice without a release, frame " << i + 1;
      held = true;
    }
    if (input.pointerUp) {
      EXPECT_TRUE(held) << "released without a press, frame " << i + 1;
      held = false;
    }
    EXPECT_EQ(held, input.pointerHeld) << "frame " << i + 1;
    heldFrames = held ? heldFrames + 1 : 0;
    // 40 frames are 1.33 seconds at 30 frames a second.
    EXPECT_LT(heldFrames, 40) << "held too long, frame " << i + 1;
    if (played.actions[i] == MonkeyInput::Action::None) {
      EXPECT_FALSE(held) << "a pause with the pointer down, frame " << i + 1;
    }
    for (const Touch& touch : input.touches) {
      EXPECT_GE(touch.position.x, 0);
      EXPECT_LE(touch.position.x, input.screenSize.x);
      EXPECT_GE(touch.position.y, 0);
      EXPECT_LE(touch.position.y, input.screenSize.y);
      if (touch.phase == Touch::Phase::Began) touching = true;
      if (touch.phase == Touch::Phase::Ended) touching = false;
    }
    // An ended touch is still listed in its last frame, so an empty list while touching is set
    // means that a finger went without its Ended phase. One flag serves for all fingers.
    if (input.touches.empty()) {
      EXPECT_FALSE(touching) << "a finger vanished, frame " << i + 1;
    }
  }
  for (MonkeyInput::Action action :
       {MonkeyInput::Action::Tap, MonkeyInput::Action::Drag, MonkeyInput::Action::Pinch,
        MonkeyInput::Action::Shake, MonkeyInput::Action::Tilt})
    EXPECT_TRUE(seen.count(action)) << "action " << static_cast<int>(action) << " never came";
}

TEST(MonkeyInput, ShakesJoltAndTiltsTurnGravityThatStays) {
  const Played played = play({.seed = 11}, kFrames);
  bool jolted = false;
  std::set<float> gravityX;
  for (size_t i = 0; i < played.inputs.size(); ++i) {
    const engine::Input& input = played.inputs[i];
    // At rest the acceleration equals gravity exactly, so the difference is what a shake adds. Its
    // squared length is compared, which spares a square root and leaves the threshold of 1
    // unchanged.
    const engine::Vector3 a = input.acceleration - input.gravity;
    const float jolt = a.x * a.x + a.y * a.y + a.z * a.z;
    if (played.actions[i] == MonkeyInput::Action::Shake) {
      jolted = jolted || jolt > 1;
    } else {
      EXPECT_EQ(jolt, 0) << "acceleration away from gravity out of a shake, frame " << i + 1;
    }
    const engine::Vector3 g = input.gravity;
    // Gravity is a direction of length 1, and a tilt may turn it but not stretch it.
    EXPECT_NEAR(g.x * g.x + g.y * g.y + g.z * g.z, 1, 1e-4);
    gravityX.insert(g.x);
  }
  EXPECT_TRUE(jolted);
  // Each distinct x is one direction held or passed through, so more than three shows that tilts
  // really turn gravity.
  EXPECT_GT(gravityX.size(), 3u);
}

TEST(MonkeyInput, PressesTheBackKeyRarelyWhenAsked) {
  // 30 * 60 * 20 is 36000 frames, or twenty minutes, long enough for a rare key to come at least
  // once.
  const Played played = play({.seed = 5, .backKeys = true}, 30 * 60 * 20);
  int backKeys = 0;
  for (const engine::Input& input : played.inputs) backKeys += input.backKeyDown;
  EXPECT_GT(backKeys, 0);
  EXPECT_LT(backKeys, 40);  // about one action in 200, one or two a minute
}

TEST(MonkeyInput, AimsAtTheCollidersOfThePage) {
  engine::World world;
  auto* target = world.createObject("target");
  target->transform().localPosition = {3, -2, 0};
  target->AddComponent<engine::BoxCollider2D>();
  const Played played = play({.seed = 9}, kFrames, world);
  // Without a camera the view is 10 units high on 768 pixels, centred on the origin.
  const engine::Vector2 centre{512 + 3 * 76.8f, 384 - 2 * 76.8f};
  int onTarget = 0, presses = 0;
  for (const engine::Input& input : played.inputs) {
    if (!input.pointerDown) continue;
    ++presses;
    // The target's centre falls at pixel (742.4, 230.4). A collider one unit wide reaches 38.4
    // pixels to each side, and the extra 0.01 absorbs rounding.
    onTarget += std::abs(input.pointerPosition.x - centre.x) <= 0.5f * 76.8f + 0.01f &&
                std::abs(input.pointerPosition.y - centre.y) <= 0.5f * 76.8f + 0.01f;
  }
  // Some presses go elsewhere, so only a share is required. The target covers under one percent of
  // the screen, so blind presses would stay far below a quarter.
  EXPECT_GT(onTarget, presses / 4);
}

TEST(MonkeyInput, AllocatesNothingOnceStarted) {
  engine::World world;
  world.createObject("target")->AddComponent<engine::BoxCollider2D>();
  MonkeyInput monkey({.seed = 2});
  std::optional<engine::test::AllocationCounter> counter;
  for (int frame = 1; frame <= 600; ++frame) {
    // The first nine frames may allocate, for instance to grow lists to their working size.
    if (frame == 10) counter.emplace();
    // The world is not stepped here, so the flags are cleared by hand and the count is not mixed
    // with the allocations of a world's frame.
    world.input().endFrame();
    monkey.beforeFrame(world, static_cast<uint64_t>(frame), frame / 30.0);
  }
  EXPECT_EQ(counter->count(), 0u);
}

}  // namespace
