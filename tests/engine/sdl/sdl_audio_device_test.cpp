/*
 * Checks how the SDL audio device accounts for submitted sound: frames are either queued or
 * dropped, and the queue stays within a latency limit. Without a usable device it discards
 * everything and warns once.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/sdl/sdl_test_support.h"

namespace {

class SdlAudio : public ::testing::Test {
 protected:
  // The sdl member is built with the fixture, so it is in place before the audio subsystem starts.
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError(); }

  sdl_test::DummySdl sdl;
  // 1024 frames of two samples each; submit counts frames, not floats.
  std::vector<float> block = std::vector<float>(2 * 1024, 0.25f);
};

TEST_F(SdlAudio, DummyDeviceTakesTheMix) {
  engine::SdlAudioDevice device;
  ASSERT_TRUE(device.isOpen());
  EXPECT_EQ(device.name(), "sdl");
  // 2 ms at 48 kHz: closing the device waits out about three buffers.
  EXPECT_EQ(device.bufferFrames(), 96u);
  device.submit(block.data(), 800);
  device.submit(block.data(), 800);
  // A running total, 800 + 800, unlike queuedFrames, which is the current depth.
  EXPECT_EQ(device.framesQueued(), 1600u);
  EXPECT_EQ(device.framesDropped(), 0u);
}

TEST_F(SdlAudio, QueueNeverHoldsMoreThanTheLatencyBound) {
  engine::SdlAudioSettings settings;
  settings.maxLatencySeconds = 0.1;
  engine::SdlAudioDevice device(settings);
  ASSERT_TRUE(device.isOpen());
  // 0.1 s at 48 kHz is 4800 frames.
  ASSERT_EQ(device.maxQueuedFrames(), 4800u);
  // A whole second at once, far faster than any device plays it.
  for (int i = 0; i < 47; ++i) {
    device.submit(block.data(), 1024);
    EXPECT_LE(device.queuedFrames(), device.maxQueuedFrames());
  }
  EXPECT_EQ(device.framesQueued() + device.framesDropped(), 47u * 1024);
  // 48128 frames are offered and about 4800 fit at once, so well over half must be dropped even if
  // some play meanwhile.
  EXPECT_GT(device.framesDropped(), 47u * 1024 / 2);
}

TEST(SdlAudioWithoutDevice, WarnsOnceAndDiscardsTheSound) {
  sdl_test::DummySdl sdl;  // audio subsystem not started: no device can open
  engine::Runtime runtime;
  // Attached before the device is built, so a warning from its constructor is caught too.
  engine::LogCapture capture(runtime.log());
  engine::SdlAudioDevice device(engine::SdlAudioSettings{.log = &runtime.log()});
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(device.name(), "null");
  std::vector<float> block(2 * 512, 0.5f);
  device.submit(block.data(), 512);
  device.submit(block.data(), 512);
  EXPECT_EQ(device.framesDropped(), 1024u);
  EXPECT_EQ(device.queuedFrames(), 0u);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(capture.lines()[0].message.rfind("No sound device could be opened (", 0), 0u)
      << capture.lines()[0].message;
}

}  // namespace
