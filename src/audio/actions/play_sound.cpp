/*
 * Hands the clip and its settings to the runtime's sound manager, which is looked up on each run.
 */
#include "audio/actions/play_sound.h"

#include "audio/lorekit_sound_manager.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::PlaySound, "Brimwood.Lorekit.PlaySound")

namespace Brimwood::Lorekit {

void PlaySound::DoEnable(LorekitSequence&) {
  LorekitSoundManager::of(runtime()).PlaySound(sound.GetData().get(), channel, loop, volume);
}

}  // namespace Brimwood::Lorekit
