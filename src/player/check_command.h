#pragma once

#include <filesystem>

namespace lorekit_player {

struct CheckOptions {
  std::filesystem::path story;
  bool json = false;    // one JSON document instead of lines
  bool strict = false;  // warnings fail the check too
};

// `lorekit check`: reports every problem of the story, errors and warnings, on standard output;
// returns 0 when the story is clean (or has warnings only, unless strict), 1 otherwise.
int runCheck(const CheckOptions& options);

}  // namespace lorekit_player
