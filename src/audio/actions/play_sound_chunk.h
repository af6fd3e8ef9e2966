#pragma once

#include "audio/lorekit_audio_clip.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Plays the stretch of `sound` from `startTime` to `endTime` on `channel`, once or, with
// `loop`, over and over until a StopLoopingSound for the channel.
class PlaySoundChunk : public LorekitAction {
  ENGINE_CLASS(PlaySoundChunk, LorekitAction)
 public:
  std::string channel;
  LorekitAudioClip sound;
  bool loop = false;
  float volume = 1.0f;
  float startTime = 0.0f;
  float endTime = 0.0f;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<PlaySoundChunk>& fields) {
    fields.stored<&PlaySoundChunk::channel>("channel")
        .stored<&PlaySoundChunk::sound>("sound")
        .stored<&PlaySoundChunk::loop>("loop")
        .stored<&PlaySoundChunk::volume>("volume")
        .stored<&PlaySoundChunk::startTime>("startTime")
        .stored<&PlaySoundChunk::endTime>("endTime");
  }
};

}  // namespace Brimwood::Lorekit
