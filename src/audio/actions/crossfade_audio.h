#pragma once

#include "audio/lorekit_audio_clip.h"
#include "engine/routine/routine.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Replaces the sound on `channel` by `newSound`: the new clip starts on the channel
// "crossfadeaudio" at `newSoundStartVolume`, then two fades of `fadeTime` seconds, started in
// the same frame on the sequence that runs the action, take `channel` down to 0 and
// "crossfadeaudio" up to `newSoundFinalVolume`. The fade that finishes second sets both final
// volumes and swaps the two channel names, so `channel` names the new sound and
// "crossfadeaudio" the old one, silent. Each run counts its two fades from 0 again.
class CrossfadeAudio : public LorekitAction {
  ENGINE_CLASS(CrossfadeAudio, LorekitAction)
 public:
  static constexpr const char* kCrossfadeChannel = "crossfadeaudio";

  std::string channel;
  LorekitAudioClip newSound;
  bool newSoundLoop = false;
  float newSoundStartVolume = 0.0f;
  float newSoundFinalVolume = 1.0f;
  float fadeTime = 0.0f;
  // The two channels' volumes when the action ran.
  float startFadeDownValue = 0.0f;
  float startFadeUpValue = 0.0f;
  // How many of this run's two fades have finished.
  int32_t completedFades = 0;

  void DoEnable(LorekitSequence& aParentSequence) override;
  // One of the two fades: aChannelName from aStartValue to aEndValue over fadeTime.
  engine::Routine LerpVolume(std::string aChannelName, float aStartValue, float aEndValue);

  static void DeclareFields(engine::FieldList<CrossfadeAudio>& fields) {
    fields.stored<&CrossfadeAudio::channel>("channel")
        .stored<&CrossfadeAudio::newSound>("newSound")
        .stored<&CrossfadeAudio::newSoundLoop>("newSoundLoop")
        .stored<&CrossfadeAudio::newSoundStartVolume>("newSoundStartVolume")
        .stored<&CrossfadeAudio::newSoundFinalVolume>("newSoundFinalVolume")
        .stored<&CrossfadeAudio::fadeTime>("fadeTime")
        .stored<&CrossfadeAudio::startFadeDownValue>("startFadeDownValue")
        .stored<&CrossfadeAudio::startFadeUpValue>("startFadeUpValue")
        .stored<&CrossfadeAudio::completedFades>("completedFades");
  }
};

}  // namespace Brimwood::Lorekit
