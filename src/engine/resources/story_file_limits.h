#pragma once

// The largest file the player reads for each kind of story file. A story file over its
// limit is refused before it is read; docs/story-format.md lists the same numbers.

#include <cstdint>
#include <string_view>

namespace engine {

// A size limit and the kind of file it is for, as messages name it ("a caption resource").
// A file read for its header and again, later, to be decoded (a picture, a sound) is not kept
// by a StoryReadOnce: keeping its bytes would only copy them.
struct StoryFileLimit {
  std::uint64_t maxBytes;
  std::string_view kind;
  bool readAgainToDecode = false;
};

inline constexpr std::uint64_t kMiB = 1024 * 1024;

inline constexpr StoryFileLimit kManifestFileLimit{1 * kMiB, "story.json"};
inline constexpr StoryFileLimit kSceneFileLimit{16 * kMiB, "a scene file"};
inline constexpr StoryFileLimit kScriptAssetLimit{4 * kMiB, "a script asset"};
inline constexpr StoryFileLimit kTextAssetLimit{4 * kMiB, "a text asset"};
inline constexpr StoryFileLimit kCaptionResourceLimit{4 * kMiB, "a caption resource"};
inline constexpr StoryFileLimit kTranslationTableLimit{8 * kMiB, "a translation table"};
inline constexpr StoryFileLimit kSoundFileLimit{256 * kMiB, "a sound", true};
inline constexpr StoryFileLimit kPictureFileLimit{64 * kMiB, "a picture", true};

// Not a story file, but read with the same checks.
inline constexpr StoryFileLimit kInputTimelineLimit{1 * kMiB, "an input timeline"};

}  // namespace engine
