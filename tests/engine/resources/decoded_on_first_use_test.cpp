// Pictures and sounds in a resource store: checked by their headers when loaded, decoded
// when first used, and decoded at once by a store that wants every fault up front.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "story/damaged_media.h"
#include "story/temp_story.h"

namespace {

struct StoreWithLog {
  story_test::TempDir story{"decoded-on-use"};
  engine::Runtime runtime;
  engine::ResourceStore& store = runtime.world().resources();
  std::vector<std::string> lines;

  StoreWithLog() {
    store.setRoot(story.path());
    runtime.log().addSink(
        [this](engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
  }
};

TEST(DecodedOnFirstUse, APictureHasItsSizeAtOnceAndItsPixelsWhenAskedAgainAfterADrop) {
  StoreWithLog s;
  s.story.write("Sprites/dot.png", story_test::solidPng(3, 2, {10, 20, 30, 40}));
  auto loaded = s.store.loadFile("Sprites/dot.png", engine::Sprite::StaticClass());
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  const auto* sprite = static_cast<const engine::Sprite*>(loaded.value());
  EXPECT_EQ(sprite->width, 3);
  EXPECT_EQ(sprite->height, 2);

  std::vector<std::uint8_t> expected;
  for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {10, 20, 30, 40});
  EXPECT_EQ(sprite->pixels(), expected);
  sprite->dropDecodedPixels();  // as once a texture holds them
  EXPECT_EQ(sprite->pixels(), expected);
  EXPECT_TRUE(s.lines.empty());

  engine::Sprite made;
  made.width = 1;
  made.height = 1;
  made.setPixels({1, 2, 3, 4});
  made.dropDecodedPixels();  // nothing to decode them from again: kept
  EXPECT_EQ(made.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(DecodedOnFirstUse, ABrokenBodyIsLoggedOnFirstUseOrRefusedByAStoreThatDecodesOnLoad) {
  struct Case {
    const char* file;
    std::string bytes;
    const engine::ClassInfo& type;
    const char* firstUseLine;
  };
  const Case cases[] = {
      {"Sprites/broken.png", story_test::pngWithBrokenBody(), engine::Sprite::StaticClass(),
       "Sprites/broken.png: not a readable PNG image ("},
      {"Audio/broken.ogg", story_test::oggWithBrokenBody(), engine::AudioClip::StaticClass(),
       "Audio/broken.ogg: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    StoreWithLog s;
    s.story.write(c.file, c.bytes);
    auto loaded = s.store.loadFile(c.file, c.type);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_TRUE(s.lines.empty()) << s.lines.front();

    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(loaded.value())) {
      EXPECT_EQ(sprite->width, 4);
      EXPECT_TRUE(sprite->pixels().empty());
      EXPECT_TRUE(sprite->undecodable());
      EXPECT_TRUE(sprite->pixels().empty());  // logged once, not tried again
    } else {
      const auto* clip = dynamic_cast<const engine::AudioClip*>(loaded.value());
      ASSERT_NE(clip, nullptr);
      ASSERT_NE(clip->data(), nullptr);
      EXPECT_EQ(clip->data()->frameCount(), 0u);  // silent
      EXPECT_EQ(clip->length(), 0.0f);
    }
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_THAT(s.lines.front(), ::testing::StartsWith(c.firstUseLine));

    StoreWithLog eager;
    eager.store.setDecodesOnLoad(true);
    eager.story.write(c.file, c.bytes);
    auto refused = eager.store.loadFile(c.file, c.type);
    ASSERT_FALSE(refused.ok());
    EXPECT_THAT(refused.error().message, ::testing::StartsWith(c.firstUseLine));
  }
}

}  // namespace
