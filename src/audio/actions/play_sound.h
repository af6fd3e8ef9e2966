#pragma once

#include "audio/lorekit_audio_clip.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Plays `sound` on `channel` through the sound manager: looped, or once as a one-shot.
class PlaySound : public LorekitAction {
  ENGINE_CLASS(PlaySound, LorekitAction)
 public:
  std::string channel;
  LorekitAudioClip sound;
  bool loop = false;
  float volume = 1.0f;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<PlaySound>& fields) {
    fields.stored<&PlaySound::channel>("channel")
        .stored<&PlaySound::sound>("sound")
        .stored<&PlaySound::loop>("loop")
        .stored<&PlaySound::volume>("volume");
  }
};

}  // namespace Brimwood::Lorekit
