#include "engine/audio/mix_kernels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_clips.h"

namespace engine {
namespace {

struct KernelRun {
  std::vector<float> out;
  std::vector<std::size_t> mixed;
  SourceCursor cursor;
  float gain = 0.0f;
};

// Mixes the clip in uneven blocks, over output that already holds sound, so every path goes
// through clip ends, loop wraps, partial vectors and the accumulation into `out`.
KernelRun run(MixPath path, const AudioClipData& clip, bool loop, bool ramp) {
  KernelRun result;
  const std::size_t total = 3001;
  result.out.resize(2 * total);
  for (std::size_t i = 0; i < result.out.size(); ++i) result.out[i] = 0.001f * (i % 97);
  const SourceStep step = SourceStep::between(clip.sampleRate, 48000);
  result.gain = 0.3f;
  for (std::size_t done = 0, block = 1; done < total; done += block, block = block * 3 % 509) {
    block = std::min(block, total - done);
    float* out = result.out.data() + 2 * done;
    result.mixed.push_back(
        ramp ? mixRamped(path, clip, result.cursor, step, loop, out, block, result.gain, 1e-4f)
             : mixSteady(path, clip, result.cursor, step, loop, out, block, result.gain));
  }
  return result;
}

// The path the mixer takes on this machine (AVX2 where the processor has it) must give what
// the scalar path gives.
TEST(MixKernels, ThePathInUseGivesTheSameSamplesAsTheScalarOne) {
  const MixPath inUse = bestMixPath();
  ASSERT_TRUE(mixPathAvailable(inUse));
  ASSERT_EQ(inUse == MixPath::Avx2, mixPathAvailable(MixPath::Avx2))
      << "the mixer takes the AVX2 path exactly when the processor has it";
  for (const int channels : {1, 2}) {
    for (const int rate : {48000, 44100, 22050, 96000}) {
      const auto clip = test::sineClip(1237, rate, channels, 330.0);
      for (const bool loop : {false, true}) {
        for (const bool ramp : {false, true}) {
          SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate) +
                       (loop ? ", looping" : "") + (ramp ? ", ramped" : ""));
          const KernelRun scalar = run(MixPath::Scalar, *clip, loop, ramp);
          const KernelRun used = run(inUse, *clip, loop, ramp);
          EXPECT_EQ(used.out, scalar.out);
          EXPECT_EQ(used.mixed, scalar.mixed);
          EXPECT_EQ(used.cursor.frame, scalar.cursor.frame);
          EXPECT_EQ(used.cursor.frac, scalar.cursor.frac);
          EXPECT_EQ(used.gain, scalar.gain);
        }
      }
    }
  }
}

// The comparison above only means something if the paths really mix: the clip's samples
// land in the output, scaled by the gain.
TEST(MixKernels, TheScalarPathAddsTheClipScaledByTheGain) {
  const auto clip = test::makeClip(48000, 2, {1.0f, -2.0f, 3.0f, -4.0f});
  std::vector<float> out{10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f};
  SourceCursor cursor;
  const std::size_t mixed =
      mixSteady(MixPath::Scalar, *clip, cursor, SourceStep::between(48000, 48000), false,
                out.data(), 3, 0.5f);
  EXPECT_EQ(mixed, 2u);
  EXPECT_EQ(out, (std::vector<float>{10.5f, 9.0f, 11.5f, 8.0f, 10.0f, 10.0f}));
}

}  // namespace
}  // namespace engine
