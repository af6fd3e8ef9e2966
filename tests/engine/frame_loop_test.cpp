#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/headless_platform.h"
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

// A headless platform whose clock counts the waits for a next frame.
class CountedWaits final : public engine::Platform {
 public:
  struct Clock final : engine::FrameClock {
    explicit Clock(engine::FrameClock& inner) : inner(inner) {}
    float frameDelta() override { return inner.frameDelta(); }
    void afterFrame() override { ++waits; }
    engine::FrameClock& inner;
    int waits = 0;
  };

  std::string_view name() const override { return inner_.name(); }
  Clock& clock() override { return clock_; }
  bool pumpEvents() override { return inner_.pumpEvents(); }
  engine::InputSource& input() override { return inner_.input(); }
  engine::Display& display() override { return inner_.display(); }
  engine::AudioDevice& audio() override { return inner_.audio(); }
  const engine::DeviceFacts& device() const override { return inner_.device(); }
  engine::UrlOpener& browser() override { return inner_.browser(); }
  engine::HttpClient& http() override { return inner_.http(); }

 private:
  engine::HeadlessPlatform inner_;
  Clock clock_{inner_.clock()};
};

// A paced clock waits between frames, never after the last one: a run that ends (by its
// limit, or because the story quit) ends as soon as its last frame is shown.
TEST(FrameLoop, WaitsForNoFrameAfterTheLast) {
  struct Case {
    const char* name;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    std::optional<uint64_t> quitAt;
    uint64_t framesRun;
  };
  const Case cases[] = {
      {"frame limit", 3, std::nullopt, std::nullopt, 3},
      {"time limit", std::nullopt, 1.0, std::nullopt, 30},
      {"quit", 100, std::nullopt, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto platform = std::make_unique<CountedWaits>();
    CountedWaits::Clock& clock = platform->clock();
    engine::Runtime runtime({}, std::move(platform));
    std::optional<QuitAt> quit;
    engine::FrameLoopSettings settings;
    settings.frames = c.frames;
    settings.seconds = c.seconds;
    if (c.quitAt) settings.extraInput = {&quit.emplace(runtime, *c.quitAt)};
    const engine::FrameLoopResult result = engine::runFrameLoop(runtime, settings);
    EXPECT_EQ(result.frames, c.framesRun);
    EXPECT_EQ(clock.waits, static_cast<int>(c.framesRun) - 1);
  }
}

}  // namespace
