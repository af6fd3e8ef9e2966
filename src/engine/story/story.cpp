/*
 * Checks a whole story folder before it plays and supplies the settings a world needs to play it.
 * openStory gathers problems from the manifest, the bundle lists, the scene files and the
 * registered validators into one report, stopping early only when there is no usable manifest. The
 * callbacks from storyWorldSettings later load scenes through the same loadSceneFile that the
 * check uses.
 */
#include "engine/story/story.h"

#include <algorithm>

#include "engine/bundles/bundle_manifest.h"
#include "engine/story/scene_file.h"

namespace engine {
namespace {

NameRegistry<StoryValidator>& validators() {
  // Built on the first call, so a check can register during static initialisation whatever order
  // the source files are initialised in.
  static NameRegistry<StoryValidator> all("story check");
  return all;
}

}  // namespace

bool registerStoryValidator(std::string name, StoryValidator validator,
                            const std::source_location& where) {
  return validators().add(std::move(name), std::move(validator),
                          "the check in " + sourcePlace(where));
}

std::vector<std::string> registrationProblems() {
  std::vector<std::string> problems = classRegistry().problems();
  for (const auto* more : {&assetLoaderProblems(), &validators().problems()})
    problems.insert(problems.end(), more->begin(), more->end());
  return problems;
}

Result<StoryManifest> openStory(const std::filesystem::path& storyRoot) {
  // The assets loaded by the check are dropped with this local store; pass a store in to keep them
  // for playing.
  ResourceStore store;
  return openStory(storyRoot, store);
}

Result<StoryManifest> openStory(const std::filesystem::path& storyRoot, ResourceStore& store) {
  std::vector<std::string> errors;
  auto manifest = readStoryManifest(storyRoot, errors);
  if (!manifest) return manifest.error();
  // Has to come before the scene checks, which find their files through the store's root.
  store.setRoot(storyRoot);
  // Scenes in content bundles are checked when their bundle is unpacked, as they load.
  BundleManifest bundles;
  if (auto read = readBundleManifest(storyRoot)) {
    bundles = std::move(read.value());
  } else {
    // bundles stays empty in this case, so each listed scene is then checked as a file of its own.
    errors.push_back(read.error().message);
  }
  const auto& scenes = manifest.value().scenes;
  for (const auto& [name, bundle] : bundles.bundles)
    for (const auto& scene : bundle.scenes)
      if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
        errors.push_back(std::string(kBundleManifestFile) + ": /bundles/" + name +
                         "/scenes: scene \"" + scene + "\" is not in the scene list of " +
                         kManifestFile);
  for (const auto& scene : scenes) {
    if (bundles.bundleOfScene(scene) != nullptr) continue;
    // The trees are thrown away at the end of each round; only the problems and the assets left in
    // the store matter here.
    auto loaded = loadSceneFile(sceneFilePath(scene), store);
    if (!loaded) errors.push_back(loaded.error().message);
  }
  for (const auto& validator : validators().entries()) validator.value(storyRoot, errors);
  store.keepUntilFirstUse();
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
  settings.settings = manifest.settings;
  settings.sceneFile = [](const std::string& sceneName) { return sceneFilePath(sceneName); };
  settings.sceneBuilder = [](World& world, const std::string& sceneName) -> Status {
    auto loaded = loadSceneFile(sceneFilePath(sceneName), world.resources());
    if (!loaded) return loaded.error();
    // Reached only when the whole file has loaded, so a broken scene adds nothing to the world.
    for (auto& root : loaded.value()) world.adopt(std::move(root));
    return {};
  };
  settings.sceneReader = [](World& world, const std::string& sceneName) {
    return loadSceneFile(sceneFilePath(sceneName), world.resources());
  };
  return settings;
}

}  // namespace engine
