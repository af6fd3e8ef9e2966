/*
 * Builds window settings from a story manifest and checks them first as plain values, then on a
 * window opened through SDL.
 */
#include "player/window_settings.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/sdl/sdl_test_support.h"

namespace {

TEST(WindowSettings, TheWindowIsTitledAfterTheStoryAndOpensAtItsResolution) {
  engine::StoryManifest manifest;
  manifest.title = "The Toy Emporium";
  manifest.resolution = {800, 600};
  lorekit_player::PlayOptions options;
  const engine::SdlPlatformSettings settings =
      lorekit_player::windowSettings(options, manifest, 48000);
  EXPECT_EQ(settings.window.width, 800);
  EXPECT_EQ(settings.window.height, 600);
  EXPECT_EQ(settings.window.storyWidth, 800);
  EXPECT_EQ(settings.window.storyHeight, 600);

  // Declared before the window, so the window is destroyed first when the test ends.
  sdl_test::DummySdl sdl;
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  auto window = engine::SdlWindow::create(settings.window);
  ASSERT_TRUE(window) << window.error().message;
  EXPECT_STREQ(SDL_GetWindowTitle(window.value()->sdlWindow()), "The Toy Emporium");
  EXPECT_EQ(window.value()->screenSize(), (engine::Vector2{800, 600}));

  // With the title empty the settings fall back to "Lorekit"; the second call builds them anew
  // from the changed manifest.
  manifest.title.clear();
  EXPECT_EQ(lorekit_player::windowSettings(options, manifest, 48000).window.title, "Lorekit");
}

}  // namespace
