/*
 * Checks the sound manager in a test world whose device keeps the rendered output. Constant clips
 * are told apart by their level, and a counting clip shows which of its frames was heard. Each
 * test makes its world before it calls manager(), which gives the manager of that world. Stepping
 * a frame advances the routines and the sound together by 0.25 s, or 12000 samples.
 */
#include "audio/lorekit_sound_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_test_world.h"
#include "engine/log/log.h"

namespace {

using Brimwood::Lorekit::LorekitSoundManager;
using engine::LogLevel;
using sound_test::manager;
using sound_test::SoundTestWorld;

// Looks at root objects only, which is where the manager's object stands.
int objectsNamed(const engine::World& world, const std::string& name) {
  int count = 0;
  for (size_t i = 0; i < world.rootCount(); ++i) count += world.rootAt(i)->name() == name;
  return count;
}

TEST(SoundManagerInstance, IsOneObjectThatSurvivesSceneLoads) {
  SoundTestWorld sound;
  LorekitSoundManager& first = manager();
  EXPECT_EQ(&manager(), &first);
  EXPECT_EQ(first.gameObject()->name(), "LorekitSoundManager");
  // The channel gives the manager some state, so that the check after the load covers its contents
  // as well as its address.
  first.SetChannelPriority("voice", 10);

  ASSERT_TRUE(sound.world.loadSceneNow("02_Emporium"));
  sound.frame();

  EXPECT_EQ(&manager(), &first);
  EXPECT_EQ(objectsNamed(sound.world, "LorekitSoundManager"), 1);
  EXPECT_EQ(manager().audioChannels.count("voice"), 1u);
}

TEST(SoundManagerInstance, ANewWorldGetsAFreshManager) {
  {
    // The block ends this world before the next one is made. A manager remembered from it would
    // still have the "voice" channel.
    SoundTestWorld earlier;
    manager().SetChannelPriority("voice", 10);
  }
  SoundTestWorld sound;
  EXPECT_TRUE(manager().audioChannels.empty());
  EXPECT_EQ(objectsNamed(sound.world, "LorekitSoundManager"), 1);
}

TEST(SoundManagerPlayback, RenderedSamplesAreTheClipTimesTheVolume) {
  SoundTestWorld sound;
  engine::AudioClip* music = sound.constantClip("music", 0.8f, 0.5f);
  manager().PlaySound(music, "music", true, 0.5f);
  sound.frames(3);  // past the clip's end: a looped clip goes on

  // Both output channels carry 0.8 * 0.5 = 0.4 at the last sample, 0.75 s into a play of a 0.5 s
  // clip.
  EXPECT_FLOAT_EQ(sound.lastLeft(), 0.4f);
  EXPECT_FLOAT_EQ(sound.right(sound.device.frameCount() - 1), 0.4f);
  EXPECT_FLOAT_EQ(manager().GetChannelVolume("music"), 0.5f);
}

TEST(SoundManagerPlayback, AnUnloopedPlayIsAOneShotAtTheVolumeSquared) {
  SoundTestWorld sound;
  engine::AudioClip* assigned = sound.constantClip("bed", 0.1f, 1.0f);
  engine::AudioClip* effect = sound.constantClip("pop", 0.8f, 0.5f);
  manager().SetChannelPriority("effects", 128);
  engine::AudioSource* player = manager().audioChannels.at("effects").get();
  // This clip shows that a one-shot neither plays nor replaces the assigned one: its 0.1 must not
  // turn up in the output.
  player->setClip(assigned);

  manager().PlaySound(effect, "effects", false, 0.5f);
  sound.frame();
  // The volume counts twice, once as the player's own and once as the scale of the one-shot: 0.8 *
  // 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(sound.lastLeft(), 0.8f * 0.5f * 0.5f);
  EXPECT_EQ(player->clip(), assigned);
  EXPECT_FLOAT_EQ(player->volume(), 0.5f);

  sound.frames(2);  // the half-second clip has ended and nothing loops
  EXPECT_EQ(sound.lastFramePeak(), 0.0f);
  EXPECT_FALSE(player->isPlaying());
}

TEST(SoundManagerPlayback, ANewSoundStopsTheChannelsLastWhileOtherChannelsPlayOn) {
  SoundTestWorld sound;
  // The levels are different powers of two, so a sum tells which clips are in it: 0.625 is 0.5 +
  // 0.125 and 0.375 is 0.25 + 0.125, while 0.875 would mean that the first still plays.
  engine::AudioClip* first = sound.constantClip("first", 0.5f, 2.0f);
  engine::AudioClip* second = sound.constantClip("second", 0.25f, 2.0f);
  engine::AudioClip* music = sound.constantClip("music", 0.125f, 2.0f);
  manager().PlaySound(music, "music", true, 1.0f);
  manager().PlaySound(first, "voice", false, 1.0f);
  sound.frame();
  EXPECT_FLOAT_EQ(sound.lastLeft(), 0.625f);

  manager().PlaySound(second, "voice", false, 1.0f);
  sound.frame();
  EXPECT_FLOAT_EQ(sound.lastLeft(), 0.375f);
}

TEST(SoundManagerPlayback, StoppingAChannelEndsItsOneShotsToo) {
  SoundTestWorld sound;
  engine::AudioClip* clip = sound.constantClip("pop", 0.5f, 2.0f);
  manager().PlaySound(clip, "effects", false, 1.0f);
  manager().PlaySound(clip, "voice", true, 1.0f);
  sound.frame();
  // Until this stop both channels play the same clip and the mix is 1.0; afterwards 0.5 remains.
  manager().StopSoundEffect("effects");
  sound.frame();
  EXPECT_FLOAT_EQ(sound.lastFramePeak(), 0.5f);  // "voice" alone
}

TEST(SoundManagerPlayback, WithoutAClipOnlyTheChannelIsMade) {
  SoundTestWorld sound;
  sound_test::TraceRecorder trace(sound.runtime, {"sound"});
  manager().PlaySound(nullptr, "voice", true, 0.5f);
  manager().PlaySound(nullptr, "chunk", true, 0.0f, 1.0f, 0.5f);
  sound.frame();
  ASSERT_EQ(manager().audioChannels.count("voice"), 1u);
  ASSERT_EQ(manager().audioChannels.count("chunk"), 1u);
  // The 0.5 asked for is not applied when there is no clip, so the new channel keeps its starting
  // volume of 1.
  EXPECT_FLOAT_EQ(manager().GetChannelVolume("voice"), 1.0f);
  // The second call asked for a looping chunk, but without a clip no routine is started to time
  // it.
  EXPECT_EQ(manager().runningRoutineCount(), 0u);
  EXPECT_TRUE(trace.records.empty());
}

// The stretch of a chunk: a counting clip tells which clip frame each output frame played.
class ChunkPlayback : public testing::Test {
 protected:
  // The sample value of the clip frame at `index`. The count starts at one, so that frame 0 is not
  // zero and cannot be taken for silence.
  static float clipFrame(std::size_t index) { return static_cast<float>(index + 1) / 1e6f; }
  // The first left sample of a frame tells where in the clip that frame began.
  float outputAt(int frame) const { return sound.left(SoundTestWorld::startOfFrame(frame)); }

  SoundTestWorld sound;
  engine::AudioClip* clip = sound.countingClip("counting", 2.0f);
};

TEST_F(ChunkPlayback, OnceStopsAfterItsDuration) {
  // From 0.5 to 1 s there are 24000 samples, two frames' worth. Output frames 1 and 2 start at
  // clip frames 24000 and 36000, and the stop comes in time to leave frame 3 silent.
  sound.frameWith([&] { manager().PlaySound(clip, "voice", false, 0.5f, 1.0f, 1.0f); });
  sound.frames(2);
  EXPECT_FLOAT_EQ(outputAt(1), clipFrame(24000));
  EXPECT_FLOAT_EQ(outputAt(2), clipFrame(36000));
  EXPECT_EQ(sound.lastFramePeak(), 0.0f);
}

TEST_F(ChunkPlayback, ALoopSeeksBackUntilAStopLoopingRequestThenPlaysToTheClipsEnd) {
  sound.frameWith([&] { manager().PlaySound(clip, "voice", true, 0.5f, 1.0f, 1.0f); });
  sound.frames(2);
  EXPECT_FLOAT_EQ(outputAt(2), clipFrame(36000));
  EXPECT_FLOAT_EQ(outputAt(3), clipFrame(24000));  // sent back at the end of the pass

  manager().StopLooping("voice");
  // These are frames 4 to 9. Frame 4 finishes the pass, frame 5 runs on from clip frame 48000, and
  // each one after it starts 12000 further. Frame 8 starts at 84000 and reaches the end of the 2 s
  // clip at 96000, so frame 9 is silent.
  sound.frames(6);
  EXPECT_FLOAT_EQ(outputAt(5), clipFrame(48000));  // the pass ends without a seek
  EXPECT_FLOAT_EQ(outputAt(8), clipFrame(84000));
  EXPECT_EQ(sound.peak(SoundTestWorld::startOfFrame(9), sound.device.frameCount()), 0.0f);
  // The pass that ended without a seek took the request and cleared both of its fields.
  EXPECT_FALSE(manager().stopLoopingValue);
  EXPECT_EQ(manager().stopLoopingChannel, "");
}

TEST_F(ChunkPlayback, AnEmptyLoopIsSentBackEveryFrame) {
  // The end lies before the start, so the length is clamped to 0. Each pass is over by the next
  // frame, and the player goes back to 0.5 s, clip frame 24000.
  sound.frameWith([&] { manager().PlaySound(clip, "voice", true, 0.5f, 0.25f, 1.0f); });
  sound.frames(3);
  for (int frame = 2; frame <= 4; ++frame) EXPECT_FLOAT_EQ(outputAt(frame), clipFrame(24000));
}

TEST_F(ChunkPlayback, TheTimedStopAlsoStopsALaterSoundOnTheChannel) {
  engine::AudioClip* later = sound.constantClip("later", 0.5f, 2.0f);
  sound.frameWith([&] { manager().PlaySound(clip, "voice", false, 0.0f, 0.5f, 1.0f); });
  // The new sound replaces the chunk in frame 2 but leaves the chunk's timed stop pending.
  sound.frameWith([&] { manager().PlaySound(later, "voice", true, 1.0f); });
  EXPECT_FLOAT_EQ(sound.lastFramePeak(), 0.5f);
  // Frame 3 comes 0.5 s after the chunk began. Its stop is meant for the channel, so it silences
  // whatever plays there by then, even a looping sound.
  sound.frame();
  EXPECT_EQ(sound.lastFramePeak(), 0.0f);
}

TEST_F(ChunkPlayback, AStopLoopingRequestWaitsForTheNextLoopOnItsChannel) {
  manager().StopLooping("voice");
  sound.frameWith([&] { manager().PlaySound(clip, "voice", true, 0.0f, 0.5f, 1.0f); });
  // Starting the loop does not use up the request; the end of a pass does, so it is still set
  // after frame 1.
  EXPECT_TRUE(manager().stopLoopingValue);
  sound.frames(4);
  // The 0.5 s pass ends in frame 3. A seek back would put clip frame 0 here.
  EXPECT_FLOAT_EQ(outputAt(3), clipFrame(24000));  // the first pass played on
  EXPECT_FALSE(manager().stopLoopingValue);
}

TEST_F(ChunkPlayback, StartAndDurationAreClampedToTheClip) {
  struct Case {
    float start, end;
    double expectedStart, expectedEnd;
  };
  // The start is clamped to the clip's 0 to 2 s first, then the duration, which is the end minus
  // the clamped start, to the same range. The traced end is their sum and may lie past the clip:
  // for 5 and 6 the start becomes 2, the duration 6 - 2 = 4 becomes 2, and the end is 4.
  const Case cases[] = {
      {0.5f, 1.0f, 0.5, 1.0},  {5.0f, 6.0f, 2.0, 4.0},  {1.5f, 0.5f, 1.5, 1.5},
      {-1.0f, 0.5f, 0.0, 0.5}, {0.5f, 10.0f, 0.5, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " .. " + std::to_string(c.end));
    // A new recorder for each case keeps the record count at 1.
    sound_test::TraceRecorder trace(sound.runtime, {"sound"});
    manager().PlaySound(clip, "voice", false, c.start, c.end, 1.0f);
    ASSERT_EQ(trace.records.size(), 1u);
    EXPECT_EQ(trace.records[0]["start"], c.expectedStart);
    EXPECT_EQ(trace.records[0]["end"], c.expectedEnd);
    EXPECT_FLOAT_EQ(manager().audioChannels.at("voice")->time(), c.expectedStart);
  }
}

TEST(SoundManagerMute, AMutedChannelIsSilentWhileVoiceHelpSpeaks) {
  SoundTestWorld sound;
  engine::AudioClip* narration = sound.constantClip("narration", 0.5f, 2.0f);
  engine::AudioClip* help = sound.constantClip("help", 0.25f, 2.0f);
  manager().PlaySound(narration, "voice", true, 0.8f);
  manager().MuteChannel("voice");
  manager().PlaySound(help, "voiceHelp", true, 1.0f);
  sound.frame();
  // The narration would add 0.5 * 0.8 = 0.4 if the mute did not hold; 0.25 is the help clip alone.
  EXPECT_FLOAT_EQ(sound.lastFramePeak(), 0.25f);

  // The narration went on silently while it was muted, so the unmute brings it back at 0.8 without
  // another play.
  manager().UnmuteChannel("voice");
  sound.frame();
  EXPECT_FLOAT_EQ(sound.lastLeft(), 0.5f * 0.8f + 0.25f);
}

TEST(SoundManagerMute, MuteStateBelongsToTheName) {
  SoundTestWorld sound;
  engine::AudioClip* clip = sound.constantClip("loop", 0.5f, 1.0f);
  LorekitSoundManager& sounds = manager();

  // Muting a channel that does not exist yet saves 0; a play on it then saves its volume.
  sounds.MuteChannel("voice");
  EXPECT_EQ(sounds.mutedChannels.at(0).tempVolume, 0.0f);
  // The play's 0.6 goes into the saved volume while the player stays at 0, so starting a sound
  // does not end the mute.
  sounds.PlaySound(clip, "voice", true, 0.6f);
  EXPECT_EQ(sounds.GetChannelVolume("voice"), 0.0f);
  EXPECT_EQ(sounds.mutedChannels.at(0).tempVolume, 0.6f);

  // No nesting: a second mute is refused and one unmute restores.
  sounds.MuteChannel("voice");
  EXPECT_EQ(sounds.mutedChannels.size(), 1u);
  sounds.UnmuteChannel("voice");
  EXPECT_TRUE(sounds.mutedChannels.empty());
  EXPECT_FLOAT_EQ(sounds.GetChannelVolume("voice"), 0.6f);
  // The name has no mute entry any more, so this call must leave the volume alone.
  sounds.UnmuteChannel("voice");
  EXPECT_FLOAT_EQ(sounds.GetChannelVolume("voice"), 0.6f);

  // Setting the volume of a muted channel makes it audible; the unmute still restores.
  sounds.MuteChannel("voice");
  sounds.SetChannelVolume("voice", 0.3f);
  EXPECT_FLOAT_EQ(sounds.GetChannelVolume("voice"), 0.3f);
  // The 0.3 set during the mute is lost: the unmute puts back the 0.6 saved when the mute began.
  sounds.UnmuteChannel("voice");
  EXPECT_FLOAT_EQ(sounds.GetChannelVolume("voice"), 0.6f);

  // After a swap the entry still applies to the name, now on the other player.
  sounds.PlaySound(clip, "crossfadeaudio", true, 0.9f);
  sounds.MuteChannel("voice");
  engine::AudioSource* crossfadePlayer = sounds.audioChannels.at("crossfadeaudio").get();
  sounds.SwapAudioChannels("voice", "crossfadeaudio");
  // The entry saved 0.6 under the name "voice". After the swap that name stands for the player
  // that had 0.9, so this is the player set to 0.6.
  sounds.UnmuteChannel("voice");
  EXPECT_EQ(sounds.audioChannels.at("voice").get(), crossfadePlayer);
  EXPECT_FLOAT_EQ(crossfadePlayer->volume(), 0.6f);
}

TEST(SoundManagerChannels, SwapExchangesPlayersOnlyWhenBothNamesExist) {
  SoundTestWorld sound;
  engine::LogCapture log(sound.runtime.log());
  LorekitSoundManager& sounds = manager();
  sounds.SetChannelPriority("a", 1);
  sounds.SetChannelPriority("b", 2);
  engine::AudioSource* a = sounds.audioChannels.at("a").get();
  engine::AudioSource* b = sounds.audioChannels.at("b").get();

  // The missing name is tried on each side in turn, since either one alone must keep the swap from
  // happening.
  sounds.SwapAudioChannels("a", "missing");
  sounds.SwapAudioChannels("missing", "b");
  EXPECT_EQ(sounds.audioChannels.at("a").get(), a);
  EXPECT_EQ(sounds.audioChannels.at("b").get(), b);
  EXPECT_EQ(sounds.audioChannels.count("missing"), 0u);
  // A refused swap is silent, unlike setting the volume of an unknown channel or stopping it.
  EXPECT_TRUE(log.lines().empty());

  sounds.SwapAudioChannels("a", "b");
  EXPECT_EQ(sounds.audioChannels.at("a").get(), b);
  EXPECT_EQ(sounds.audioChannels.at("b").get(), a);
}

TEST(SoundManagerChannels, OperationsOnAnUnknownChannelWarnAndMakeNoChannel) {
  SoundTestWorld sound;
  engine::LogCapture log(sound.runtime.log());
  LorekitSoundManager& sounds = manager();
  EXPECT_EQ(sounds.GetChannelVolume("ghost"), -1.0f);
  sounds.SetChannelVolume("ghost", 0.5f);
  sounds.StopSoundEffect("ghost");
  sounds.UnmuteChannel("ghost");
  // Three of the four calls warn: reading the volume, setting it and stopping. Unmuting a name
  // that has no mute entry does nothing and logs nothing.
  EXPECT_EQ(log.count(LogLevel::Warning, "No audio channel named: ghost"), 3u);
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_TRUE(sounds.audioChannels.empty());
}

TEST(SoundManagerChannels, SetChannelPriorityMakesTheChannelAndPassesThePriorityOn) {
  SoundTestWorld sound;
  manager().SetChannelPriority("music", 300);
  engine::AudioSource* player = manager().audioChannels.at("music").get();
  ASSERT_NE(player, nullptr);
  // The 300 arrives unchanged both at the source and, below, in the mixer.
  EXPECT_EQ(player->priority(), 300);
  EXPECT_EQ(sound.world.mixer().priority(player->playerId()), 300);
  EXPECT_FALSE(player->playOnAwake());
  // The channel's source sits on the manager's own object, so it survives scene loads together
  // with the manager.
  EXPECT_EQ(player->gameObject(), manager().gameObject());
}

TEST(SoundManagerTrace, RecordsPlaysAndStops) {
  SoundTestWorld sound;
  engine::AudioClip* clip = sound.constantClip("VO_Intro", 0.5f, 2.0f);
  sound_test::TraceRecorder trace(sound.runtime, {"sound", "sound_stop"});
  // Muting before the channel exists is enough: the play below is traced with the volume in
  // effect, 0, and not with the 0.4 asked for.
  manager().MuteChannel("voice");
  manager().PlaySound(clip, "voice", false, 0.4f);
  manager().PlaySound(clip, "music", true, 0.25f, 1.0f, 0.4f);
  manager().StopSoundEffect("music");

  ASSERT_EQ(trace.records.size(), 3u);
  EXPECT_EQ(trace.records[0]["type"], "sound");
  EXPECT_EQ(trace.records[0]["channel"], "voice");
  EXPECT_EQ(trace.records[0]["clip"], "VO_Intro");
  EXPECT_EQ(trace.records[0]["loop"], false);
  EXPECT_EQ(trace.records[0]["volume"], 0.0);  // muted
  // Only the chunk play records a start and an end; a plain play leaves both keys out.
  EXPECT_FALSE(trace.records[0].contains("start"));
  EXPECT_EQ(trace.records[1]["channel"], "music");
  EXPECT_EQ(trace.records[1]["loop"], true);
  EXPECT_EQ(trace.records[1]["volume"], 0.4);
  EXPECT_EQ(trace.records[1]["start"], 0.25);
  EXPECT_EQ(trace.records[1]["end"], 1.0);
  EXPECT_EQ(trace.records[2]["type"], "sound_stop");
  EXPECT_EQ(trace.records[2]["channel"], "music");
}

}  // namespace
