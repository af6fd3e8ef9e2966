/*
 * Runs the SDL platform on dummy drivers, from start to shutdown and through whole frame loops.
 * Input sources inject SDL events or scene changes before chosen frames, and the tests then
 * compare how the loop ended, how many frames it ran and how many it presented. A platform is
 * handed over to the Runtime, so tests that need it later take a raw pointer first.
 */
#include "engine/sdl/sdl_platform.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "engine/sdl/sdl_test_support.h"

namespace {

TEST(SdlPlatform, StartsOnTheDummyDriversAndShutsSdlDown) {
  sdl_test::DummySdl sdl;
  EXPECT_TRUE(engine::sdlDisplayAvailable());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);  // the check leaves SDL as it was

  auto started = engine::SdlPlatform::start();
  ASSERT_TRUE(started) << started.error().message;
  engine::SdlPlatform& platform = *started.value();
  EXPECT_TRUE(platform.audio().isOpen());
  EXPECT_EQ(platform.window().frameEvents().pixelWidth, 1024);

  // The first platform is still alive, so a second start must be refused.
  auto second = engine::SdlPlatform::start();
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().message.find("already running"), std::string::npos);

  // Destroying the platform shuts SDL down, and the platform reference above dangles from here on.
  started.value().reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  auto again = engine::SdlPlatform::start();  // one run after another
  EXPECT_TRUE(again) << again.error().message;
}

// Pushes an SDL event before the given frame of the run.
class PushEventAt final : public engine::InputSource {
 public:
  PushEventAt(uint64_t frame, SDL_Event event) : frame_(frame), event_(event) {}
  void beforeFrame(engine::World&, uint64_t frame, double) override {
    // SDL copies the event into its queue, so event_ stays with this object.
    if (frame == frame_) SDL_PushEvent(&event_);
  }

 private:
  uint64_t frame_;
  SDL_Event event_;
};

// Values copied out of a run, because the runtime and its platform are gone once runUntil returns.
struct WindowedRun {
  engine::FrameLoopResult result;
  size_t spriteTextures = 0;
  uint64_t framesQueued = 0;
  bool stillOpen = false;
};

// Plays a world with one sprite in a window until `event`, pushed during frame 3, ends it.
WindowedRun runUntil(SDL_Event event) {
  auto started = engine::SdlPlatform::start();
  EXPECT_TRUE(started) << started.error().message;
  // ASSERT macros need a function returning void, so a failed start is reported above and then
  // leaves with an empty result.
  if (!started) return {};
  // Taken before the move below empties started. The runtime owns the platform afterwards, so the
  // pointer is good only while the runtime lives.
  engine::SdlPlatform* platform = started.value().get();
  engine::Runtime runtime({}, std::move(started.value()));
  engine::World& world = runtime.world();
  auto sprite = sdl_test::solidSprite(100, 100, sdl_test::kRed);
  world.createObject("sprite")->AddComponent<engine::SpriteRenderer>()->setSprite(
      static_cast<engine::Sprite*>(world.resources().add("Sprites/red", std::move(sprite))));
  PushEventAt push(3, event);
  engine::FrameLoopSettings settings;
  // An upper limit, so that a run whose event is ignored still ends, with a frame count the tests
  // reject.
  settings.frames = 100;
  // The settings hold only a pointer, so push must outlive the loop.
  settings.extraInput = {&push};
  WindowedRun run;
  run.result = engine::runFrameLoop(runtime, settings);
  run.spriteTextures = platform->window().sceneRenderer().spriteTextures().size();
  run.framesQueued = platform->audio().framesQueued();
  // Pumps once more after the loop to see whether the window still counts as open: false after a
  // quit, true after Escape.
  run.stillOpen = platform->pumpEvents();
  return run;
}

TEST(SdlPlatform, TheFrameLoopRunsUntilTheWindowCloses) {
  sdl_test::DummySdl sdl;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const WindowedRun run = runUntil(quit);
  EXPECT_EQ(run.result.end, engine::FrameLoopEnd::Closed);
  // The quit is queued before frame 3 does its work, and the loop stops without running a fourth.
  EXPECT_EQ(run.result.frames, 3u);
  EXPECT_EQ(run.spriteTextures, 1u);
  EXPECT_GT(run.framesQueued, 0u);
  EXPECT_FALSE(run.stillOpen);  // a closed window stays closed
}

TEST(SdlPlatform, EscapeEndsTheRunAfterItsFrame) {
  sdl_test::DummySdl sdl;
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  escape.key.state = SDL_PRESSED;
  const WindowedRun run = runUntil(escape);
  EXPECT_EQ(run.result.end, engine::FrameLoopEnd::BackKey);
  EXPECT_EQ(run.result.frames, 4u);  // pushed during frame 3, seen by frame 4
  EXPECT_TRUE(run.stillOpen);
}

// Moves the picture during the first frames, then changes nothing but for an exposed window
// and a change of colour.
class SettlingPage final : public engine::InputSource {
 public:
  SettlingPage(engine::SpriteRenderer& picture, Uint32 window)
      : picture_(picture), window_(window) {}
  void beforeFrame(engine::World&, uint64_t frame, double) override {
    // Frames count from 1, so this moves the picture in frames 1 to 5.
    if (frame <= kMovingFrames) picture_.transform().localPosition.x += 0.25f;
    if (frame == kExposedAt) {
      SDL_Event exposed{};
      exposed.type = SDL_WINDOWEVENT;
      exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
      // The event must carry the ID of the platform's own window to count as an exposure of it.
      exposed.window.windowID = window_;
      SDL_PushEvent(&exposed);
    }
    // Done in a single frame, so the new colour calls for one more presentation and no others.
    if (frame == kRecolouredAt) picture_.color.g = 0.5f;
  }
  static constexpr uint64_t kMovingFrames = 5;
  static constexpr uint64_t kExposedAt = 20;  // pushed before frame 20, seen by frame 21
  static constexpr uint64_t kRecolouredAt = 30;

 private:
  engine::SpriteRenderer& picture_;
  Uint32 window_;
};

TEST(SdlPlatform, AStillPagePresentsNoFrameAfterItSettles) {
  sdl_test::DummySdl sdl;
  engine::SdlPlatformSettings fast;
  // Frames of 2 ms keep the 60-frame run to roughly an eighth of a second.
  fast.targetFps = 500;
  auto started = engine::SdlPlatform::start(fast);
  ASSERT_TRUE(started) << started.error().message;
  engine::SdlPlatform* platform = started.value().get();
  engine::Runtime runtime({}, std::move(started.value()));
  engine::World& world = runtime.world();
  auto* picture = world.createObject("picture")->AddComponent<engine::SpriteRenderer>();
  picture->setSprite(static_cast<engine::Sprite*>(
      world.resources().add("Sprites/red", sdl_test::solidSprite(100, 100, sdl_test::kRed))));
  // Keeps a reference to the picture, which the world owns, so page is declared after the runtime
  // and goes away before it.
  SettlingPage page(*picture, SDL_GetWindowID(platform->window().sdlWindow()));
  engine::FrameLoopSettings settings;
  settings.frames = 60;
  settings.extraInput = {&page};
  const engine::FrameLoopResult result = engine::runFrameLoop(runtime, settings);
  EXPECT_EQ(result.frames, 60u);
  // The moving frames, the exposed one and the recoloured one: nothing else.
  EXPECT_EQ(platform->display().framesPresented(), SettlingPage::kMovingFrames + 2);
}

TEST(SdlPlatform, VideoDriverThatCannotStartIsNoDisplay) {
  sdl_test::DummySdl sdl;
  // Declared after sdl, so it is undone first, before sdl is torn down.
  sdl_test::ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
  EXPECT_FALSE(engine::sdlDisplayAvailable());
  auto started = engine::SdlPlatform::start();
  ASSERT_FALSE(started);
  // Finding the text at position 0 makes this a prefix check, leaving the rest of the message
  // free.
  EXPECT_EQ(started.error().message.rfind("No display is available", 0), 0u)
      << started.error().message;
  // A failed start must leave no subsystem running.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
