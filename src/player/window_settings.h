#pragma once

#include "engine/sdl/sdl_platform.h"
#include "engine/story/story_manifest.h"
#include "player/play_options.h"

namespace lorekit_player {

// The window a story plays in: titled with the story's title ("Lorekit" when it has none),
// opened at the story's resolution, which it letterboxes, with the run's frame rate,
// language and the mixer's rate.
engine::SdlPlatformSettings windowSettings(const PlayOptions& options,
                                           const engine::StoryManifest& manifest, int mixerRate);

}  // namespace lorekit_player
