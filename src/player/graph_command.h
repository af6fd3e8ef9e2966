#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lorekit_player {

struct GraphOptions {
  std::filesystem::path story;
  std::optional<std::string> output;  // standard output when absent
  bool svg = false;                   // also implied by an output ending in ".svg"
};

// `lorekit graph`: writes the story's graph as DOT, or as SVG through Graphviz's `dot`.
// Returns 0, 1 when the story has no readable scene list, 2 when the picture cannot be
// made or written (no Graphviz, an unwritable file).
int runGraph(const GraphOptions& options);

}  // namespace lorekit_player
