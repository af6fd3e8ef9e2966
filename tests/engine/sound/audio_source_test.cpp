/*
 * Checks how an audio source component drives the mixer of its world. The tests set the component
 * up through a scene object, then look at the result from the mixer's side: which player the
 * source holds, what settings that player has, and what sample value comes out when one frame is
 * rendered. Clips hold one constant value, so an expected sample is a plain product of clip value
 * and volumes. The lifetime tests rely on a world step after an object is destroyed.
 */
#include "engine/sound/audio_source.h"
#include "engine/runtime/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/story/scene_file.h"

namespace {

using engine::AudioSource;

// With no ramp frames a volume applies in full from the first rendered frame, so the tests can
// compare single samples with exact products.
engine::WorldSettings exactMixing(std::size_t players = 64) {
  engine::WorldSettings settings;
  settings.mixer = engine::MixerSettings{.playerCapacity = players, .rampFrames = 0};
  return settings;
}

class AudioSourceTest : public testing::Test {
 protected:
  // The world's resources own the clip, and the returned pointer only borrows it. The default 4800
  // frames at 48000 a second last 0.1 seconds.
  engine::AudioClip* addClip(const std::string& name, float value, std::size_t frames = 4800) {
    engine::AudioClipData data;
    data.name = name;
    data.sampleRate = 48000;
    data.channels = 1;
    data.samples.assign(frames, value);
    return static_cast<engine::AudioClip*>(world.resources().add(
        "Audio/" + name, std::make_unique<engine::AudioClip>(
                             std::make_shared<const engine::AudioClipData>(std::move(data)))));
  }
  // Left channel of the next rendered frame.
  float nextSample() {
    // Starts at a value no test expects, so a render that wrote nothing would not pass for
    // silence.
    float frame[2] = {-1.0f, -1.0f};
    world.mixer().render(frame, 1);
    return frame[0];
  }

  // Members are built in this order: the world reference needs the runtime, and the clip is added
  // through the world.
  engine::Runtime runtime{exactMixing()};

  engine::World& world = runtime.world();
  engine::AudioClip* clip = addClip("tone", 0.5f);
};

TEST(AudioSourcePlayer, IsHeldFromAwakeUntilTheComponentIsDestroyed) {
  // Two players for five rounds: if destroying a source kept its player, the third round would
  // find none free.
  engine::Runtime smallRuntime(exactMixing(2));
  engine::World& small = smallRuntime.world();
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* object = small.createObject("Speaker");
    auto* source = object->AddComponent<AudioSource>();
    const engine::PlayerId id = source->playerId();
    ASSERT_TRUE(small.mixer().isAlive(id)) << "a player was not given back, round " << i;
    small.destroy(object);
    // The player is given back at the destroy call itself, before the step.
    EXPECT_FALSE(small.mixer().isAlive(id));
    small.step(0.1f);
  }
}

TEST_F(AudioSourceTest, APlayerTakenBeforeAwakeIsGivenBackWhenTheComponentGoes) {
  engine::GameObject* object = world.createObject("Asleep");
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->setVolume(0.5f);  // first use: takes a player while still asleep
  const engine::PlayerId id = source->playerId();
  ASSERT_TRUE(world.mixer().isAlive(id));
  world.destroy(object);
  world.step(0.1f);  // freed at the end of the frame, without OnDestroy
  EXPECT_FALSE(world.mixer().isAlive(id));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeItIsSwitchedOnAndSwitchingOffStops) {
  engine::GameObject* object = world.createObject("Speaker");
  // Switched off first, so that the clip and loop are in place when the object wakes and play on
  // awake has something to play.
  object->SetActive(false);
  auto* source = object->AddComponent<AudioSource>();
  source->setClip(clip);
  source->setLoop(true);
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(nextSample(), 0.5f);

  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(nextSample(), 0.0f);
  source->setEnabled(true);
  EXPECT_TRUE(source->isPlaying());

  // Playing has to be stopped before the flag is cleared, or the last check could not tell a new
  // start from the old sound going on.
  source->setEnabled(false);
  source->setPlayOnAwake(false);
  source->setEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SettingsGoStraightToTheMixer) {
  auto* source = world.createObject("Speaker")->AddComponent<AudioSource>();
  EXPECT_FALSE(source->isPlaying()) << "no clip yet, so nothing played on awake";
  source->setClip(clip);
  source->setVolume(0.25f);
  source->setLoop(true);
  source->setPriority(7);
  // Half way into the 0.1 second clip, so the position is one the clip really has.
  source->setTime(0.05f);
  const engine::Mixer& mixer = world.mixer();
  const engine::PlayerId id = source->playerId();
  EXPECT_EQ(mixer.clip(id), clip->data());
  EXPECT_EQ(mixer.volume(id), 0.25f);
  EXPECT_TRUE(mixer.loop(id));
  EXPECT_EQ(mixer.priority(id), 7);
  EXPECT_FLOAT_EQ(source->time(), 0.05f);

  source->Play();
  // Clip value 0.5 times volume 0.25 gives 0.125.
  EXPECT_FLOAT_EQ(nextSample(), 0.125f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapOnTopAndLeaveTheClipAlone) {
  auto* source = world.createObject("Speaker")->AddComponent<AudioSource>();
  source->setClip(clip);
  source->setVolume(0.5f);
  engine::AudioClip* pop = addClip("pop", 0.25f);
  source->PlayOneShot(pop, 0.5f);
  source->PlayOneShot(pop, 1.0f);
  EXPECT_EQ(source->clip(), clip);
  // The source's volume of 0.5 scales both shots: 0.0625 + 0.125 = 0.1875. The clip itself was
  // never started, so it adds nothing to the sum.
  EXPECT_FLOAT_EQ(nextSample(), 0.25f * 0.5f * 0.5f + 0.25f * 0.5f);

  engine::LogCapture log(runtime.log());
  source->PlayOneShot(nullptr, 1.0f);
  EXPECT_EQ(log.lines(),
            (std::vector<engine::LogLine>{
                {engine::LogLevel::Warning, "PlayOneShot on \"Speaker\" was given no clip"}}));
}

TEST_F(AudioSourceTest, StoredSettingsComeFromSceneFilesAndCopiesGetTheirOwnPlayer) {
  // The clip path in the scene text is looked up under this root, so the test needs the sample
  // story's sound file on disk.
  world.resources().setRoot(std::string(LOREKIT_SOURCE_DIR) + "/stories/sample");
  auto loaded = engine::loadSceneText(R"({"objects": [{"name": "Bell", "components": [
      {"class": "AudioSource", "clip": "Audio/chime.wav", "volume": 0.3, "loop": true,
       "priority": 10}]}]})",
                                      "scenes/test.json", world.resources());
  ASSERT_TRUE(loaded) << loaded.error().message;
  // The world takes the loaded object over, and the source starts playing on awake with the clip
  // from the file.
  engine::GameObject* bell = world.adopt(std::move(loaded.value().front()));
  auto* source = bell->GetComponent<AudioSource>();
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_EQ(source->clip()->name(), "chime");
  EXPECT_TRUE(source->isPlaying());

  // A shared player would let a change to one source alter the other, so the ids must differ while
  // the settings match.
  auto* copy = world.instantiate(*bell)->GetComponent<AudioSource>();
  EXPECT_NE(copy->playerId(), source->playerId());
  const engine::Mixer& mixer = world.mixer();
  for (const AudioSource* s : {source, copy}) {
    EXPECT_EQ(mixer.volume(s->playerId()), 0.3f);
    EXPECT_TRUE(mixer.loop(s->playerId()));
    EXPECT_EQ(mixer.priority(s->playerId()), 10);
    EXPECT_EQ(mixer.clip(s->playerId()), source->clip()->data());
  }
}

// With no world there is no mixer to take a player from: the volume is kept in the component, the
// player id stays empty and Play has no effect.
TEST(AudioSourceOutsideAWorld, OnlyStoresItsSettings) {
  engine::GameObject loose("Loose");
  auto* source = loose.AddComponent<AudioSource>();
  source->setVolume(0.5f);
  source->Play();
  EXPECT_EQ(source->volume(), 0.5f);
  EXPECT_FALSE(source->playerId());
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
