#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/resources/asset.h"

namespace engine {

// Frees pixels that the picture decoder allocated.
struct DecodedPixelsFree {
  void operator()(std::uint8_t* pixels) const;
};
// Pixels as the picture decoder gives them, four bytes per pixel, without a copy.
using DecodedPixels = std::unique_ptr<std::uint8_t[], DecodedPixelsFree>;

// A picture shown by UI image widgets and sprite renderers. Loaded from the story's PNG files
// ("Sprites/sign_en.png"); named, like every asset, after its file without the extension.
// A sprite loaded from a file knows its size from the file's header and decodes its pixels
// the first time they are asked for; a file whose body cannot be decoded is logged then,
// naming it, and the sprite has no pixels (it is drawn as nothing).
class Sprite : public Asset {
  ENGINE_CLASS(Sprite, Asset)
 public:
  int32_t width = 0;
  int32_t height = 0;

  // Four bytes per pixel (red, green, blue, alpha), rows from the top, no padding; empty
  // when the sprite has none.
  std::span<const std::uint8_t> pixels() const;
  // Pixels made in code, or decoded already (width x height x 4 bytes); the sprite then has
  // no file to decode.
  void setPixels(std::vector<std::uint8_t> pixels);
  void setPixels(DecodedPixels pixels);
  // Pixels read and decoded, when asked for, from the picture `file` (its header checked
  // already); `source` names it in messages (its story path).
  void setFile(std::filesystem::path file, std::string source, Log& log);
  // Frees decoded pixels that the file can give again (once a texture holds them); pixels
  // made in code are kept.
  void dropDecodedPixels() const;
  // The file could not be read again or its body decoded (already logged).
  bool undecodable() const { return undecodable_; }

  // Decodes the file's pixels ahead of their first use (on a worker thread).
  AheadWork prepareAhead() const override;
  // The decoded pixels, or the texture made of them, while the sprite has been drawn (or
  // decoded ahead) since it was last released.
  std::size_t releasableBytes() const override;
  // Frees the decoded pixels and (see releaseCount) the texture made of them.
  void releaseDecoded() override;
  // Counts the releases: a texture made before the last one is stale.
  std::uint64_t releaseCount() const { return releases_; }

 private:
  std::size_t byteCount() const;

  std::vector<std::uint8_t> made_;
  mutable DecodedPixels decoded_;
  std::filesystem::path file_;  // empty: no file to decode
  Log* log_ = nullptr;          // where a file that does not decode is reported
  std::string source_;
  mutable bool undecodable_ = false;
  mutable bool held_ = false;  // decoded since the last release (as pixels or a texture)
  std::uint64_t releases_ = 0;
};

}  // namespace engine
