#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/base/result.h"
#include "engine/render/sprite.h"

namespace engine {

// Decodes a PNG, JPEG, GIF, BMP or TGA picture into a sprite (four bytes per pixel). The
// error, "<source>: not a readable <kind> (<why>)", names where the bytes came from.
Result<std::unique_ptr<Sprite>> decodeSprite(std::span<const std::uint8_t> bytes,
                                             std::string_view source,
                                             std::string_view kind = "image");

// A small opaque grey square, shown where a picture could not be had.
std::unique_ptr<Sprite> placeholderSprite();

}  // namespace engine
