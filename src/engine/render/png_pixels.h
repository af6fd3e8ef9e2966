#pragma once

// A faster way to a PNG's pixels than stb_image's own inflate, for the big pictures a page
// starts with: libpng (with zlib) inflates about twice as fast and writes the rows straight
// into the pixels, with no buffer of the whole inflated image in between.

#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/sprite.h"
#include "engine/render/sprite_decode.h"

namespace engine {

// The pixels of a PNG of this size, four bytes per pixel, as stb_image gives them (no gamma
// or colour correction; 16-bit samples keep their high byte). Nothing when the bytes are not
// a PNG or libpng finds any fault: the caller decodes them with stb_image, which then gives
// its own pixels or its own reason.
std::optional<DecodedPixels> decodePngPixels(std::span<const std::uint8_t> bytes, PictureSize size);

}  // namespace engine
