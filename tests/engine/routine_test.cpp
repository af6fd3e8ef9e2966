/*
 * Tests how coroutine routines run on a behaviour: when they first step, what their waits count,
 * and what ends them. Host's routines append the frame number to `steps` as they resume, and a
 * Local inside some of them keeps `liveLocals` up while the coroutine frame exists. Tests start a
 * routine, step the world through frames(), then compare both with what they expect.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace {

using engine::World;

std::vector<std::string> steps;
// Back at zero when the coroutine frames holding a Local are destroyed, including those cut short
// at a wait.
int liveLocals = 0;

struct Local {
  Local() { ++liveLocals; }
  ~Local() { --liveLocals; }
};

class Host : public engine::Behaviour {
  ENGINE_CLASS(Host, engine::Behaviour)
 public:
  engine::Routine everyFrame(int count) {
    Local local;
    for (int i = 0; i < count; ++i) {
      steps.push_back("frame " + std::to_string(world()->time().frameCount));
      co_await engine::NextFrame{};
    }
    steps.push_back("done");
  }
  engine::Routine afterSeconds(float seconds) {
    Local local;
    co_await engine::Seconds{seconds};
    steps.push_back("woke " + std::to_string(world()->time().frameCount));
  }
  engine::Routine waitFor(engine::AsyncOperation operation) {
    co_await operation;
    steps.push_back("operation " + std::to_string(world()->time().frameCount));
  }
  engine::Routine failing() {
    co_await engine::NextFrame{};
    throw std::runtime_error("the bear fell over");
  }
};

}  // namespace

ENGINE_DEFINE_CLASS(Host, "Host")

namespace {

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    steps.clear();
    liveLocals = 0;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1.0f / 30);
  }
  engine::Runtime runtime;
  World& world = runtime.world();
  // Needs `world`, so it must stay declared after it.
  Host* host = world.createObject("host")->AddComponent<Host>();
};

TEST_F(Routines, FirstStepRunsAtOnceThenOncePerFrame) {
  host->StartRoutine(host->everyFrame(2));
  EXPECT_EQ(steps, (std::vector<std::string>{"frame 0"}));
  frames(3);
  // A count of 2 takes three resumptions: frame 0 inside StartRoutine, frame 1, then "done" in
  // frame 2 when the loop ends. The third frame finds nothing to run.
  EXPECT_EQ(steps, (std::vector<std::string>{"frame 0", "frame 1", "done"}));
  EXPECT_EQ(host->runningRoutineCount(), 0u);
  EXPECT_EQ(liveLocals, 0);
}

TEST_F(Routines, SecondsCountGameTimeAndZeroStillWaitsAFrame) {
  host->StartRoutine(host->afterSeconds(1.0f));
  host->StartRoutine(host->afterSeconds(0.0f));
  frames(31);
  // At 1/30 s a frame, one second is up in frame 30. Zero seconds wakes in frame 1, not within
  // StartRoutine.
  EXPECT_EQ(steps, (std::vector<std::string>{"woke 1", "woke 30"}));
}

TEST_F(Routines, StoppingDestroyingOrDeactivatingTheHostEndsRoutinesAndFreesTheirLocals) {
  auto handle = host->StartRoutine(host->everyFrame(100));
  host->StopRoutine(handle);
  frames(1);
  EXPECT_EQ(liveLocals, 0);

  host->StartRoutine(host->everyFrame(100));
  host->gameObject()->SetActive(false);
  frames(1);
  EXPECT_EQ(liveLocals, 0);
  // Reactivating does not bring the ended routine back; it lets the host start a new one.
  host->gameObject()->SetActive(true);

  host->StartRoutine(host->everyFrame(100));
  EXPECT_EQ(liveLocals, 1);
  world.destroy(host->gameObject());
  frames(2);
  EXPECT_EQ(liveLocals, 0);
  EXPECT_EQ(steps.size(), 3u);  // one first step each, nothing after
}

TEST_F(Routines, AnInactiveHostCannotStartRoutines) {
  engine::LogCapture log(runtime.log());
  host->gameObject()->SetActive(false);
  // The routine is created but its body does not begin until StartRoutine accepts it, so `steps`
  // stays empty.
  EXPECT_FALSE(host->StartRoutine(host->everyFrame(1)));
  EXPECT_TRUE(steps.empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_NE(log.lines()[0].message.find("is inactive or destroyed"), std::string::npos)
      << log.lines()[0].message;
}

TEST_F(Routines, WaitsForAnOperationToBeDone) {
  engine::AsyncOperation unload = world.unloadUnusedAssets();
  host->StartRoutine(host->waitFor(unload));
  EXPECT_FALSE(unload.isDone());
  frames(1);  // the unload finishes at the end of this frame
  EXPECT_TRUE(unload.isDone());
  EXPECT_TRUE(steps.empty());
  frames(1);
  // Routines had already had their turn in frame 1 when the unload finished, so the wait ends in
  // frame 2.
  EXPECT_EQ(steps, (std::vector<std::string>{"operation 2"}));
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnErrorInTheLog) {
  engine::LogCapture log(runtime.log());
  host->StartRoutine(host->failing());
  // The throw comes in the first of these frames; the second shows that the error is logged once.
  frames(2);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.lines()[0].message.find("the bear fell over"), std::string::npos);
  EXPECT_EQ(host->runningRoutineCount(), 0u);
}

}  // namespace
