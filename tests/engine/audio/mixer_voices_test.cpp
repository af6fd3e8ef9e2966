/*
 * Checks the rules that decide which sounds are heard: one-shots layered over a player's assigned
 * clip, stopping, volume ramps, player ids and the limit on audible voices. Most tests use
 * constant clips at different levels, so the rendered sum shows which voices took part. Others use
 * counting clips to show that a voice kept its place. Ramps are off except in the test about them,
 * where a length of 4 frames keeps every step readable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "test_clips.h"

namespace engine {
namespace {

using test::constantClip;
using test::countingClip;
using test::renderFrames;

// Keeps the even entries of interleaved stereo, which is enough here because mono clips sound the
// same on both sides.
std::vector<float> left(const std::vector<float>& frames) {
  std::vector<float> out;
  for (std::size_t i = 0; i < frames.size(); i += 2) out.push_back(frames[i]);
  return out;
}

TEST(MixerOneShots, OverlapEachOtherAndLeaveTheAssignedClipAlone) {
  Mixer mixer{MixerSettings{.rampFrames = 0}};
  const PlayerId player = mixer.createPlayer();
  const auto bed = constantClip(100, 0.25f);
  const auto pop = constantClip(4, 0.5f);
  mixer.setClip(player, bed);
  mixer.setLoop(player, true);
  mixer.play(player);

  // The bed gives 0.25 and the first pop 0.5 * 0.5 = 0.25. The second pop adds 0.5 while the first
  // has two frames left: 1.0 twice, then 0.75 twice, then the bed alone at 0.25.
  ASSERT_TRUE(mixer.playOneShot(player, pop, 0.5f));
  EXPECT_EQ(left(renderFrames(mixer, 2)), (std::vector<float>{0.5f, 0.5f}));
  ASSERT_TRUE(mixer.playOneShot(player, pop, 1.0f));
  EXPECT_EQ(left(renderFrames(mixer, 5)), (std::vector<float>{1.0f, 1.0f, 0.75f, 0.75f, 0.25f}));
  EXPECT_EQ(mixer.clip(player), bed);
  EXPECT_TRUE(mixer.isPlaying(player));
}

TEST(MixerOneShots, KeepAPlayerWithoutAClipPlayingUntilTheyEnd) {
  Mixer mixer{MixerSettings{.rampFrames = 0}};
  const PlayerId player = mixer.createPlayer();
  ASSERT_TRUE(mixer.playOneShot(player, countingClip(6)));
  EXPECT_EQ(mixer.clip(player), nullptr);
  // Five of six frames are played, so the one-shot alone still keeps the player playing.
  renderFrames(mixer, 5);
  EXPECT_TRUE(mixer.isPlaying(player));
  EXPECT_EQ(left(renderFrames(mixer, 2)), (std::vector<float>{6.0f, 0.0f}));
  EXPECT_FALSE(mixer.isPlaying(player));
}

TEST(MixerOneShots, FollowThePlayersVolumeLive) {
  Mixer mixer{MixerSettings{.rampFrames = 0}};
  const PlayerId player = mixer.createPlayer();
  mixer.setVolume(player, 0.5f);
  // The clip's level, the one-shot's own volume and the player's volume multiply: 1.0 * 0.5 * 0.5
  // = 0.25. The last check gives 0.5 because only the player's factor went back to 1.
  ASSERT_TRUE(mixer.playOneShot(player, constantClip(100, 1.0f), 0.5f));
  EXPECT_EQ(renderFrames(mixer, 1)[0], 0.25f);
  mixer.setVolume(player, 0.0f);  // muting the player mutes its one-shots
  EXPECT_EQ(renderFrames(mixer, 3), std::vector<float>(6, 0.0f));
  EXPECT_TRUE(mixer.isPlaying(player));
  mixer.setVolume(player, 1.0f);
  EXPECT_EQ(renderFrames(mixer, 1)[0], 0.5f);
}

TEST(MixerOneShots, ComeFromAFixedPool) {
  Mixer mixer{MixerSettings{.oneShotCapacity = 2, .rampFrames = 0}};
  const PlayerId player = mixer.createPlayer();
  const auto pop = constantClip(2, 1.0f);
  EXPECT_TRUE(mixer.playOneShot(player, pop));
  EXPECT_TRUE(mixer.playOneShot(player, constantClip(10, 1.0f)));
  EXPECT_FALSE(mixer.playOneShot(player, pop));
  EXPECT_FALSE(mixer.playOneShot(player, nullptr));
  // Both voices are taken until the two-frame pop is over; the ten-frame one keeps its voice.
  renderFrames(mixer, 2);  // the first ends and frees its voice
  EXPECT_TRUE(mixer.playOneShot(player, pop));
}

TEST(MixerStop, EndsTheAssignedClipAndEveryOneShot) {
  Mixer mixer{MixerSettings{.rampFrames = 0}};
  const PlayerId player = mixer.createPlayer();
  const PlayerId other = mixer.createPlayer();
  mixer.setClip(player, countingClip(100));
  mixer.setLoop(player, true);
  mixer.play(player);
  mixer.playOneShot(player, constantClip(100, 1.0f));
  mixer.playOneShot(player, constantClip(100, 1.0f));
  // The other player's level of 0.125 marks its sound in the sums below, so a stop that reached
  // too far would show.
  mixer.playOneShot(other, constantClip(100, 0.125f));
  renderFrames(mixer, 10);

  mixer.stop(player);
  EXPECT_FALSE(mixer.isPlaying(player));
  EXPECT_EQ(mixer.position(player), 0.0);
  EXPECT_EQ(left(renderFrames(mixer, 2)), (std::vector<float>{0.125f, 0.125f}));  // other only
  EXPECT_TRUE(mixer.isPlaying(other));

  mixer.play(player);  // the assigned clip from 0, the one-shots stay gone
  // 1.125 is clip frame 0, with value 1, plus the other player's 0.125; a surviving one-shot would
  // add another 1.
  EXPECT_EQ(renderFrames(mixer, 1)[0], 1.125f);
}

TEST(MixerRamps, SmoothVolumeChangesAndStopsOverTheRampLength) {
  Mixer mixer{MixerSettings{.rampFrames = 4}};
  const PlayerId player = mixer.createPlayer();
  mixer.setClip(player, constantClip(1000, 1.0f));
  mixer.play(player);
  EXPECT_EQ(left(renderFrames(mixer, 2)), (std::vector<float>{1.0f, 1.0f}));  // start: no ramp

  // The drop of 0.5 is spread over 4 frames in steps of 0.125. The first frame after the change
  // already takes one step, and the fourth reaches the target.
  mixer.setVolume(player, 0.5f);
  EXPECT_EQ(left(renderFrames(mixer, 6)),
            (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.5f, 0.5f}));

  // A step that binary floats cannot hold still lands exactly on the new volume.
  mixer.setVolume(player, 0.3f);
  EXPECT_EQ(renderFrames(mixer, 6)[2 * 5], 0.3f);
  mixer.setVolume(player, 0.5f);
  // Finishes the ramp back to 0.5, so that the stop below starts from a settled level.
  renderFrames(mixer, 4);

  mixer.stop(player);
  EXPECT_FALSE(mixer.isPlaying(player));
  // Restarting at once: the old sound fades out under the new one.
  mixer.play(player);
  // The new voice starts at its full 0.5 while the stopped one fades through 0.375, 0.25 and 0.125
  // to 0, so the first sum is 0.875. isPlaying() is already false during such a fade.
  EXPECT_EQ(left(renderFrames(mixer, 5)), (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.5f}));

  mixer.stop(player);
  // With no restart the fade is heard alone, and it reaches 0 on the fourth frame.
  EXPECT_EQ(left(renderFrames(mixer, 6)), (std::vector<float>{0.375f, 0.25f, 0.125f, 0, 0, 0}));
}

TEST(MixerPlayers, ReleasedIdsTestDeadEvenAfterTheirSlotIsReused) {
  Mixer mixer{MixerSettings{.playerCapacity = 2, .rampFrames = 0}};
  const PlayerId first = mixer.createPlayer();
  const PlayerId second = mixer.createPlayer();
  EXPECT_TRUE(mixer.createPlayer().isNone());  // capacity reached
  mixer.setClip(first, constantClip(100, 1.0f));
  mixer.setLoop(first, true);
  mixer.play(first);

  mixer.releasePlayer(first);
  EXPECT_FALSE(mixer.isAlive(first));
  EXPECT_FALSE(mixer.isPlaying(first));
  EXPECT_EQ(renderFrames(mixer, 2), std::vector<float>(4, 0.0f));

  const PlayerId reused = mixer.createPlayer();
  // The slot index is the same but the id as a whole differs, which is how an old id can be told
  // from the new player's.
  EXPECT_EQ(reused.index, first.index);
  EXPECT_NE(reused, first);
  EXPECT_FALSE(mixer.isAlive(first));
  // A dead id reaches nothing, not even the player now in its slot.
  mixer.setVolume(first, 0.25f);
  mixer.setClip(first, constantClip(10, 1.0f));
  EXPECT_FALSE(mixer.playOneShot(first, constantClip(10, 1.0f)));
  // The reused slot still has the default volume of 1 and no clip, so the calls made with the dead
  // id changed nothing. Reading through the dead id gives 0.
  EXPECT_EQ(mixer.volume(reused), 1.0f);
  EXPECT_EQ(mixer.clip(reused), nullptr);
  EXPECT_EQ(mixer.volume(first), 0.0f);

  EXPECT_TRUE(mixer.isAlive(second));
  EXPECT_FALSE(mixer.isAlive(PlayerId{}));
  // An id survives the trip through its plain number, and the empty id maps to 0.
  EXPECT_EQ(PlayerId::fromValue(second.value()), second);
  EXPECT_EQ(PlayerId{}.value(), 0u);
}

TEST(MixerPriority, LeastImportantPlayersGoSilentButKeepAdvancing) {
  Mixer mixer{MixerSettings{.maxAudibleVoices = 2, .rampFrames = 0}};
  const auto clip = countingClip(1000);
  // Starts the shared clip at a volume of 1, 10 or 100, so each decimal digit of the sum belongs
  // to one player.
  auto start = [&](int priority, float volume) {
    const PlayerId id = mixer.createPlayer();
    mixer.setClip(id, clip);
    mixer.setPriority(id, priority);
    mixer.setVolume(id, volume);
    mixer.play(id);
    return id;
  };
  start(10, 1.0f);
  const PlayerId unimportant = start(200, 10.0f);
  start(128, 100.0f);

  // A lower number is more important: 10 and 128 sound, 200 does not. Frame 0 gives 1 + 100 = 101,
  // without the 10 of the silenced player, although that one is louder than the first.
  EXPECT_EQ(left(renderFrames(mixer, 3)), (std::vector<float>{101, 202, 303}));
  EXPECT_TRUE(mixer.isPlaying(unimportant));
  mixer.setMaxAudibleVoices(3);
  // All three are at clip frame 3, which holds 4: 4 * (1 + 10 + 100) = 444. A player that had
  // paused would contribute 10 instead of 40.
  EXPECT_EQ(renderFrames(mixer, 1)[0], 444.0f);  // it moved on while silent
}

TEST(MixerPriority, AmongEqualPrioritiesTheNewestSounds) {
  Mixer mixer{MixerSettings{.maxAudibleVoices = 1, .rampFrames = 0}};
  const PlayerId older = mixer.createPlayer();
  const PlayerId newer = mixer.createPlayer();
  mixer.playOneShot(older, constantClip(10, 1.0f));
  mixer.playOneShot(newer, constantClip(10, 0.5f));
  // Only the later one-shot is heard; the earlier one would give 1.0 and both together 1.5.
  EXPECT_EQ(renderFrames(mixer, 1)[0], 0.5f);
}

}  // namespace
}  // namespace engine
