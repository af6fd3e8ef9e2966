#pragma once

// Live reload for `lorekit play --watch`: watches the files of the page being played (its
// scene file, the script assets of its sequences, the caption resource and the translation
// table) and reloads the page when one changes. Modification times are compared a few times a
// second of game time, on the frame loop's thread, before a frame runs. The whole story is
// checked again first: a story that no longer loads has its problems logged as errors and
// the page playing goes on; a reload otherwise rebuilds the page at the end of that frame,
// keeping the window, the sound manager and everything else of the run.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/input_source.h"

namespace lorekit_player {

class PageWatcher : public engine::InputSource {
 public:
  // Seconds of game time between two looks at the files.
  static constexpr double kPollInterval = 0.5;

  explicit PageWatcher(std::filesystem::path storyRoot);

  void beforeFrame(engine::World& world, uint64_t frame, double frameTime) override;

 private:
  struct WatchedFile {
    std::string storyPath;
    std::filesystem::path file;
    std::optional<std::filesystem::file_time_type> modified;  // none while missing
  };

  void watchPage(const std::string& scene);
  std::vector<std::string> changedFiles();
  void reload(engine::World& world, const std::vector<std::string>& changed);

  std::filesystem::path root_;
  std::string scene_;
  std::vector<WatchedFile> files_;
  std::optional<double> lastLook_;
};

}  // namespace lorekit_player
