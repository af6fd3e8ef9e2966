/*
 * Checks that a ResourceStore turns sound files into audio clips. WAV and OGG files are loaded
 * both at their own rate and at a rate set on the store, and the clip's name, rate, channel count
 * and length are compared; a file with broken contents must give an error that names it.
 */
#include "engine/audio/audio_clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/resource_store.h"
#include "story/temp_story.h"

namespace {

using ::testing::HasSubstr;

TEST(AudioClipAsset, WavAndOggFilesLoadAsClipsNamedAfterTheFile) {
  struct Case {
    const char* root;
    const char* path;
    const char* name;
    int frequency;
    float length;
  };
  const Case cases[] = {
      {"stories/sample", "Audio/chime.wav", "chime", 22050, 0.6f},
      {"tests/data", "audio/tone_mono_22050.ogg", "tone_mono_22050", 22050, 0.5f},
  };
  // A store that names a sound rate holds every clip at it, with the same length.
  for (const int soundRate : {0, 48000}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(soundRate));
      engine::ResourceStore store;
      store.setRoot(std::string(LOREKIT_SOURCE_DIR) + "/" + c.root);
      store.setSoundRate(soundRate);
      auto loaded = store.loadFile(c.path, engine::AudioClip::StaticClass());
      ASSERT_TRUE(loaded) << loaded.error().message;
      auto* clip = dynamic_cast<engine::AudioClip*>(loaded.value());
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->name(), c.name);
      // A sound rate of 0 leaves the file's own rate, here 22050; with 48000 set, both clips must
      // report 48000.
      EXPECT_EQ(clip->frequency(), soundRate == 0 ? c.frequency : soundRate);
      EXPECT_EQ(clip->channels(), 1);
      // Length is in seconds and must not change with the rate; the tolerance of 0.001 s is 48
      // samples at 48000.
      EXPECT_NEAR(clip->length(), c.length, 1e-3);
      ASSERT_NE(clip->data(), nullptr);
      EXPECT_EQ(clip->data()->name, c.name);
    }
  }
}

TEST(AudioClipAsset, AFileThatIsNoSoundIsAnErrorNamingIt) {
  story_test::TempDir story("clip-asset");
  // The first four bytes are those of a WAV file and the rest is plain text, so the file is found
  // but cannot be read as sound.
  story.write("Audio/broken.wav", "RIFF but nothing after it");
  engine::ResourceStore store;
  store.setRoot(story.path());
  auto loaded = store.loadFile("Audio/broken.wav", engine::AudioClip::StaticClass());
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.error().message, HasSubstr("broken.wav"));
}

}  // namespace
