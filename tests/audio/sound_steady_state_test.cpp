/*
 * Plays two channels and a volume fade past their first frames, then counts the allocations of a
 * hundred more frames and expects none.
 */
#include <gtest/gtest.h>

#include "audio/actions/lerp_sound_volume.h"
#include "audio/sound_test_world.h"
#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "lorekit/lorekit_sequence.h"

namespace {

using sound_test::manager;

TEST(SoundSteadyState, PlayingChannelsAndAFadeAllocateNothingPerFrame) {
  sound_test::SoundTestWorld sound;
  manager().PlaySound(sound.constantClip("music", 0.5f, 1.0f), "music", true, 1.0f);
  // The 110 frames of 0.25 s below last 27.5 s, so this 60 s clip cannot run out during the count.
  manager().PlaySound(sound.constantClip("voice", 0.25f, 60.0f), "voice", false, 1.0f);
  Brimwood::Lorekit::LerpSoundVolume fade;
  fade.channelName = "music";
  fade.fadeTime = 100;
  fade.startValue = 1;
  engine::GameObject* host = sound.world.createObject("Fader");
  fade.runner = host->AddComponent<Brimwood::Lorekit::LorekitSequence>();
  fade.runner->StartRoutine(fade.LerpVolume());
  // Room for 2,400,000 output frames, more than the 1,320,000 rendered here, keeps the device's
  // own recording from growing during the count.
  sound.device.reserveFrames(200 * sound_test::kFramesPerStep);
  sound.frames(10);

  std::size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    sound.frames(100);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_LT(manager().GetChannelVolume("music"), 1.0f) << "the fade ran";
  EXPECT_GT(sound.lastFramePeak(), 0.0f);
}

}  // namespace
