// The browser build has no libpng: stb_image decodes every picture.

#include "engine/render/png_pixels.h"

namespace engine {

std::optional<DecodedPixels> decodePngPixels(std::span<const std::uint8_t>, PictureSize) {
  return {};
}

}  // namespace engine
