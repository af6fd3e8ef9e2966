#pragma once

#include <filesystem>
#include <string_view>

#include "engine/base/result.h"

namespace lorekit_player {

// One --screenshot-at: the frame shown at `seconds` of game time, written to `file`.
struct ScreenshotRequest {
  double seconds = 0;
  std::filesystem::path file;
  friend bool operator==(const ScreenshotRequest&, const ScreenshotRequest&) = default;
};

// Reads "SECONDS:FILE.png": seconds a finite number from 0 (written like 1.5), then a file
// name ending in ".png". The error names the option and what is wrong.
engine::Result<ScreenshotRequest> parseScreenshotOption(std::string_view value);

}  // namespace lorekit_player
