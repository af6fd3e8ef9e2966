// Localized sprites as a story holds them: PNG files named by path in a scene file.

#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/story/scene_file.h"
#include "engine/ui/image.h"
#include "localization/device_language_override.h"
#include "story/temp_story.h"

namespace {

using localization_test::DeviceLanguageOverride;

// A width x height picture filled with one RGBA colour.
void writePng(const std::filesystem::path& file, int width, int height,
              std::array<std::uint8_t, 4> colour) {
  // The PNG writer creates the file but not its folders, so "Sprites" has to exist first.
  std::filesystem::create_directories(file.parent_path());
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), colour.begin(), colour.end());
  // The last argument is the length of a row in bytes, four per pixel: 12 for a width of 3. The
  // writer returns 0 on failure. A failed ASSERT leaves this function only, and the calling test
  // goes on.
  ASSERT_NE(stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4), 0);
}

// The two pictures differ in size, colour and alpha, so each check below can tell them apart.
TEST(LocalizedSpriteFiles, ASceneNamesTheSpritesByPathAndTheDeviceLanguagePicksOne) {
  story_test::TempDir story("sprites");
  writePng(story.path() / "Sprites/sign_en.png", 3, 2, {255, 0, 0, 255});
  writePng(story.path() / "Sprites/sign_fr.png", 2, 1, {0, 0, 255, 128});
  const std::string scene = R"({"objects": [{"name": "Sign", "components": [
      {"class": "SpriteLocalization", "sprite_en": "Sprites/sign_en.png",
       "sprite_fr": "Sprites/sign_fr.png"}],
      "children": [{"name": "Picture", "components": [{"class": "Image"}]}]}]})";
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  DeviceLanguageOverride device(runtime, "fr_CA");
  // Set before the scene is loaded, because the sprite paths in it are relative to this root.
  world.resources().setRoot(story.path());
  auto objects = engine::loadSceneText(scene, "scenes/Shop.json", world.resources());
  ASSERT_TRUE(objects.ok()) << objects.error().message;
  // The world takes over the object; the plain pointer is kept for looking at it after the step.
  engine::GameObject* sign = world.adopt(std::move(objects.value().front()));

  world.step(1.0f / 30);

  const engine::Sprite* shown = sign->child(0)->GetComponent<engine::Image>()->sprite().get();
  ASSERT_NE(shown, nullptr);
  // The sprite's name is the file name without its folder and extension.
  EXPECT_EQ(shown->name(), "sign_fr");
  EXPECT_EQ(shown->width, 2);
  EXPECT_EQ(shown->height, 1);
  const auto pixels = shown->pixels();
  // Two pixels of four bytes each. Blue comes back as 255 beside an alpha of 128, so the colour
  // has not been multiplied by the alpha.
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.end()),
            (std::vector<std::uint8_t>{0, 0, 255, 128, 0, 0, 255, 128}));
}

// The failure comes back in the result, with the path first. Only the start is compared, since the
// text in the brackets gives further detail.
TEST(LocalizedSpriteFiles, AFileThatIsNoPictureIsAnErrorNamingIt) {
  story_test::TempDir story("sprites");
  story.write("Sprites/sign_en.png", "not a picture");
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  world.resources().setRoot(story.path());

  const auto loaded =
      world.resources().loadFile("Sprites/sign_en.png", engine::Sprite::StaticClass());

  ASSERT_FALSE(loaded.ok());
  EXPECT_THAT(loaded.error().message,
              ::testing::StartsWith("Sprites/sign_en.png: not a readable PNG image ("));
}

}  // namespace
