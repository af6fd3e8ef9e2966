#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

// The order in which the world resumes routines, and what a step that starts, stops or
// destroys routines and hosts does to the rest of the frame.

namespace {

std::vector<std::string> trail;

class Runner : public engine::Behaviour {
  ENGINE_CLASS(Runner, engine::Behaviour)
 public:
  // Logs "<name> <frame>" in each step; `during` runs in the step of frame `at`.
  engine::Routine named(std::string name, int at = -1, std::function<void()> during = {}) {
    for (;;) {
      const auto frame = static_cast<int>(world()->time().frameCount);
      trail.push_back(name + " " + std::to_string(frame));
      if (frame == at && during) during();
      co_await engine::NextFrame{};
    }
  }
  engine::Routine once(std::string name) {
    trail.push_back(name);
    co_return;
  }
  // A wait for a condition, then waits for the next frame, which must not keep the condition.
  engine::Routine conditionThenFrames(const bool* flag) {
    co_await engine::Until{[flag] { return *flag; }};
    for (;;) {
      trail.push_back("frame " + std::to_string(world()->time().frameCount));
      co_await engine::NextFrame{};
    }
  }
  // Frames of several sizes, live at once, each keeping its locals intact across its waits.
  template <size_t N>
  engine::Routine keeps(unsigned char seed, int frames, int* failures) {
    std::array<unsigned char, N> locals;
    for (size_t i = 0; i < N; ++i) locals[i] = static_cast<unsigned char>(seed + i);
    for (int f = 0; f < frames; ++f) {
      co_await engine::NextFrame{};
      for (size_t i = 0; i < N; ++i)
        if (locals[i] != static_cast<unsigned char>(seed + i)) ++*failures;
      seed = static_cast<unsigned char>(seed + 1);
      for (size_t i = 0; i < N; ++i) locals[i] = static_cast<unsigned char>(seed + i);
    }
  }
};

}  // namespace

ENGINE_DEFINE_CLASS(Runner, "OrderRunner")

namespace {

class RoutineOrder : public ::testing::Test {
 protected:
  void SetUp() override { trail.clear(); }
  void frame() {
    trail.clear();
    world.step(1.0f / 30);
  }
  Runner* host(const char* name) { return world.createObject(name)->AddComponent<Runner>(); }

  engine::Runtime runtime;
  engine::World& world = runtime.world();
};

using Log = std::vector<std::string>;

TEST_F(RoutineOrder, HostsInTheOrderTheyFirstStartedOneAndEachHostsRoutinesInStartOrder) {
  Runner* a = host("a");
  Runner* b = host("b");
  Runner* c = host("c");
  const engine::RoutineHandle b1 = b->StartRoutine(b->named("b1"));
  a->StartRoutine(a->named("a1"));
  b->StartRoutine(b->named("b2"));
  c->StartRoutine(c->named("c1"));
  a->StartRoutine(a->named("a2"));
  b->StartRoutine(b->named("b3"));
  frame();
  EXPECT_EQ(trail, (Log{"b1 1", "b2 1", "b3 1", "a1 1", "a2 1", "c1 1"}));

  // Once the first of a host's routines has ended, the rest keep their order, and a new one
  // goes last.
  b->StopRoutine(b1);
  frame();
  b->StartRoutine(b->named("b4"));
  trail.clear();
  frame();
  EXPECT_EQ(trail, (Log{"b2 3", "b3 3", "b4 3", "a1 3", "a2 3", "c1 3"}));
  EXPECT_EQ(b->runningRoutineCount(), 3u);
}

TEST_F(RoutineOrder, WhatAStepStartsWaitsForTheNextFrameAndWhatItStopsOrKillsIsNotResumed) {
  Runner* a = host("a");
  Runner* b = host("b");
  Runner* c = host("c");
  Runner* late = host("late");
  engine::RoutineHandle a2;
  a->StartRoutine(a->named("a1", 2, [&] {
    a->StopRoutine(a2);                    // later on its own host
    world.destroy(c->gameObject());        // a later host
    b->StartRoutine(b->named("b2"));       // on a later host that has routines
    late->StartRoutine(late->named("n"));  // a new host
    a->StartRoutine(a->named("a3"));       // its own host
  }));
  a2 = a->StartRoutine(a->named("a2"));
  b->StartRoutine(b->named("b1", 2, [&] {
    a->StartRoutine(a->named("a4"));  // an earlier host
    b->StopAllRoutines();             // itself included: the step goes on to its wait
    trail.push_back("b1 goes on");
  }));
  c->StartRoutine(c->named("c1"));
  frame();
  EXPECT_EQ(trail, (Log{"a1 1", "a2 1", "b1 1", "c1 1"}));
  frame();
  EXPECT_EQ(trail, (Log{"a1 2", "b2 2", "n 2", "a3 2", "b1 2", "a4 2", "b1 goes on"}));
  frame();
  EXPECT_EQ(trail, (Log{"a1 3", "a3 3", "a4 3", "n 3"}));
  EXPECT_EQ(b->runningRoutineCount(), 0u);
  EXPECT_EQ(a->runningRoutineCount(), 3u);
}

TEST_F(RoutineOrder, AWaitForTheNextFrameAfterAConditionNoLongerHeedsTheCondition) {
  Runner* a = host("a");
  bool flag = false;
  a->StartRoutine(a->conditionThenFrames(&flag));
  frame();
  EXPECT_TRUE(trail.empty());
  flag = true;
  frame();
  flag = false;
  EXPECT_EQ(trail, (Log{"frame 2"}));
  frame();
  EXPECT_EQ(trail, (Log{"frame 3"}));
}

TEST_F(RoutineOrder, FramesOfManySizesStartingAndEndingTogetherKeepTheirLocals) {
  Runner* a = host("a");
  int failures = 0;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 40; ++i) {
      const auto seed = static_cast<unsigned char>(round * 40 + i);
      const int frames = 1 + (i * 7) % 5;
      switch (i % 4) {
        case 0:
          a->StartRoutine(a->keeps<8>(seed, frames, &failures));
          break;
        case 1:
          a->StartRoutine(a->keeps<100>(seed, frames, &failures));
          break;
        case 2:
          a->StartRoutine(a->keeps<700>(seed, frames, &failures));
          break;
        default:
          a->StartRoutine(a->keeps<3000>(seed, frames, &failures));
          break;
      }
    }
    for (int f = 0; f < 3; ++f) frame();
  }
  for (int f = 0; f < 6; ++f) frame();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(a->runningRoutineCount(), 0u);
}

}  // namespace
