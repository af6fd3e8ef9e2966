/*
 * Forwards the channel name and priority as stored to the runtime's sound manager, with no routine
 * and no state kept.
 */
#include "audio/actions/set_audio_channel_priority.h"

#include "audio/lorekit_sound_manager.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::SetAudioChannelPriority,
                    "Brimwood.Lorekit.SetAudioChannelPriority")

namespace Brimwood::Lorekit {

void SetAudioChannelPriority::DoEnable(LorekitSequence&) {
  LorekitSoundManager::of(runtime()).SetChannelPriority(channel, priority);
}

}  // namespace Brimwood::Lorekit
