/*
 * Starts the new clip, then hands the sequence two LerpVolume routines that share completedFades;
 * the one that raises it to 2 settles both volumes and swaps the channels.
 */
#include "audio/actions/crossfade_audio.h"

#include "audio/actions/fade_fraction.h"
#include "audio/lorekit_sound_manager.h"
#include "lorekit/lorekit_sequence.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::CrossfadeAudio, "Brimwood.Lorekit.CrossfadeAudio")

namespace Brimwood::Lorekit {

void CrossfadeAudio::DoEnable(LorekitSequence& aParentSequence) {
  // A jump back that runs this clone again starts a new crossfade, not the end of the last.
  completedFades = 0;
  LorekitSoundManager& manager = LorekitSoundManager::of(runtime());
  manager.PlaySound(newSound.GetData().get(), kCrossfadeChannel, newSoundLoop, newSoundStartVolume);
  startFadeDownValue = manager.GetChannelVolume(channel);
  // Read after PlaySound, so the upward fade begins from the volume the channel has once the new
  // clip is started.
  startFadeUpValue = manager.GetChannelVolume(kCrossfadeChannel);
  aParentSequence.StartRoutine(LerpVolume(channel, startFadeDownValue, 0.0f));
  aParentSequence.StartRoutine(
      LerpVolume(kCrossfadeChannel, startFadeUpValue, newSoundFinalVolume));
}

engine::Routine CrossfadeAudio::LerpVolume(std::string aChannelName, float aStartValue,
                                           float aEndValue) {
  float elapsed = 0.0f;
  while (elapsed <= fadeTime) {
    const float fraction = fadeFraction(elapsed, fadeTime);
    LorekitSoundManager::of(runtime()).SetChannelVolume(
        aChannelName, aStartValue + (aEndValue - aStartValue) * fraction);
    elapsed += currentFrameSeconds(world());
    co_await engine::NextFrame{};
  }
  // With fadeTime 1 and frames of 0.4 seconds the steps reach 0, 0.4 and 0.8; the first fade to
  // finish leaves its channel there until the second sets both.
  if (++completedFades < 2) co_return;
  LorekitSoundManager& manager = LorekitSoundManager::of(runtime());
  // Both volumes are set before the swap, while each name still reaches its own sound.
  manager.SetChannelVolume(kCrossfadeChannel, newSoundFinalVolume);
  manager.SetChannelVolume(channel, 0.0f);
  manager.SwapAudioChannels(kCrossfadeChannel, channel);
}

}  // namespace Brimwood::Lorekit
