// A story with a picture and a sound whose headers are sound and whose bodies are not: it
// opens and plays, each file reported when first needed, and `lorekit check` finds them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <string>

#include "e2e/run_player.h"
#include "story/damaged_media.h"
#include "story/temp_story.h"

namespace {

using ::testing::HasSubstr;

// A red dot at world (2, 1), the broken picture at the origin and the broken sound playing
// from the start, on a 320 x 200 screen (20 pixels a unit).
void writeStory(const story_test::TempDir& story) {
  story.write("story.json",
              R"({"title": "Damaged", "scenes": ["Main"], "resolution": [320, 200]})");
  story.write("Sprites/red.png", story_test::solidPng(100, 100, {255, 0, 0, 255}));
  story.write("Sprites/broken.png", story_test::pngWithBrokenBody());
  story.write("Audio/broken.ogg", story_test::oggWithBrokenBody());
  story.write("scenes/Main.json", R"({"objects": [
      {"name": "Dot", "transform": {"localPosition": [2, 1, 0]},
       "components": [{"class": "SpriteRenderer", "sprite": {"asset": "Sprites/red.png"}}]},
      {"name": "Broken", "transform": {"localScale": [100, 100, 1]},
       "components": [{"class": "SpriteRenderer", "sprite": {"asset": "Sprites/broken.png"}}]},
      {"name": "Hum", "components": [{"class": "AudioSource",
       "clip": {"asset": "Audio/broken.ogg"}}]}]})");
}

// The log records of the trace that begin with `start`.
std::vector<nlohmann::json> logsStartingWith(const e2e::PlayerRun& run, const std::string& start) {
  std::vector<nlohmann::json> found;
  for (const auto& record : run.ofType("log"))
    if (record.value("message", "").starts_with(start)) found.push_back(record);
  return found;
}

TEST(DamagedMedia, TheStoryPlaysAndEachFileIsReportedWhenFirstNeeded) {
  story_test::TempDir story("damaged-media");
  writeStory(story);
  const auto shot = story.path() / "shot.png";
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "3",
                                   "--screenshot-at", "0:" + shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  const auto picture = logsStartingWith(run, "Sprites/broken.png: not a readable PNG image (");
  ASSERT_EQ(picture.size(), 1u) << run.out;
  EXPECT_THAT(picture.front().value("message", ""), HasSubstr("; it is drawn as nothing"));
  const auto sound = logsStartingWith(run, "Audio/broken.ogg: ");
  ASSERT_EQ(sound.size(), 1u) << run.out;
  EXPECT_THAT(sound.front().value("message", ""), HasSubstr("; it plays as silence"));

  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  auto at = [&](int x, int y) {
    const stbi_uc* p = pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(200, 80), (std::array<int, 3>{255, 0, 0}));   // the good picture is drawn
  EXPECT_NE(at(160, 100), (std::array<int, 3>{255, 0, 0}));  // the broken one is not
  stbi_image_free(pixels);
}

TEST(DamagedMedia, TheCheckCommandDecodesInFullAndFindsBothFiles) {
  story_test::TempDir story("damaged-media-check");
  writeStory(story);
  const auto run = e2e::runPlayer({"check", story.path().string()}, false);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_THAT(run.out, HasSubstr("scenes/Main.json:5:51: /objects/1/components/0/sprite: "
                                 "Sprites/broken.png: not a readable PNG image ("));
  EXPECT_THAT(run.out, HasSubstr("scenes/Main.json:7:8: /objects/2/components/0/clip: "
                                 "Audio/broken.ogg: Ogg Vorbis stream holds no decodable audio"));
}

}  // namespace
