/*
 * Checks the mixer's basic playback by rendering short blocks and comparing exact sample values.
 * The fixture owns one mixer and one player, and most tests load a clip whose frame i holds i + 1,
 * so a rendered value tells which clip frame was read. Each render moves the playback position on,
 * so the expected values depend on all the renders before them in the same test. Ends, loops,
 * seeks, volumes and clip changes are each checked through samples, isPlaying() and position().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/mixer.h"
#include "test_clips.h"

namespace engine {
namespace {

using test::countingClip;
using test::makeClip;
using test::renderFrames;

// No ramps: every value in these tests is exact from the first frame.
class MixerPlayback : public ::testing::Test {
 protected:
  Mixer mixer{MixerSettings{.rampFrames = 0}};
  PlayerId player = mixer.createPlayer();

  void playCounting(std::size_t frames, bool loop = false) {
    mixer.setClip(player, countingClip(frames));
    mixer.setLoop(player, loop);
    mixer.play(player);
  }
};

// Output frame 0 is 0.5 * 0.5 + 0.5 * 2 = 1.25 on the left and -0.25 + 1 = 0.75 on the right. The
// mono clip ends after two frames, so frame 2 holds the stereo clip alone, and frame 3 is silent.
// Sums beyond 1.0 are not clipped.
TEST_F(MixerPlayback, KnownClipsAtKnownVolumesMixToKnownSamples) {
  mixer.setClip(player, makeClip(48000, 2, {0.5f, -0.5f, 0.25f, -0.25f, 1.0f, -1.0f}));
  mixer.setVolume(player, 0.5f);
  mixer.play(player);
  const PlayerId mono = mixer.createPlayer();
  mixer.setClip(mono, makeClip(48000, 1, {0.5f, -1.0f}));
  mixer.setVolume(mono, 2.0f);
  mixer.play(mono);

  // Stereo keeps its channels apart; mono sounds on both; players add up.
  EXPECT_EQ(renderFrames(mixer, 4),
            (std::vector<float>{1.25f, 0.75f, -1.875f, -2.125f, 0.5f, -0.5f, 0.0f, 0.0f}));
}

TEST_F(MixerPlayback, NonLoopingClipStopsByItselfAfterItsLastFrame) {
  playCounting(10);
  std::vector<float> out = renderFrames(mixer, 4);
  EXPECT_EQ(out[6], 4.0f);
  EXPECT_TRUE(mixer.isPlaying(player));
  EXPECT_DOUBLE_EQ(mixer.position(player), 4.0 / 48000);

  // Four of the ten frames are already played, so this block holds values 5 to 10 and then
  // silence. Ending also rewinds the position to 0.
  out = renderFrames(mixer, 16);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[2 * i], 5.0f + i) << i;
  for (int i = 6; i < 16; ++i) EXPECT_EQ(out[2 * i], 0.0f) << i;
  EXPECT_FALSE(mixer.isPlaying(player));
  EXPECT_EQ(mixer.position(player), 0.0);

  // Playing an ended clip starts it over.
  mixer.play(player);
  EXPECT_EQ(renderFrames(mixer, 2), (std::vector<float>{1, 1, 2, 2}));
}

// The end must be noticed in the render that plays the last frame, not in the next one.
TEST_F(MixerPlayback, ClipEndingExactlyAtABlockEndIsNoLongerPlaying) {
  playCounting(8);
  renderFrames(mixer, 8);
  EXPECT_FALSE(mixer.isPlaying(player));
}

TEST_F(MixerPlayback, LoopingClipWrapsSampleAccuratelyAcrossBlocks) {
  playCounting(10, true);
  // Blocks of 7 and 18 frames put both wraps, at output frames 10 and 20, inside the second block,
  // while the first stops in mid-loop.
  std::vector<float> out = renderFrames(mixer, 7);
  const std::vector<float> more = renderFrames(mixer, 18);
  out.insert(out.end(), more.begin(), more.end());
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(out[2 * i], static_cast<float>(i % 10 + 1)) << i;
    EXPECT_EQ(out[2 * i + 1], static_cast<float>(i % 10 + 1)) << i;
  }
  EXPECT_TRUE(mixer.isPlaying(player));
}

TEST_F(MixerPlayback, SeekMakesTheNextFrameComeFromTheRoundedClipFrame) {
  struct Case {
    double seconds;
    float firstValue;  // clip frame + 1
  };
  // At 48000 Hz, 1001.4 frames rounds down to clip frame 1001, which holds 1002, and 1001.6 rounds
  // up to frame 1002, which holds 1003. A negative or NaN time goes to frame 0.
  const std::vector<Case> cases = {
      {0.5, 24001.0f},
      {1001.4 / 48000, 1002.0f},
      {1001.6 / 48000, 1003.0f},
      {-3.0, 1.0f},
      {std::numeric_limits<double>::quiet_NaN(), 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    playCounting(48000);
    mixer.setPosition(player, c.seconds);
    // The position must already report the rounded frame before anything is rendered.
    EXPECT_EQ(mixer.position(player), (c.firstValue - 1.0f) / 48000.0);
    const std::vector<float> out = renderFrames(mixer, 2);
    EXPECT_EQ(out[0], c.firstValue);
    EXPECT_EQ(out[2], c.firstValue + 1.0f);
  }

  // While playing, and before play() (which then starts from there, not from 0).
  playCounting(48000);
  renderFrames(mixer, 100);
  // 0.25 s is clip frame 12000, which holds 12001, so the 100 frames rendered before leave no
  // trace.
  mixer.setPosition(player, 0.25);
  EXPECT_EQ(renderFrames(mixer, 1)[0], 12001.0f);
  mixer.play(player);  // already playing: carries on
  EXPECT_EQ(renderFrames(mixer, 1)[0], 12002.0f);
  mixer.stop(player);
  mixer.setPosition(player, 0.125);
  mixer.play(player);
  EXPECT_EQ(renderFrames(mixer, 1)[0], 6001.0f);
}

TEST_F(MixerPlayback, SeekToOrPastTheEndEndsOrWraps) {
  playCounting(10);
  // 60 s lies far beyond ten frames: a clip that does not loop gives silence and is over after the
  // next render.
  mixer.setPosition(player, 60.0);
  EXPECT_EQ(renderFrames(mixer, 3), std::vector<float>(6, 0.0f));
  EXPECT_FALSE(mixer.isPlaying(player));

  playCounting(10, true);
  // Frame 10 is one past the last frame of a ten-frame loop, so it wraps to frame 0.
  mixer.setPosition(player, 10.0 / 48000);
  EXPECT_EQ(renderFrames(mixer, 2), (std::vector<float>{1, 1, 2, 2}));
}

TEST_F(MixerPlayback, SilentVolumesRenderSilenceWhileTheClipAdvances) {
  playCounting(100);
  for (float volume : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
    mixer.setVolume(player, volume);
    EXPECT_EQ(renderFrames(mixer, 5), std::vector<float>(10, 0.0f)) << volume;
    EXPECT_TRUE(mixer.isPlaying(player));
  }
  mixer.setVolume(player, -0.5f);
  EXPECT_EQ(mixer.volume(player), -0.5f);  // kept as given, only render treats it as 0
  mixer.setVolume(player, 1.0f);
  // Three silent blocks of 5 frames moved the clip on by 15, so the next frame is number 15, which
  // holds 16.
  EXPECT_EQ(renderFrames(mixer, 1)[0], 16.0f);
}

TEST_F(MixerPlayback, AssigningAClipStopsAndRewinds) {
  playCounting(100);
  renderFrames(mixer, 10);
  mixer.setClip(player, countingClip(50));
  EXPECT_FALSE(mixer.isPlaying(player));
  EXPECT_EQ(mixer.position(player), 0.0);
  // One frame is rendered before play() to show that the new clip stays silent until it is
  // started.
  EXPECT_EQ(renderFrames(mixer, 1)[0], 0.0f);
  mixer.play(player);
  EXPECT_EQ(renderFrames(mixer, 1)[0], 1.0f);
}

TEST_F(MixerPlayback, PlayWithoutAPlayableClipDoesNothing) {
  mixer.play(player);
  EXPECT_FALSE(mixer.isPlaying(player));
  // The three clips fail for different reasons: no frames, a sample rate of 0, and three channels.
  // Both play() and playOneShot() must refuse each of them.
  const std::vector<std::shared_ptr<const AudioClipData>> unplayable = {
      makeClip(48000, 1, {}), makeClip(0, 1, {0.5f}), makeClip(48000, 3, {0.5f, 0.5f, 0.5f})};
  for (const auto& clip : unplayable) {
    mixer.setClip(player, clip);
    mixer.play(player);
    EXPECT_FALSE(mixer.isPlaying(player));
    EXPECT_FALSE(mixer.playOneShot(player, clip));
    EXPECT_EQ(mixer.position(player), 0.0);
  }
}

}  // namespace
}  // namespace engine
