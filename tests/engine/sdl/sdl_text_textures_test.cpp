/*
 * Checks that a text is cut to what its box can show before it becomes a texture. The first test
 * runs the cutting function alone over small cases. The second asks for the texture of a very long
 * label twice, with a low box and a tall one, and compares the heights, drawing through a software
 * renderer so that no window is needed.
 */
#include "engine/sdl/sdl_text_textures.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/sdl/sdl_test_support.h"
#include "engine/ui/text.h"

namespace {

TEST(TextForLines, KeepsWhatTheLinesCanShowAndCutsBetweenCharacters) {
  struct Case {
    std::string text;
    int wrapWidth;
    int maxLines;
    std::string kept;
  };
  // Ten pixels a line, characters of at least five: two characters a line.
  const Case cases[] = {
      {"abcd", 10, 2, "abcd"},
      {"abcde", 10, 2, "abcd"},
      {"a\nb\nc", 10, 2, "a\nb"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9", 10, 1, "\xc3\xa9\xc3\xa9"},
      {"", 10, 3, ""},
      {"abc", 0, 1, "a"},
  };
  // With "abcde", 10 / 5 gives two characters a line and two lines give four, so "e" goes. The
  // accented letters take two bytes each, yet two whole ones are kept. A width of 0 still keeps
  // one character.
  for (const Case& c : cases)
    EXPECT_EQ(engine::textForLines(c.text, c.wrapWidth, c.maxLines, 5), c.kept) << c.text;
}

// 16,000 characters in a box of two lines: only what the box shows is wrapped and drawn.
TEST(TextTextures, ALongTextIsDrawnOnlyAsFarAsItsBoxShows) {
  sdl_test::DummySdl sdl;
  engine::Runtime runtime;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    // This inner block ends before the renderer is destroyed, so the textures object never
    // outlives the renderer it was given.
    engine::SdlTextTextures textures(renderer);
    engine::Runtime::Scope scope(runtime);
    auto* label = runtime.world().createObject("Label")->AddComponent<engine::Text>();
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "long words ";
    label->setText(text.substr(0, 16000));
    constexpr int kPixelSize = 20;
    // The box is 40 pixels high. The result must be taller than 20, but may reach 60.
    const auto shown = textures.get(*label, 200, kPixelSize, 2 * kPixelSize);
    ASSERT_NE(shown.texture, nullptr);
    EXPECT_GT(shown.height, kPixelSize);
    EXPECT_LE(shown.height, 3 * kPixelSize);
    const auto whole = textures.get(*label, 200, kPixelSize, 100000);
    EXPECT_GT(whole.height, 10 * kPixelSize) << "a tall box shows more lines";
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
