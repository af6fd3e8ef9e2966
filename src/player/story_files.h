#pragma once

// What a run reads before it starts: the story, checked in full, its start scene checked
// against the story's scenes, and the input timeline.

#include <variant>
#include <vector>

#include "engine/headless/scripted_input.h"
#include "engine/resources/resource_store.h"
#include "engine/story/story_manifest.h"
#include "player/play_options.h"

namespace lorekit_player {

struct StoryFiles {
  engine::StoryManifest manifest;
  engine::ResourceStore checkedAssets;  // what the check loaded; the run goes on with it
  std::vector<engine::InputStep> timeline;
};

// Checks the options' story and start scene and reads their input timeline. When either fails, the
// reason is on standard error and the result is the player's exit code.
std::variant<StoryFiles, int> openStoryFiles(const PlayOptions& options);

}  // namespace lorekit_player
