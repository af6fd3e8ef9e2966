#pragma once

// Suggestions for misspelt names (see engine/base/closest_name.h), and lists of names for
// messages.

#include <string>
#include <vector>

#include "engine/base/closest_name.h"

namespace lorekit_player {

using engine::closestName;
using engine::didYouMean;
using engine::editDistance;

// "a", "\"a\" and \"b\"", "\"a\", \"b\" and \"c\"".
std::string quotedList(const std::vector<std::string>& names);

}  // namespace lorekit_player
