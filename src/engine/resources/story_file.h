#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/result.h"
#include "engine/resources/story_file_limits.h"

namespace engine {

// The one way a file the story names is read. The path follows the rules of
// resolveStoryPath; the file must be a regular file (no folder, device, FIFO or socket, and
// no link as its last part) no larger than `limit`. Errors start with `storyPath`:
// "story.json: not a regular file".
Result<std::string> readStoryFile(const std::filesystem::path& storyRoot,
                                  std::string_view storyPath, const StoryFileLimit& limit);

// The same checks for a file that is not part of a story, named in errors as given.
Result<std::string> readLimitedFile(const std::filesystem::path& file, std::string_view name,
                                    const StoryFileLimit& limit);

// A file's contents as read, as the bytes the decoders take.
inline std::span<const std::uint8_t> bytesOf(const std::string& contents) {
  return {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()};
}

// "4 MiB", or the bytes when the limit is no whole number of MiB.
std::string describeLimit(std::uint64_t bytes);

}  // namespace engine
