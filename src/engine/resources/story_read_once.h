#pragma once

// Opening a story reads its files more than once: the story check loads every scene and
// asset, the player's checks read them all again, and the first scene loads its own. While a
// StoryReadOnce is alive, each story path is resolved once, each text file (not pictures and
// sounds, whose bodies are decoded later) read once, and each JSON text is
// parsed once: a later read of the same file (with the same limit) gets the same text or the
// same error, and parsing the same text under the same name gives the same document or the
// same error. So everything read while it lives sees the story as it was when first read,
// and the caller chooses how long that is: the player keeps one until its first scene is
// built, so a page reloaded later by --watch reads the files as they are then.

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace engine {

class StoryReadOnce {
 public:
  StoryReadOnce();
  ~StoryReadOnce();
  StoryReadOnce(const StoryReadOnce&) = delete;
  StoryReadOnce& operator=(const StoryReadOnce&) = delete;

  // The one alive, or null: the story file readers and parseJsonDocument look here first.
  static StoryReadOnce* active();

  // What was found for a key, filled in by the readers.
  std::map<std::string, Result<std::filesystem::path>, std::less<>> resolvedPaths;
  std::map<std::string, Result<std::string>, std::less<>> fileContents;
  std::map<std::string, Result<std::shared_ptr<const nlohmann::json>>, std::less<>> documents;

 private:
  StoryReadOnce* outer_;
};

// A key of several parts, each with its length in front, so no two lists of parts give the
// same key.
std::string readOnceKey(std::initializer_list<std::string_view> parts);

// Looks `key` up in `table` of the StoryReadOnce alive, or computes it with `read()` and keeps
// it there; with none alive, just reads.
template <class T, class Read>
Result<T> readOnce(std::map<std::string, Result<T>, std::less<>> StoryReadOnce::*table,
                   const std::string& key, Read read) {
  StoryReadOnce* once = StoryReadOnce::active();
  if (once == nullptr) return read();
  auto& found = once->*table;
  if (auto it = found.find(key); it != found.end()) return it->second;
  return found.emplace(key, read()).first->second;
}

}  // namespace engine
