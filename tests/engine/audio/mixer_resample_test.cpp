/*
 * Checks how clips whose rate differs from the 48 kHz output are interpolated, how long they last
 * and how loops join. Ramps are off, so the samples show the interpolation alone. Each test starts
 * its clip through the fixture's play(), whose setClip() call also resets the shared player
 * between clips.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "test_clips.h"

namespace engine {
namespace {

using test::countingClip;
using test::makeClip;
using test::renderFrames;

class MixerResampling : public ::testing::Test {
 protected:
  Mixer mixer{MixerSettings{.rampFrames = 0}};
  PlayerId player = mixer.createPlayer();

  void play(std::shared_ptr<const AudioClipData> clip, bool loop = false) {
    mixer.setClip(player, std::move(clip));
    mixer.setLoop(player, loop);
    mixer.play(player);
  }
};

TEST_F(MixerResampling, HalfRateClipInterpolatesAndKeepsItsDuration) {
  play(countingClip(100, 24000));
  const std::vector<float> out = renderFrames(mixer, 199);
  for (int j = 0; j < 199; ++j) {
    // Each clip frame covers two output frames: even j gives a clip value, odd j the midpoint to
    // the next one. Integer division comes first, so j = 3 gives 1 + 1.5 = 2.5.
    const float expected = j % 2 == 0 ? j / 2 + 1.0f : (j - 1) / 2 + 1.5f;
    EXPECT_FLOAT_EQ(out[2 * j], expected) << j;
    EXPECT_FLOAT_EQ(out[2 * j + 1], expected) << j;
  }
  EXPECT_TRUE(mixer.isPlaying(player));
  // The last half frame fades towards silence, and then the clip is over.
  EXPECT_FLOAT_EQ(renderFrames(mixer, 1)[0], 50.0f);
  EXPECT_FALSE(mixer.isPlaying(player));
}

TEST_F(MixerResampling, StereoClipsInterpolateEachChannel) {
  play(makeClip(24000, 2, {1.0f, -1.0f, 3.0f, -3.0f}));
  EXPECT_EQ(renderFrames(mixer, 5),
            (std::vector<float>{1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f, 1.5f, -1.5f, 0.0f, 0.0f}));
}

TEST_F(MixerResampling, OneSecondClipAtAnyRateLastsExactlyOneSecond) {
  for (int rate : {8000, 22050, 44100, 48000, 96000, 192000}) {
    SCOPED_TRACE(rate);
    play(makeClip(rate, 1, std::vector<float>(static_cast<std::size_t>(rate), 0.5f)));
    // Stopping one frame short of a second catches a clip that ends early, and the single extra
    // frame catches one that ends late.
    renderFrames(mixer, 47999);
    EXPECT_TRUE(mixer.isPlaying(player));
    renderFrames(mixer, 1);
    EXPECT_FALSE(mixer.isPlaying(player));
  }
}

TEST_F(MixerResampling, LoopWrapInterpolatesTowardsTheFirstFrame) {
  play(makeClip(24000, 1, {1.0f, 2.0f, 3.0f}), true);
  const std::vector<float> out = renderFrames(mixer, 8);
  // The sixth value lies halfway between the last frame, 3, and the first, 1, hence 2. Fading to
  // silence there would give 1.5.
  const std::vector<float> expected = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 2.0f, 1.0f, 1.5f};
  for (int j = 0; j < 8; ++j) EXPECT_FLOAT_EQ(out[2 * j], expected[j]) << j;
}

TEST_F(MixerResampling, LongLoopsDoNotDrift) {
  // 441 frames at 44.1 kHz is exactly 10 ms: after 10 s the loop is back at its start.
  play(makeClip(44100, 1, std::vector<float>(441, 0.5f)), true);
  // 600 * 800 = 480000 output frames make exactly 1000 passes of 480, and 800 is no multiple of
  // 480, so blocks also end in mid-loop.
  for (int block = 0; block < 600; ++block) renderFrames(mixer, 800);
  EXPECT_EQ(mixer.position(player), 0.0);
  renderFrames(mixer, 240);  // 5 ms more
  EXPECT_DOUBLE_EQ(mixer.position(player), 0.005);
}

}  // namespace
}  // namespace engine
