/*
 * Checks that a running page makes no heap allocations once its first frames are over.
 * buildBusyPage sets up a waiting sequence and twenty Ticker components. One test measures through
 * the whole frame loop, with CountFrames switching the counter on and off from inside the run, and
 * the other steps the world directly. Both also check the ticks, so that a world standing still
 * cannot pass.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "lorekit/actions/jump.h"
#include "lorekit/spine_fixture.h"
#include "lorekit/triggers/wait_for_seconds.h"

namespace {

using namespace spine_test;

// Keeps a routine waiting frame after frame, as fades and caption timers do.
class Ticker : public engine::Behaviour {
  ENGINE_CLASS(Ticker, engine::Behaviour)
 public:
  int ticks = 0;
  // Alternates between the two kinds of wait, so both are started again and again during the
  // measured frames.
  engine::Routine tick() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
      co_await engine::Seconds{0.01f};
    }
  }

 protected:
  void Start() override { StartRoutine(tick()); }
  void Update() override { ++ticks; }
};

}  // namespace

ENGINE_DEFINE_CLASS(Ticker, "Ticker")

namespace {

// Counts the allocations of the frames from `from` up to `to` (both before the frame's input).
class CountFrames final : public engine::InputSource {
 public:
  // The count covers from_ up to but not including to_. from must be less than to, and the run
  // must reach both: with 10 and 310 that is 300 frames.
  CountFrames(uint64_t from, uint64_t to) : from_(from), to_(to) {}
  void beforeFrame(engine::World&, uint64_t frame, double) override {
    if (frame == from_) counter_.emplace();
    if (frame == to_) {
      // The count is read before reset destroys the counter.
      allocations = counter_->count();
      counter_.reset();
    }
  }
  // Starts at the largest value, so a run that never reaches to_ fails the check for zero.
  size_t allocations = ~size_t{0};

 private:
  uint64_t from_, to_;
  std::optional<engine::test::AllocationCounter> counter_;
};

// A page waiting on a trigger with twenty components stepping and waiting every frame.
Ticker* buildBusyPage(engine::World& world) {
  auto wait = std::make_unique<Brimwood::Lorekit::WaitForSeconds>();
  // Far longer than the few hundred frames the tests run, so the page is still waiting when they
  // end.
  wait->secondsToWait = 1000;
  addScript(world, "waiting", events(std::move(wait)));
  auto* controller =
      world.createObject("controller")->AddComponent<Brimwood::Lorekit::LorekitController>();
  controller->identifier = "steady-state";
  controller->allSequences = {{addSequence(world, "page", "waiting")}};
  Ticker* ticker = nullptr;
  // Only the last of the twenty is returned, as a sample for the tick checks.
  for (int i = 0; i < 20; ++i) ticker = world.createObject("ticker")->AddComponent<Ticker>();
  return ticker;
}

TEST(FrameLoop, AllocatesNothingInTheSteadyState) {
  engine::Runtime runtime;
  Ticker* ticker = buildBusyPage(runtime.world());
  CountFrames count(10, 310);
  engine::FrameLoopSettings settings;
  // The loop must go beyond frame 310, where the counter is read.
  settings.frames = 320;
  settings.extraInput = {&count};
  const engine::FrameLoopResult result = engine::runFrameLoop(runtime, settings);
  EXPECT_EQ(result.frames, 320u);
  EXPECT_EQ(count.allocations, 0u);
  // Update adds one tick a frame, so more than 320 means that the routine was resumed too.
  EXPECT_GT(ticker->ticks, 320);
}

TEST(FrameStep, AllocatesNothingInTheSteadyState) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  Ticker* ticker = buildBusyPage(world);
  for (int i = 0; i < 10; ++i) world.step(kFrame);  // starts, first routine steps

  const int before = ticker->ticks;
  size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) world.step(kFrame);
    // The count is taken inside the block, so the expectations below run after the counter is gone
    // and add nothing to it.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(ticker->ticks, before + 300);  // the frames really ran
}

}  // namespace
