// The audio actions run from a script, one sequence advanced frame by frame. Steps of
// 0.25 s keep the fades' elapsed times exact.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/actions/crossfade_audio.h"
#include "audio/actions/lerp_sound_volume.h"
#include "audio/lorekit_sound_manager.h"
#include "audio/sound_test_world.h"
#include "engine/log/log.h"
#include "lorekit/sequence_fixture.h"

namespace {

using Brimwood::Lorekit::CrossfadeAudio;
using Brimwood::Lorekit::LerpSoundVolume;
using engine::LogLevel;
using sequence_test::SequenceFixture;
using sound_test::manager;
using ::testing::ElementsAre;
using ::testing::FloatEq;

constexpr float kStep = 0.25f;

// The mix of the next `frames` output frames, left channel of the last one: with the mixer's
// 2 ms smoothing, long enough to have settled.
float settledOutput(engine::World& world, std::size_t frames = 4800) {
  // The output is interleaved stereo, so the last left sample is second from the end: index 9598
  // of 9600 for the default 4800 frames.
  std::vector<float> out(2 * frames);
  world.mixer().render(out.data(), frames);
  return out[2 * frames - 2];
}

// Volume of `channel` after each of `count` frames.
std::vector<float> volumesOver(SequenceFixture& fx, const std::string& channel, int count) {
  std::vector<float> volumes;
  for (int i = 0; i < count; ++i) {
    // The volume is read after the step, so the first element already shows what the action did in
    // its first frame.
    fx.step(kStep);
    volumes.push_back(manager().GetChannelVolume(channel));
  }
  return volumes;
}

TEST(PlaySoundAction, PlaysOnceAtFullVolumeAndAReplayCutsTheFirstOff) {
  SequenceFixture fx;
  // The first argument matches the action's eventGuid and the second the reference name in its
  // "sound" entry; that pair leads the action to this clip.
  fx.bind("first", "sound", sound_test::addConstantClip(fx.world, "pop", 0.5f, 1.0f));
  fx.bind("again", "sound", sound_test::addConstantClip(fx.world, "pop2", 0.25f, 1.0f));
  fx.startJson(R"([
    {"class": "PlaySound", "eventGuid": "first", "channel": "voice",
     "sound": {"name": "sound", "referenceType": "Reference"}},
    {"class": "PlaySound", "eventGuid": "again", "channel": "voice",
     "sound": {"name": "sound", "referenceType": "Reference"}}
  ])");
  fx.step(kStep);
  EXPECT_FLOAT_EQ(manager().GetChannelVolume("voice"), 1.0f);
  EXPECT_EQ(manager().audioChannels.at("voice")->clip(), nullptr);  // one-shots
  // Both plays happen in the one step. Were the first clip still sounding, the mix would be 0.5 +
  // 0.25 = 0.75.
  EXPECT_FLOAT_EQ(settledOutput(fx.world), 0.25f);
}

TEST(PlaySoundAction, AnUnboundClipMakesTheChannelAndPlaysNothing) {
  SequenceFixture fx;
  fx.giveTables("play");
  fx.startJson(R"([{"class": "PlaySound", "eventGuid": "play", "channel": "voice", "loop": true,
                    "sound": {"name": "missing", "referenceType": "Reference"}}])");
  fx.step(kStep);
  EXPECT_EQ(manager().audioChannels.count("voice"), 1u);
  // With "loop" on, a sound that had started would still be playing at this point.
  EXPECT_FALSE(manager().audioChannels.at("voice")->isPlaying());
}

TEST(ChunkActions, AChunkLoopsUntilAStopLoopingSoundForItsChannel) {
  SequenceFixture fx;
  fx.bind("chunk", "sound", sound_test::addCountingClip(fx.world, "count", 4.0f));
  sound_test::TraceRecorder trace(fx.runtime, {"sound"});
  fx.startJson(R"([
    {"class": "PlaySoundChunk", "eventGuid": "chunk", "channel": "voice", "loop": true,
     "volume": 0.5, "startTime": 1, "endTime": 1.5,
     "sound": {"name": "sound", "referenceType": "Reference"}},
    {"class": "WaitForSeconds", "secondsToWait": 1},
    {"class": "StopLoopingSound", "channel": "voice"}
  ])");
  fx.step(kStep);  // frame 1: the chunk starts at 1 s
  ASSERT_EQ(trace.records.size(), 1u);
  EXPECT_EQ(trace.records[0]["start"], 1.0);
  EXPECT_EQ(trace.records[0]["end"], 1.5);
  EXPECT_EQ(trace.records[0]["volume"], 0.5);
  engine::AudioSource* player = manager().audioChannels.at("voice").get();
  settledOutput(fx.world);  // 0.1 s of sound
  // The player's position moves with rendered samples, while the loop is timed in frames. The 4800
  // samples rendered here add 0.1 s to the start at 1 s, and the steps below add nothing.
  EXPECT_NEAR(player->time(), 1.1f, 1e-4);

  // A pass lasts 1.5 - 1 = 0.5 s, which is two steps. Started in frame 1, the passes end in frames
  // 3 and 5, and a loop that went on would end another in frame 7.
  fx.step(kStep);
  fx.step(kStep);  // frame 3: the pass has ended, back to the start
  EXPECT_FLOAT_EQ(player->time(), 1.0f);
  fx.step(kStep);  // frame 4: the wait is over and the request is placed
  // The chunk does not hold up the sequence, so the 1 s wait begins in frame 1 and counts that
  // frame: four steps of 0.25 s.
  EXPECT_TRUE(fx.finished());
  EXPECT_TRUE(manager().stopLoopingValue);
  EXPECT_EQ(manager().stopLoopingChannel, "voice");
  fx.step(kStep);  // frame 5: the pass ends and takes the request
  EXPECT_FALSE(manager().stopLoopingValue);

  settledOutput(fx.world);
  fx.step(kStep);
  fx.step(kStep);  // frame 7: a loop still running would have sent it back
  EXPECT_NEAR(player->time(), 1.1f, 1e-4);
}

TEST(ChannelActions, StopSoundAndPriorityGoToTheManager) {
  SequenceFixture fx;
  engine::LogCapture log(fx.runtime.log());
  fx.startJson(R"([
    {"class": "StopSound", "channel": "ghost"},
    {"class": "SetAudioChannelPriority", "channel": "music", "priority": 200}
  ])");
  fx.step(kStep);
  // Stopping an unknown channel only warns. The sequence goes on to the next action, which makes
  // the "music" channel by setting its priority.
  EXPECT_EQ(log.count(LogLevel::Warning, "No audio channel named: ghost"), 1u);
  ASSERT_EQ(manager().audioChannels.count("music"), 1u);
  EXPECT_EQ(manager().audioChannels.at("music")->priority(), 200);
}

TEST(LerpSoundVolumeAction, FadesFrameByFrameAndEndsOnExactlyTheFinalValue) {
  SequenceFixture fx;
  // Setting a priority makes the channel, which starts at volume 1; the fade needs an existing
  // channel to read its start value from.
  manager().SetChannelPriority("music", 128);
  fx.startJson(R"([{"class": "LerpSoundVolume", "channelName": "music", "fadeTime": 1,
                    "finalValue": 0.2}])");
  const std::vector<float> volumes = volumesOver(fx, "music", 6);
  // The values are 1 + (0.2 - 1) * t for t = 0, 0.25, 0.5, 0.75 and 1. The first frame still shows
  // the start value, the fifth reaches the final one and the sixth holds it.
  const std::vector<float> expected{1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.2f};
  ASSERT_EQ(volumes.size(), expected.size());
  for (size_t i = 0; i < volumes.size(); ++i) EXPECT_FLOAT_EQ(volumes[i], expected[i]) << i;
  EXPECT_FLOAT_EQ(fx.event<LerpSoundVolume>(0)->startValue, 1.0f);

  // A fade still running would overwrite this 0.9 in the next step.
  manager().SetChannelVolume("music", 0.9f);
  fx.step(kStep);
  EXPECT_FLOAT_EQ(manager().GetChannelVolume("music"), 0.9f) << "the fade has ended";
}

TEST(LerpSoundVolumeAction, WithoutFadeTimeTheFirstStepSetsTheFinalValue) {
  SequenceFixture fx;
  manager().SetChannelPriority("music", 128);
  // With fadeTime left out, the first frame must already read 0.3 and not the new channel's volume
  // of 1.
  fx.startJson(R"([{"class": "LerpSoundVolume", "channelName": "music", "finalValue": 0.3}])");
  EXPECT_THAT(volumesOver(fx, "music", 2), ElementsAre(FloatEq(0.3f), FloatEq(0.3f)));
}

TEST(LerpSoundVolumeAction, OnAMissingChannelStartsFromMinusOneAndWarnsAtEveryStep) {
  SequenceFixture fx;
  engine::LogCapture log(fx.runtime.log());
  fx.startJson(R"([{"class": "LerpSoundVolume", "channelName": "ghost", "fadeTime": 0.5}])");
  // The 0.5 s fade reaches its end in the third step. The further steps are there to show that it
  // has stopped, since a fade that went on would warn more often than the count below allows.
  for (int i = 0; i < 5; ++i) fx.step(kStep);
  // The manager answers -1 for the volume of a channel it does not have, and the action keeps that
  // as its start value.
  EXPECT_FLOAT_EQ(fx.event<LerpSoundVolume>(0)->startValue, -1.0f);
  // the start volume, three fade steps (at 0, 0.25 and 0.5 s) and the end
  EXPECT_EQ(log.count(LogLevel::Warning, "No audio channel named: ghost"), 5u);
}

// Starts each test with the old clip looping on "music" at full volume. The clips have different
// levels, 0.5 and 0.25, so the output tells which one is heard.
class Crossfade : public testing::Test {
 protected:
  Crossfade() {
    manager().PlaySound(oldMusic, "music", true, 1.0f);
    fx.bind("crossfade", "next", newMusic);
  }

  // Left without the array brackets, so that a test can run it alone or put further actions after
  // it.
  static constexpr const char* kCrossfade = R"(
    {"class": "CrossfadeAudio", "eventGuid": "crossfade", "channel": "music",
     "newSound": {"name": "next", "referenceType": "Reference"}, "newSoundLoop": true,
     "newSoundStartVolume": 0, "newSoundFinalVolume": 0.8, "fadeTime": 0.5})";

  // Must stay the first member, because the two clips below are made in its world. The
  // constructor's body uses all three and runs after they are ready.
  SequenceFixture fx;
  engine::AudioClip* oldMusic = sound_test::addConstantClip(fx.world, "old", 0.5f, 2.0f);
  engine::AudioClip* newMusic = sound_test::addConstantClip(fx.world, "new", 0.25f, 2.0f);
};

TEST_F(Crossfade, FadesBothWaysThenSwapsTheChannelNames) {
  // The players are held by pointer because the swap exchanges the names and leaves each player as
  // it is.
  engine::AudioSource* oldPlayer = manager().audioChannels.at("music").get();
  fx.startJson(std::string("[") + kCrossfade + "]");
  std::vector<std::pair<float, float>> volumes;  // (music, crossfadeaudio) after each frame
  engine::AudioSource* newPlayer = nullptr;
  for (int i = 0; i < 4; ++i) {
    fx.step(kStep);
    // Taken in the first frame, before the swap gives this name to the old player.
    if (i == 0) newPlayer = manager().audioChannels.at("crossfadeaudio").get();
    volumes.emplace_back(oldPlayer->volume(), newPlayer->volume());
  }
  // Each step is half of the 0.5 s fade, so t is 0, 0.5 and 1. The old player has 1 - t and the
  // new one 0.8 * t, which gives 0.5 and 0.4 halfway; the fourth frame holds the end values.
  EXPECT_EQ(volumes, (std::vector<std::pair<float, float>>{
                         {1.0f, 0.0f}, {0.5f, 0.4f}, {0.0f, 0.8f}, {0.0f, 0.8f}}));

  EXPECT_EQ(manager().audioChannels.at("music").get(), newPlayer);
  EXPECT_EQ(manager().audioChannels.at("crossfadeaudio").get(), oldPlayer);
  EXPECT_EQ(newPlayer->clip(), newMusic);
  EXPECT_TRUE(oldPlayer->isPlaying()) << "the old sound plays on, silent";
  // One fade takes the old sound down and the other brings the new one up.
  EXPECT_EQ(fx.event<CrossfadeAudio>(0)->completedFades, 2);
  // The old player still runs but at volume 0, so it adds nothing to the mix.
  EXPECT_FLOAT_EQ(settledOutput(fx.world), 0.25f * 0.8f);
}

TEST_F(Crossfade, RunningTheSameEventAgainCountsItsFadesAfresh) {
  fx.startJson(std::string("[") + kCrossfade + R"(,
    {"class": "WaitForSeconds", "secondsToWait": 1.5},
    {"class": "Jump", "jumpTo": 0}
  ])");
  // The crossfade does not hold up the sequence, so the 1.5 s wait counts from frame 1 and is over
  // in the sixth step, where the jump starts the crossfade again.
  for (int i = 0; i < 6; ++i) fx.step(kStep);  // the first has ended, the second begun
  // Fetched while the second crossfade is under way, when this name stands for the player fading
  // in. That player has to be "music" at the end.
  engine::AudioSource* secondPlayer = manager().audioChannels.at("crossfadeaudio").get();
  for (int i = 0; i < 3; ++i) fx.step(kStep);

  // A count carried over from the first run would read 4 here.
  EXPECT_EQ(fx.event<CrossfadeAudio>(0)->completedFades, 2);
  EXPECT_EQ(manager().audioChannels.at("music").get(), secondPlayer);
  EXPECT_FLOAT_EQ(manager().GetChannelVolume("music"), 0.8f);
  EXPECT_FLOAT_EQ(manager().GetChannelVolume("crossfadeaudio"), 0.0f);
}

}  // namespace
