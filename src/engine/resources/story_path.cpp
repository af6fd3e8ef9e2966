/*
 * Turns a path written in a story into a real location under the story folder. The text is checked
 * first, without touching the disk. Then links are followed in both the folder and the path, and
 * the two results are compared part by part. While a StoryReadOnce is alive, the outcome is kept,
 * errors included.
 */
#include "engine/resources/story_path.h"

#include <system_error>

#include "engine/base/quoted.h"
#include "engine/resources/story_read_once.h"

namespace engine {

Status checkStoryPathText(std::string_view storyPath) {
  const std::string quoted = engine::quoted(storyPath);
  // Must come before the call to front() below, which needs a non-empty path.
  if (storyPath.empty()) return Error{"empty path"};
  if (storyPath.find('\\') != std::string_view::npos)
    return Error{"path " + quoted + " uses '\\'; write '/' between folders"};
  if (storyPath.find('\0') != std::string_view::npos) return Error{"path contains a NUL byte"};
  const std::filesystem::path relative(storyPath);
  if (relative.is_absolute() || storyPath.front() == '/')
    return Error{"path " + quoted + " is absolute; paths are relative to the story folder"};
  for (const auto& part : relative) {
    if (part == ".." || part == ".")
      return Error{"path " + quoted + " may not contain \".\" or \"..\" parts"};
  }
  return {};
}

namespace {

Result<std::filesystem::path> resolveNow(const std::filesystem::path& storyRoot,
                                         std::string_view storyPath) {
  if (Status text = checkStoryPathText(storyPath); !text) return Error{text.message()};
  const std::string quoted = engine::quoted(storyPath);
  const std::filesystem::path relative(storyPath);
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(storyRoot, ec);
  if (ec) return Error{"story folder " + storyRoot.string() + " cannot be read: " + ec.message()};
  // A missing tail is no error to weakly_canonical, so a file that does not exist still resolves
  // here.
  const auto full = std::filesystem::weakly_canonical(root / relative, ec);
  if (ec) return Error{"path " + quoted + " cannot be resolved: " + ec.message()};
  // Comparing whole parts tells /a/story from /a/story2, which a string prefix test would take as
  // inside.
  auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
  if (rootEnd != root.end()) return Error{"path " + quoted + " leads outside the story folder"};
  return full;
}

}  // namespace

Result<std::filesystem::path> resolveStoryPath(const std::filesystem::path& storyRoot,
                                               std::string_view storyPath) {
  return readOnce(&StoryReadOnce::resolvedPaths, readOnceKey({storyRoot.native(), storyPath}),
                  [&] { return resolveNow(storyRoot, storyPath); });
}

}  // namespace engine
