#pragma once

#include <filesystem>
#include <string>

namespace lorekit_player {

// `lorekit bundle STORY_DIR`: packs each folder STORY_DIR/bundles/<name>/<variant>/ into
// <out>/<name>-<variant>.tar.gz and writes STORY_DIR/bundles.json with every archive's
// scenes, address (<base-url>/<file>), size and SHA-256.
struct BundleCommand {
  std::filesystem::path story;
  std::string baseUrl;        // empty: the story's "bundleBaseUrl" setting
  std::filesystem::path out;  // empty: STORY_DIR/bundles.out
};

// Returns the exit code: 0 packed, 1 the story or its bundle folders are wrong, 2 no base
// address.
int packStoryBundles(const BundleCommand& command);

}  // namespace lorekit_player
