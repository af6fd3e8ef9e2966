/*
 * Gives the sound manager's StopSoundEffect the channel name and starts no fade of its own.
 */
#include "audio/actions/stop_sound.h"

#include "audio/lorekit_sound_manager.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::StopSound, "Brimwood.Lorekit.StopSound")

namespace Brimwood::Lorekit {

void StopSound::DoEnable(LorekitSequence&) {
  LorekitSoundManager::of(runtime()).StopSoundEffect(channel);
}

}  // namespace Brimwood::Lorekit
