// The story check reads the caption resource as the sound manager will, so that a caption
// file that cannot be read (a folder, a FIFO, a link out of the story, too large) or is not
// well-formed XML stops the story before it plays rather than leaving it silently without
// captions.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "audio/caption_resource.h"
#include "engine/resources/story_file.h"
#include "engine/story/story.h"

namespace Brimwood::Lorekit {
namespace {

// The files the resource "Strings" may be, in the order the store tries a text asset's
// extensions.
constexpr const char* kCaptionFiles[] = {"Resources/Strings.xml", "Resources/Strings.txt",
                                         "Resources/Strings.json"};

void validateCaptionResource(const std::filesystem::path& storyRoot,
                             std::vector<std::string>& errors) {
  for (const char* storyPath : kCaptionFiles) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(storyRoot / storyPath, ec)))
      continue;
    auto text = engine::readStoryFile(storyRoot, storyPath, engine::kCaptionResourceLimit);
    if (!text) {
      errors.push_back(text.error().message);
      return;
    }
    // The reader's warnings (a timing that is no number) leave the rest of the captions
    // working; they come again when the story plays.
    for (const engine::LogLine& line : readCaptionResource(text.value(), storyPath).log)
      if (line.level == engine::LogLevel::Error) errors.push_back(line.message);
    return;
  }
}

[[maybe_unused]] const bool captionCheckRegistered =
    engine::registerStoryValidator("caption resource", validateCaptionResource);

}  // namespace
}  // namespace Brimwood::Lorekit
