/*
 * Checks how elapsed time turns into audio frames, and that the pump renders that many from a
 * mixer to a device. FrameAccumulator is tested alone first; the AudioPump test then runs a
 * looping clip into a memory device, whose samples can be read back, and into a null device that
 * counts frames.
 */
#include "engine/audio/audio_pump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/audio/frame_accumulator.h"
#include "engine/audio/memory_audio_device.h"
#include "engine/audio/null_audio_device.h"
#include "test_clips.h"

namespace engine {
namespace {

TEST(FrameAccumulator, SixtyFramesPerSecondGiveEightHundredFramesEach) {
  FrameAccumulator clock(48000);
  // 1.0f / 60.0f is slightly more than a sixtieth, so the product is a little above 800; the
  // excess must not produce an extra frame within 600 steps.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(clock.advance(1.0f / 60.0f), 800u) << i;
  EXPECT_EQ(clock.totalFrames(), 480000u);
}

TEST(FrameAccumulator, IrregularStepsAddUpWithoutDrift) {
  FrameAccumulator clock(44100);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> frameTime(0.001f, 0.05f);
  double seconds = 0.0;
  std::uint64_t frames = 0;
  for (int i = 0; i < 5000; ++i) {
    const float dt = frameTime(random);
    seconds += dt;
    const std::size_t step = clock.advance(dt);
    // A step may be off by one frame because fractions carry over to later steps, but the total
    // below must match exactly.
    EXPECT_LE(std::abs(static_cast<double>(step) - dt * 44100.0), 1.0) << i;
    frames += step;
  }
  EXPECT_EQ(frames, static_cast<std::uint64_t>(std::llround(seconds * 44100)));
}

TEST(FrameAccumulator, NegativeAndNonFiniteStepsCountAsNothing) {
  FrameAccumulator clock(48000);
  EXPECT_EQ(clock.advance(-0.5), 0u);
  EXPECT_EQ(clock.advance(std::numeric_limits<double>::quiet_NaN()), 0u);
  EXPECT_EQ(clock.advance(std::numeric_limits<double>::infinity()), 0u);
  // A NaN or infinity kept in the running time would spoil this step, which must give exactly 0.25
  // * 48000 = 12000.
  EXPECT_EQ(clock.advance(0.25), 12000u);
}

TEST(AudioPump, RendersEachFramesShareInBlocksToTheDevice) {
  // Without a gain ramp every sample can be compared with exactly 0.5, from the first one on.
  Mixer mixer{MixerSettings{.outputRate = 44100, .rampFrames = 0}};
  const PlayerId player = mixer.createPlayer();
  mixer.setClip(player, test::constantClip(1000, 0.5f, 22050));
  mixer.setLoop(player, true);
  mixer.play(player);

  MemoryAudioDevice memory(44100);
  AudioPump pump(mixer, memory, 256);
  std::size_t rendered = 0;
  for (int i = 0; i < 90; ++i) rendered += pump.step(1.0f / 30.0f);
  // Each step is 44100 / 30 = 1470 frames, or five blocks of 256 and one of 190, and 90 steps make
  // 132300.
  EXPECT_EQ(rendered, 132300u);
  ASSERT_EQ(memory.frameCount(), 132300u);
  for (float sample : memory.samples()) ASSERT_EQ(sample, 0.5f);

  NullAudioDevice null;
  AudioPump quiet(mixer, null);
  quiet.step(0.5);
  EXPECT_EQ(null.framesSubmitted(), 22050u);
  EXPECT_EQ(null.name(), "null");
}

}  // namespace
}  // namespace engine
