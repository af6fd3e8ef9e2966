#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/base/result.h"
#include "engine/render/sprite.h"

namespace engine {

// A picture's size as its file's header gives it.
struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Reads the size from a PNG, JPEG, GIF, BMP or TGA header without decoding the pixels. The
// error, "<source>: not a readable <kind> (<why>)", names where the bytes came from.
Result<PictureSize> readPictureSize(std::span<const std::uint8_t> bytes, std::string_view source,
                                    std::string_view kind = "image");

// Decodes the picture's pixels, four bytes per pixel; an error as readPictureSize's when the
// body cannot be decoded or does not have the size the header gave.
Result<DecodedPixels> decodePicturePixels(std::span<const std::uint8_t> bytes, PictureSize size,
                                          std::string_view source, std::string_view kind = "image");

// Decodes a whole picture into a sprite that holds its pixels, errors as above.
Result<std::unique_ptr<Sprite>> decodeSprite(std::span<const std::uint8_t> bytes,
                                             std::string_view source,
                                             std::string_view kind = "image");

// A small opaque grey square, shown where a picture could not be had.
std::unique_ptr<Sprite> placeholderSprite();

}  // namespace engine
