// Pictures and sounds in a resource store: checked by their headers when loaded, decoded
// when first used, and decoded at once by a store that wants every fault up front.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"
#include "story/damaged_media.h"
#include "story/temp_story.h"

namespace {

// Copies the pixels into a vector of its own, so a result can be compared with a plain list of
// bytes and does not depend on what the sprite keeps afterwards.
std::vector<std::uint8_t> pixelsOf(const engine::Sprite& sprite) {
  const auto pixels = sprite.pixels();
  return {pixels.begin(), pixels.end()};
}

// A store rooted in a temporary story folder, with every message its runtime logs collected in
// lines. The store reference is bound to the runtime's world, so runtime has to be declared before
// it. The log sink captures this, so an instance must stay where it was built.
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
  // The static cast relies on the class passed to loadFile, which asked for a Sprite.
  const auto* sprite = static_cast<const engine::Sprite*>(loaded.value());
  EXPECT_EQ(sprite->width, 3);
  EXPECT_EQ(sprite->height, 2);

  std::vector<std::uint8_t> expected;
  // Six pixels, 3 * 2, of four bytes each: 24 bytes in RGBA order.
  for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {10, 20, 30, 40});
  EXPECT_EQ(pixelsOf(*sprite), expected);
  sprite->dropDecodedPixels();  // as once a texture holds them
  // The decoded copy was dropped, so this call has to produce the pixels again, and they must
  // equal the first decode.
  EXPECT_EQ(pixelsOf(*sprite), expected);
  EXPECT_TRUE(s.lines.empty());

  engine::Sprite made;
  made.width = 1;
  made.height = 1;
  made.setPixels({1, 2, 3, 4});
  made.dropDecodedPixels();  // nothing to decode them from again: kept
  EXPECT_EQ(pixelsOf(made), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(DecodedOnFirstUse, ABrokenBodyIsLoggedOnFirstUseOrRefusedByAStoreThatDecodesOnLoad) {
  // The same message start serves both halves of the test: it begins the line logged on first use
  // and the error returned by the store that decodes on load.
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
    // A new store for each case keeps the count of logged lines below free of the previous case's
    // line.
    StoreWithLog s;
    s.story.write(c.file, c.bytes);
    auto loaded = s.store.loadFile(c.file, c.type);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    // The streamed front() is evaluated only if the expectation fails, which means there is a line
    // to show.
    EXPECT_TRUE(s.lines.empty()) << s.lines.front();

    // The cast yields null for a clip, which sends the audio case to the else branch.
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(loaded.value())) {
      // The width comes from the header, so it is right although the body cannot be decoded.
      EXPECT_EQ(sprite->width, 4);
      EXPECT_TRUE(sprite->pixels().empty());
      EXPECT_TRUE(sprite->undecodable());
      EXPECT_TRUE(sprite->pixels().empty());  // logged once, not tried again
    } else {
      const auto* clip = dynamic_cast<const engine::AudioClip*>(loaded.value());
      ASSERT_NE(clip, nullptr);
      // A failed decode still gives a data object, one with zero frames, rather than null.
      ASSERT_NE(clip->data(), nullptr);
      EXPECT_EQ(clip->data()->frameCount(), 0u);  // silent
      EXPECT_EQ(clip->length(), 0.0f);
    }
    // Exactly one line, although the branches above ask for the pixels twice or for the clip's
    // data and length several times.
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_THAT(s.lines.front(), ::testing::StartsWith(c.firstUseLine));

    StoreWithLog eager;
    // Has to be set before loadFile, since it decides whether that call decodes the body.
    eager.store.setDecodesOnLoad(true);
    eager.story.write(c.file, c.bytes);
    auto refused = eager.store.loadFile(c.file, c.type);
    ASSERT_FALSE(refused.ok());
    EXPECT_THAT(refused.error().message, ::testing::StartsWith(c.firstUseLine));
  }
}

// What is decoded on first use is read again then: a file gone since the story opened is
// reported then, as a broken one is.
TEST(DecodedOnFirstUse, AFileGoneSinceLoadingIsLoggedOnFirstUse) {
  StoreWithLog s;
  s.story.write("Sprites/dot.png", story_test::solidPng(2, 2, {1, 2, 3, 255}));
  // A broken body is enough for this clip: its header lets it load, and the file is gone before
  // anything would decode the body.
  s.story.write("Audio/tone.ogg", story_test::oggWithBrokenBody());
  auto sprite = s.store.loadFile("Sprites/dot.png", engine::Sprite::StaticClass());
  auto clip = s.store.loadFile("Audio/tone.ogg", engine::AudioClip::StaticClass());
  ASSERT_TRUE(sprite.ok() && clip.ok());
  // Removed after loading and before first use, so the loads succeed and the later read of each
  // file is what fails.
  std::filesystem::remove_all(s.story.path() / "Sprites");
  std::filesystem::remove_all(s.story.path() / "Audio");

  EXPECT_TRUE(static_cast<const engine::Sprite*>(sprite.value())->pixels().empty());
  // Asking for the length counts as a first use and logs the clip's line. The sprite was used
  // first, which fixes the order of the two lines checked below.
  EXPECT_EQ(static_cast<const engine::AudioClip*>(clip.value())->length(), 0.0f);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0], "Sprites/dot.png: cannot be opened (no such file); it is drawn as nothing");
  EXPECT_EQ(s.lines[1], "Audio/tone.ogg: cannot be opened (no such file); it plays as silence");
}

}  // namespace
