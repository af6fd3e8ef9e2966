/*
 * Checks resampleClip() in two ways: converted tones are compared with the sine computed directly
 * at the new rate, and clips that need no conversion or cannot have one must come back as the same
 * object.
 */
#include "engine/audio/clip_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "test_clips.h"

namespace engine {
namespace {

using test::sineClip;

// Band-limited conversion keeps a tone well inside the band: each channel, away from the
// clip's edges, matches the same sine sampled at the new rate.
TEST(ClipResampler, ConvertsEachChannelOfAToneToTheNewRate) {
  struct Case {
    int from;
    int to;
    int channels;
  };
  // Covers raising and lowering the rate. Each source lasts half a second, so from / 2 frames must
  // become to / 2.
  for (const Case c : {Case{44100, 48000, 1}, Case{22050, 48000, 2}, Case{96000, 48000, 2}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    const auto source = sineClip(static_cast<std::size_t>(c.from / 2), c.from, c.channels, 440.0);
    const ResampledClip held = resampleClip(source, c.to);
    ASSERT_TRUE(held.error.empty()) << held.error;
    const AudioClipData& clip = *held.clip;
    EXPECT_EQ(clip.name, source->name);
    EXPECT_EQ(clip.channels, c.channels);
    EXPECT_EQ(clip.sampleRate, c.to);
    EXPECT_EQ(clip.frameCount(), static_cast<std::size_t>(c.to / 2));
    EXPECT_DOUBLE_EQ(clip.lengthSeconds(), source->lengthSeconds());
    double worst = 0.0;
    // Skips 1000 frames at each end, where the filter reaches past the clip. Adding to i avoids
    // the unsigned wrap that subtracting from a short clip's count would cause.
    for (std::size_t i = 1000; i + 1000 < clip.frameCount(); ++i) {
      for (int ch = 0; ch < c.channels; ++ch) {
        // Each channel has its own frequency, 440 Hz and then 880 Hz, so mixed-up channels would
        // fail.
        const double expected =
            0.25 * std::sin(2.0 * std::numbers::pi * 440.0 * (ch + 1) * i / c.to);
        worst = std::max(worst, std::abs(clip.samples[i * c.channels + ch] - expected));
      }
    }
    EXPECT_LT(worst, 1e-3);
  }
}

TEST(ClipResampler, LeavesClipsItNeedNotOrCannotConvertAsTheyAre) {
  const auto atRate = sineClip(100, 48000, 1, 440.0);
  const auto empty = test::makeClip(22050, 2, {});
  const auto noRate = test::makeClip(0, 1, {0.5f});
  // These compare pointers, so an equal copy would not pass.
  EXPECT_EQ(resampleClip(atRate, 48000).clip, atRate);
  EXPECT_EQ(resampleClip(empty, 48000).clip, empty);
  EXPECT_EQ(resampleClip(noRate, 48000).clip, noRate);
  EXPECT_EQ(resampleClip(atRate, 0).clip, atRate);
  EXPECT_EQ(resampleClip(nullptr, 48000).clip, nullptr);
}

}  // namespace
}  // namespace engine
