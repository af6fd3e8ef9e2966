#pragma once

#include <filesystem>

#include "engine/sdl/sdl_platform.h"
#include "engine/story/story_manifest.h"
#include "player/play_options.h"

namespace lorekit_player {

// The window a story plays in: titled with the story's title ("Lorekit" when it has none),
// opened at the story's resolution, which it letterboxes, its texts in the story's font, with
// the run's frame rate, language and the mixer's rate.
engine::SdlPlatformSettings windowSettings(const PlayOptions& options,
                                           const engine::StoryManifest& manifest, int mixerRate);

// The file of the story's font (checked with story.json); empty when it names none.
std::filesystem::path storyFontFile(const PlayOptions& options,
                                    const engine::StoryManifest& manifest);

}  // namespace lorekit_player
