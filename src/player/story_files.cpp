#include "player/story_files.h"

#include <iostream>

#include "engine/headless/input_timeline.h"
#include "engine/story/story.h"

namespace lorekit_player {

std::variant<StoryFiles, int> openStoryFiles(const PlayOptions& options) {
  StoryFiles files;
  auto manifest = engine::openStory(options.story, files.checkedAssets);
  if (!manifest) {
    std::cerr << "lorekit: the story in " << options.story.string() << " cannot be played:\n"
              << manifest.error().message << "\n";
    return kExitStoryError;
  }
  files.manifest = std::move(manifest.value());
  if (options.inputFile) {
    auto steps = engine::loadInputTimeline(*options.inputFile);
    if (!steps) {
      std::cerr << "lorekit: " << steps.error().message << "\n";
      return kExitUsage;
    }
    files.timeline = std::move(steps.value());
  }
  return files;
}

}  // namespace lorekit_player
