#pragma once

// Suggestions for misspelt names: the known name nearest to the one written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Edit distance (insertions, deletions, substitutions and swaps of neighbours), byte-wise.
size_t editDistance(std::string_view a, std::string_view b);

// The known name closest to `written` when it is close enough to be a slip: equal but for
// letter case first, else at most a third of the name's length in edits (at least one, at
// most three). Never `written` itself.
std::optional<std::string> closestName(std::string_view written,
                                       const std::vector<std::string>& known);

// "; did you mean "<name>"?" for the closest known name, or "" when none is close.
std::string didYouMean(std::string_view written, const std::vector<std::string>& known);

}  // namespace engine
