#include "engine/sdl/sdl_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A wall clock that moves only when told to, or when the clock under test waits on it.
// 1000 ticks a second: one tick is a millisecond.
class ScriptedTicks final : public engine::TickSource {
 public:
  std::uint64_t now() override { return *now_; }
  std::uint64_t ticksPerSecond() override { return 1000; }
  void waitFor(std::uint64_t ticks) override {
    waits_->push_back(ticks);
    *now_ += ticks;
  }

  ScriptedTicks(std::uint64_t* now, std::vector<std::uint64_t>* waits) : now_(now), waits_(waits) {}

 private:
  std::uint64_t* now_;
  std::vector<std::uint64_t>* waits_;
};

class SdlClockPacing : public ::testing::Test {
 protected:
  engine::SdlClock makeClock(double fps) {
    engine::SdlClockSettings settings;
    settings.targetFps = fps;
    return engine::SdlClock(settings, std::make_unique<ScriptedTicks>(&now, &waits));
  }

  std::uint64_t now = 5000;
  std::vector<std::uint64_t> waits;
};

TEST_F(SdlClockPacing, DeltasAreTheRealTimeBetweenFrames) {
  engine::SdlClock clock = makeClock(0);           // no pacing
  EXPECT_FLOAT_EQ(clock.frameDelta(), 1.0f / 60);  // the first frame is one nominal frame
  now += 20;
  EXPECT_FLOAT_EQ(clock.frameDelta(), 0.020f);
  now += 7;
  EXPECT_FLOAT_EQ(clock.frameDelta(), 0.007f);
  clock.afterFrame();
  EXPECT_TRUE(waits.empty());
}

TEST_F(SdlClockPacing, StallMovesTheStoryOnByAtMostTheLongestDelta) {
  engine::SdlClock clock = makeClock(0);
  clock.frameDelta();
  now += 3000;
  EXPECT_FLOAT_EQ(clock.frameDelta(), 0.1f);
  now += 10;
  EXPECT_FLOAT_EQ(clock.frameDelta(), 0.010f);
}

TEST_F(SdlClockPacing, WaitsOutTheRestOfEachFrame) {
  engine::SdlClock clock = makeClock(50);  // 20 ms frames
  clock.frameDelta();
  now += 5;  // the frame's work
  clock.afterFrame();
  EXPECT_EQ(waits, (std::vector<std::uint64_t>{15}));
  EXPECT_FLOAT_EQ(clock.frameDelta(), 0.020f);
  now += 12;
  clock.afterFrame();
  EXPECT_EQ(waits.back(), 8u);
}

TEST_F(SdlClockPacing, LateFrameDoesNotWaitAndLongDelayDoesNotBurst) {
  engine::SdlClock clock = makeClock(50);
  clock.frameDelta();
  now += 25;  // 5 ms late: the next frame starts at once, the schedule is kept
  clock.afterFrame();
  EXPECT_TRUE(waits.empty());
  clock.frameDelta();
  now += 10;  // back on schedule at 40 ms
  clock.afterFrame();
  EXPECT_EQ(waits, (std::vector<std::uint64_t>{5}));

  clock.frameDelta();
  now += 500;  // far behind: start over from now instead of running frames back to back
  clock.afterFrame();
  clock.frameDelta();
  now += 5;
  clock.afterFrame();
  EXPECT_EQ(waits.back(), 15u);
}

}  // namespace
