/*
 * Notes the channel's current volume, then has a routine on the sequence move it towards
 * finalValue frame by frame; startValue is read before the routine starts because each step
 * interpolates from it.
 */
#include "audio/actions/lerp_sound_volume.h"

#include "audio/actions/fade_fraction.h"
#include "audio/lorekit_sound_manager.h"
#include "lorekit/lorekit_sequence.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LerpSoundVolume, "Brimwood.Lorekit.LerpSoundVolume")

namespace Brimwood::Lorekit {

void LerpSoundVolume::DoEnable(LorekitSequence& aParentSequence) {
  startValue = LorekitSoundManager::of(runtime()).GetChannelVolume(channelName);
  aParentSequence.StartRoutine(LerpVolume());
}

engine::Routine LerpSoundVolume::LerpVolume() {
  float elapsed = 0.0f;
  while (elapsed <= fadeTime) {
    const float fraction = fadeFraction(elapsed, fadeTime);
    LorekitSoundManager::of(runtime()).SetChannelVolume(
        channelName, startValue + (finalValue - startValue) * fraction);
    elapsed += currentFrameSeconds(world());
    co_await engine::NextFrame{};
  }
  // With fadeTime 2 and frames of 0.75 seconds the last fraction is 0.75, so the end value is set
  // here.
  LorekitSoundManager::of(runtime()).SetChannelVolume(channelName, finalValue);
}

}  // namespace Brimwood::Lorekit
