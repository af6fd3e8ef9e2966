#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/result.h"

namespace engine {

// The story folder's "story.json": its title, the scenes in build order (the first one is
// played first) and the build settings (publisher host and the like) as strings.
struct StoryManifest {
  std::string title;
  std::vector<std::string> scenes;
  std::map<std::string, std::string> settings;
};

inline constexpr const char* kManifestFile = "story.json";

// Reads story.json and appends each of its problems to `problems`. Fails only when there is
// nothing to go on: the file cannot be read or parsed, or it has no usable scene list. A
// scene name that is refused is left out of the list.
Result<StoryManifest> readStoryManifest(const std::filesystem::path& storyRoot,
                                        std::vector<std::string>& problems);
// The manifest only when it has no problem at all.
Result<StoryManifest> loadStoryManifest(const std::filesystem::path& storyRoot);

// Story-relative path of a scene's file: "scenes/<name>.json".
std::string sceneFilePath(const std::string& sceneName);

}  // namespace engine
