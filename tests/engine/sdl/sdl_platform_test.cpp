#include "engine/sdl/sdl_platform.h"
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_pump.h"
#include "engine/render/sprite_renderer.h"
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

  auto second = engine::SdlPlatform::start();
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().message.find("already running"), std::string::npos);

  started.value().reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
  auto again = engine::SdlPlatform::start();  // one run after another
  EXPECT_TRUE(again) << again.error().message;
}

TEST(SdlPlatform, FramesRunUntilQuitIsAsked) {
  sdl_test::DummySdl sdl;
  auto started = engine::SdlPlatform::start();
  ASSERT_TRUE(started) << started.error().message;
  engine::SdlPlatform& platform = *started.value();
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto sprite = sdl_test::solidSprite(100, 100, sdl_test::kRed);
  world.createObject("sprite")->AddComponent<engine::SpriteRenderer>()->setSprite(
      static_cast<engine::Sprite*>(world.resources().add("Sprites/red", std::move(sprite))));
  engine::AudioPump audioPump(world.mixer(), platform.audio());

  int frames = 0;
  while (platform.window().pumpEvents()) {
    const float delta = platform.clock().frameDelta();
    world.beginFrame(delta);
    platform.input().beforeFrame(world, world.time().frameCount, world.time().time);
    world.runFrame();
    audioPump.step(delta);
    platform.window().present(world);
    platform.clock().afterFrame();
    if (++frames == 3) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(platform.window().pumpEvents());  // stays closed
  EXPECT_EQ(platform.window().sceneRenderer().spriteTextures().size(), 1u);
  EXPECT_GT(platform.audio().framesQueued(), 0u);
}

TEST(SdlPlatform, VideoDriverThatCannotStartIsNoDisplay) {
  sdl_test::DummySdl sdl;
  sdl_test::ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
  EXPECT_FALSE(engine::sdlDisplayAvailable());
  auto started = engine::SdlPlatform::start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().message.rfind("No display is available", 0), 0u)
      << started.error().message;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
