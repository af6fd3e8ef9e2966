#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/asset.h"

namespace engine {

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
  const std::vector<std::uint8_t>& pixels() const;
  // Pixels made in code; the sprite then has no file to decode.
  void setPixels(std::vector<std::uint8_t> pixels);
  // Pixels decoded, when asked for, from the picture file `encoded` (its whole bytes);
  // `source` names the file in messages.
  void setEncoded(std::shared_ptr<const std::string> encoded, std::string source);
  // Frees decoded pixels that the file can give again (once a texture holds them); pixels
  // made in code are kept.
  void dropDecodedPixels() const;
  // The file's body could not be decoded (already logged).
  bool undecodable() const { return undecodable_; }

 private:
  mutable std::vector<std::uint8_t> pixels_;
  std::shared_ptr<const std::string> encoded_;
  std::string source_;
  mutable bool undecodable_ = false;
};

}  // namespace engine
