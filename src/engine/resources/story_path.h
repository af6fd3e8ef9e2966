#pragma once

#include <filesystem>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

// Checks a path written in a story file and turns it into a file inside the story folder.
// Refused: empty paths, absolute paths, backslashes, "." or ".." parts, and paths whose
// real location (after following links) lies outside the story folder.
Result<std::filesystem::path> resolveStoryPath(const std::filesystem::path& storyRoot,
                                               std::string_view storyPath);

// The rules of resolveStoryPath that need no story folder: everything but the links.
Status checkStoryPathText(std::string_view storyPath);

}  // namespace engine
