#include <gtest/gtest.h>

#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

namespace {

// Asks the runtime to quit before the given frame.
class QuitAt final : public engine::InputSource {
 public:
  QuitAt(engine::Runtime& runtime, uint64_t frame) : runtime_(runtime), frame_(frame) {}
  void beforeFrame(engine::World&, uint64_t frame, double) override {
    if (frame == frame_) runtime_.requestQuit();
  }

 private:
  engine::Runtime& runtime_;
  uint64_t frame_;
};

// A host that steps the loop itself (a browser's frame callback) sees the frames and the end
// that runFrameLoop would, and a step after the end runs nothing.
TEST(FrameLoop, SteppedByTheHostEndsAsTheWholeLoopDoes) {
  engine::Runtime whole;
  engine::FrameLoopSettings settings;
  settings.frames = 5;
  const engine::FrameLoopResult expected = engine::runFrameLoop(whole, settings);

  engine::Runtime stepped;
  engine::FrameLoop loop(stepped, settings);
  int steps = 0;
  while (loop.step()) ++steps;
  EXPECT_EQ(steps, 5);
  EXPECT_TRUE(loop.ended());
  EXPECT_EQ(loop.result().frames, expected.frames);
  EXPECT_EQ(loop.result().end, expected.end);
  EXPECT_EQ(stepped.world().time().frameCount, whole.world().time().frameCount);
  EXPECT_DOUBLE_EQ(stepped.world().time().time, whole.world().time().time);

  EXPECT_FALSE(loop.step());
  EXPECT_EQ(loop.result().frames, 5u);
  EXPECT_EQ(stepped.world().time().frameCount, whole.world().time().frameCount);
}

TEST(FrameLoop, StepThatQuitsEndsTheLoopAfterItsFrame) {
  engine::Runtime runtime;
  QuitAt quit(runtime, 3);
  engine::FrameLoopSettings settings;
  settings.frames = 100;
  settings.extraInput = {&quit};
  engine::FrameLoop loop(runtime, settings);
  EXPECT_TRUE(loop.step());
  EXPECT_TRUE(loop.step());
  EXPECT_FALSE(loop.step());
  EXPECT_EQ(loop.result().end, engine::FrameLoopEnd::Quit);
  EXPECT_EQ(loop.result().frames, 3u);
}

}  // namespace
