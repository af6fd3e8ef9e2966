#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vector_math.h"

namespace engine {

// The story folder's "story.json": its title, the scenes in build order (the first one is
// played first), the build settings (publisher host and the like) as strings, and the
// reference resolution the pages are made for.
struct StoryManifest {
  std::string title;
  std::vector<std::string> scenes;
  std::map<std::string, std::string> settings;
  // The story's screen in pixels, width then height: the input positions, the UI's pixels and
  // the camera's view are counted on it, and a window scales it to fit.
  Vector2 resolution{1024, 768};
  // Story-relative path of the TrueType font its UI texts are drawn in; empty: the system's.
  std::string font;
};

// Bounds of each side of "resolution".
inline constexpr int kMinResolution = 16;
inline constexpr int kMaxResolution = 8192;

inline constexpr const char* kManifestFile = "story.json";

// The largest font file a story may name.
inline constexpr std::uintmax_t kMaxFontBytes = 32 * 1024 * 1024;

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
