/*
 * Hands the clip to the sound manager with a start and end time; volume comes last here, but
 * fourth in the call without times.
 */
#include "audio/actions/play_sound_chunk.h"

#include "audio/lorekit_sound_manager.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::PlaySoundChunk, "Brimwood.Lorekit.PlaySoundChunk")

namespace Brimwood::Lorekit {

void PlaySoundChunk::DoEnable(LorekitSequence&) {
  LorekitSoundManager::of(runtime()).PlaySound(sound.GetData().get(), channel, loop, startTime,
                                               endTime, volume);
}

}  // namespace Brimwood::Lorekit
