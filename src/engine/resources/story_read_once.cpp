/*
 * Keeps the live StoryReadOnce objects as a stack with the newest active, so they must be
 * destroyed in reverse order of creation.
 */
#include "engine/resources/story_read_once.h"

namespace engine {
namespace {

StoryReadOnce* gActive = nullptr;

}  // namespace

StoryReadOnce::StoryReadOnce() : outer_(gActive) {
  gActive = this;
}

StoryReadOnce::~StoryReadOnce() {
  gActive = outer_;
}

StoryReadOnce* StoryReadOnce::active() {
  return gActive;
}

std::string readOnceKey(std::initializer_list<std::string_view> parts) {
  std::string key;
  for (std::string_view part : parts) {
    // {"ab", "c"} gives "2:ab1:c", while {"a", "bc"} gives "1:a2:bc".
    key += std::to_string(part.size());
    key += ':';
    key += part;
  }
  return key;
}

}  // namespace engine
