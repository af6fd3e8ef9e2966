/*
 * Builds the refusal text from kMaxJsonDepth, so message and limit agree.
 */
#include "engine/base/json_depth.h"

namespace engine {

std::string jsonTooDeepMessage() {
  return "the JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

}  // namespace engine
