#include "engine/story/story.h"

#include "engine/story/scene_file.h"

namespace engine {
namespace {

std::vector<StoryValidator>& validators() {
  static std::vector<StoryValidator> all;
  return all;
}

}  // namespace

bool registerStoryValidator(StoryValidator validator) {
  validators().push_back(std::move(validator));
  return true;
}

Result<StoryManifest> openStory(const std::filesystem::path& storyRoot) {
  std::vector<std::string> errors;
  auto manifest = readStoryManifest(storyRoot, errors);
  if (!manifest) return manifest.error();
  {
    ResourceStore store;
    store.setRoot(storyRoot);
    for (const auto& scene : manifest.value().scenes) {
      auto loaded = loadSceneFile(sceneFilePath(scene), store);
      if (!loaded) errors.push_back(loaded.error().message);
    }
  }
  for (const auto& validate : validators()) validate(storyRoot, errors);
  if (!errors.empty()) {
    std::string report;
    for (const auto& e : errors) report += (report.empty() ? "" : "\n") + e;
    return Error{report};
  }
  return manifest;
}

WorldSettings storyWorldSettings(const StoryManifest& manifest) {
  WorldSettings settings;
  settings.sceneList = manifest.scenes;
  settings.sceneBuilder = [](World& world, const std::string& sceneName) -> Status {
    auto loaded = loadSceneFile(sceneFilePath(sceneName), world.resources());
    if (!loaded) return loaded.error();
    for (auto& root : loaded.value()) world.adopt(std::move(root));
    return {};
  };
  return settings;
}

}  // namespace engine
