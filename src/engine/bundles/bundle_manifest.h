#pragma once

// The story's "bundles.json": which scenes are not in the story folder but in content
// bundles, and where each variant of each bundle is fetched from. `lorekit bundle` writes
// it; docs/story-format.md describes it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/resources/story_file_limits.h"

namespace engine {

struct BundleVariant {
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
};

struct BundleInfo {
  std::vector<std::string> scenes;
  std::map<std::string, BundleVariant> variants;  // by variant name ("sd", "hd")
};

struct BundleManifest {
  std::map<std::string, BundleInfo> bundles;  // by bundle name

  // The name of the bundle that holds `scene`; null when the scene is in the story folder.
  const std::string* bundleOfScene(std::string_view scene) const;
};

inline constexpr const char* kBundleManifestFile = "bundles.json";
inline constexpr StoryFileLimit kBundleManifestLimit{1 * kMiB, "a bundle manifest"};
// The largest bundle a manifest may name.
inline constexpr std::uint64_t kMaxBundleBytes = 256 * kMiB;  // the HTTP client's body limit

// Bundle and variant names become folder names in the cache: lower-case letters, digits,
// '_', '-' and '.', not starting with '.'.
bool isValidBundleName(std::string_view name);

// Parses the text of a bundle manifest; every problem is reported, one per line, as
// "<fileName>: <JSON pointer>: <message>".
Result<BundleManifest> parseBundleManifest(std::string_view text, std::string_view fileName);
// Reads the story's bundles.json; a story without one has no bundles.
Result<BundleManifest> readBundleManifest(const std::filesystem::path& storyRoot);
// The manifest as JSON text, as `lorekit bundle` writes it.
std::string bundleManifestText(const BundleManifest& manifest);

}  // namespace engine
