#pragma once

#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/scene/world.h"
#include "engine/story/story_manifest.h"

namespace engine {

// A check of one kind of story content (script assets, caption text, translations), run
// when a story is opened so that a broken story is reported before it plays. Appends one
// message per problem, each naming the file and the place. Each kind registers under a name
// of its own; a second check under a taken name is refused (see registrationProblems).
using StoryValidator =
    std::function<void(const std::filesystem::path& storyRoot, std::vector<std::string>& errors)>;
bool registerStoryValidator(std::string name, StoryValidator validator,
                            const std::source_location& where = std::source_location::current());

// Every clash found while classes, asset loaders and story checks registered themselves at
// start-up, one message each naming both parties. The program must not run a story unless
// this is empty: what a name means would depend on the order of static initialisation.
std::vector<std::string> registrationProblems();

// Reads the manifest and checks every scene file and every registered kind of content.
// The error lists every problem found, one per line. The assets the check loads stay in
// `store` (its root set to the story), so a run that plays with that store reads each file
// once. Pictures and sounds are checked by their headers and decoded when first used, unless
// the store decodes on loading (then a damaged body is one of the problems).
Result<StoryManifest> openStory(const std::filesystem::path& storyRoot, ResourceStore& store);
Result<StoryManifest> openStory(const std::filesystem::path& storyRoot);

// World settings that play the story: its scene list, and a builder that reads
// "scenes/<name>.json" from the world's resource store.
WorldSettings storyWorldSettings(const StoryManifest& manifest);

}  // namespace engine
