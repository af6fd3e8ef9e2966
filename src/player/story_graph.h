#pragma once

// The story as a Graphviz DOT graph: one cluster per page in build order, inside it the
// controller's sequences in play order, each a chain of its events. Waits are ellipses that
// say what they wait for, jumps are dashed edges to their target, and each page's end leads
// to the page its controller names next.

#include <string>

#include "player/checked_story.h"

namespace lorekit_player {

std::string storyGraphDot(const CheckedStory& story);

}  // namespace lorekit_player
