/*
 * Reads a run's inputs in order: the story, then the start scene looked up in the manifest just
 * read, then the input timeline. The first failure prints its reason and returns an exit code
 * instead of the files: kExitStoryError for the story, kExitUsage for a bad start scene or
 * timeline.
 */
#include "player/story_files.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/headless/input_timeline.h"
#include "engine/log/printable_text.h"
#include "engine/story/story.h"
#include "player/check_names.h"

namespace lorekit_player {

std::variant<StoryFiles, int> openStoryFiles(const PlayOptions& options) {
  StoryFiles files;
  // The sounds the check finds are decoded later, when first played, at the mixer's rate.
  files.checkedAssets.setSoundRate(engine::MixerSettings{}.outputRate);
  auto manifest = engine::openStory(options.story, files.checkedAssets);
  if (!manifest) {
    std::cerr << "lorekit: the story in " << options.story.string() << " cannot be played:\n"
              << engine::printableLines(manifest.error().message) << "\n";
    return kExitStoryError;
  }
  files.manifest = std::move(manifest.value());
  if (options.startScene) {
    const auto& scenes = files.manifest.scenes;
    if (std::find(scenes.begin(), scenes.end(), *options.startScene) == scenes.end()) {
      std::string known;
      // Joins the names for the message: scenes A and B give "A, B", with no comma before the
      // first.
      for (const auto& scene : scenes) known += (known.empty() ? "" : ", ") + scene;
      std::cerr << "lorekit: --start-scene: the story has no scene \"" << *options.startScene
                << "\" (its scenes: " << known << ")" << didYouMean(*options.startScene, scenes)
                << "\n";
      return kExitUsage;
    }
  }
  if (options.inputFile) {
    auto steps = engine::loadInputTimeline(*options.inputFile);
    if (!steps) {
      std::cerr << "lorekit: " << steps.error().message << "\n";
      return kExitUsage;
    }
    files.timeline = std::move(steps.value());
  }
  // Without an input file the timeline stays empty, and StoryPlayback then sets up no scripted
  // input.
  return files;
}

}  // namespace lorekit_player
