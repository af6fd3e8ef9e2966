/*
 * Passes the channel name to the sound manager's StopLooping and starts no routine to wait for the
 * loop's end.
 */
#include "audio/actions/stop_looping_sound.h"

#include "audio/lorekit_sound_manager.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::StopLoopingSound, "Brimwood.Lorekit.StopLoopingSound")

namespace Brimwood::Lorekit {

void StopLoopingSound::DoEnable(LorekitSequence&) {
  LorekitSoundManager::of(runtime()).StopLooping(channel);
}

}  // namespace Brimwood::Lorekit
