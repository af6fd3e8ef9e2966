#pragma once

#include "engine/audio/audio_clip.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// A script event's reference to an audio clip of the story.
struct LorekitAudioClip : LorekitEvent::LorekitObject<engine::AudioClip> {};

}  // namespace Brimwood::Lorekit
