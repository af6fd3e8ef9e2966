#pragma once

#include <cstdint>
#include <vector>

#include "engine/resources/asset.h"

namespace engine {

// A picture shown by UI image widgets and sprite renderers. Loaded from the story's PNG files
// ("Sprites/sign_en.png"); named, like every asset, after its file without the extension.
class Sprite : public Asset {
  ENGINE_CLASS(Sprite, Asset)
 public:
  int32_t width = 0;
  int32_t height = 0;
  // Four bytes per pixel (red, green, blue, alpha), rows from the top, no padding.
  std::vector<std::uint8_t> pixels;
};

}  // namespace engine
