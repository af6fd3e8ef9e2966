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

// The largest picture read: 16 megapixels (64 MB decoded, a 4096 x 4096 page) and no side over
// 16384 pixels, the largest texture the renderers take. A larger one is refused on its header,
// before anything of it is decoded.
inline constexpr std::int64_t kMaxPicturePixels = 16 * 1024 * 1024;
inline constexpr std::int32_t kMaxPictureSide = 16384;

// Reads the size from a PNG, JPEG, GIF, BMP or TGA header without decoding the pixels. The
// error, "<source>: not a readable <kind> (<why>)", names where the bytes came from; a picture
// over the limits above is refused with "<source>: the picture is 24000 x 24000 pixels, over
// the limit of 16 megapixels (16777216 pixels) and 16384 pixels a side".
Result<PictureSize> readPictureSize(std::span<const std::uint8_t> bytes, std::string_view source,
                                    std::string_view kind = "image");

// Decodes the picture's pixels, four bytes per pixel; an error as readPictureSize's when the
// body cannot be decoded, does not have the size the header gave, or the size is over the
// limits.
Result<DecodedPixels> decodePicturePixels(std::span<const std::uint8_t> bytes, PictureSize size,
                                          std::string_view source, std::string_view kind = "image");

// Decodes a whole picture into a sprite that holds its pixels, errors as above.
Result<std::unique_ptr<Sprite>> decodeSprite(std::span<const std::uint8_t> bytes,
                                             std::string_view source,
                                             std::string_view kind = "image");

// A small opaque grey square, shown where a picture could not be had.
std::unique_ptr<Sprite> placeholderSprite();

}  // namespace engine
