#include <gtest/gtest.h>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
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

TEST(FrameStep, AllocatesNothingInTheSteadyState) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto wait = std::make_unique<Brimwood::Lorekit::WaitForSeconds>();
  wait->secondsToWait = 1000;
  addScript(world, "waiting", events(std::move(wait)));
  auto* controller =
      world.createObject("controller")->AddComponent<Brimwood::Lorekit::LorekitController>();
  controller->identifier = "steady-state";
  controller->allSequences = {{addSequence(world, "page", "waiting")}};
  Ticker* ticker = nullptr;
  for (int i = 0; i < 20; ++i) ticker = world.createObject("ticker")->AddComponent<Ticker>();
  for (int i = 0; i < 10; ++i) world.step(kFrame);  // starts, first routine steps

  const int before = ticker->ticks;
  size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 300; ++i) world.step(kFrame);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(ticker->ticks, before + 300);  // the frames really ran
}

}  // namespace
