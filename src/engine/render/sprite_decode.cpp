/*
 * Checks and decodes picture bytes held in memory. readPictureSize takes the size from the header
 * and refuses what is over the limits; decodePicturePixels runs that check again, tries libpng
 * through decodePngPixels and falls back on stb_image. decodeSprite chains the two into a sprite
 * that holds its pixels. Errors come back as values that begin with the source, and
 * placeholderSprite builds its square without any file.
 */
#include "engine/render/sprite_decode.h"

#include "engine/render/png_pixels.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

namespace engine {
namespace {

constexpr int kChannels = 4;
constexpr int kPlaceholderSide = 8;
constexpr std::uint8_t kPlaceholderGrey = 160;

Error unreadable(std::string_view source, std::string_view kind, std::string_view why) {
  return Error{std::string(source) + ": not a readable " + std::string(kind) + " (" +
               std::string(why) + ")"};
}

Error stbFailure(std::string_view source, std::string_view kind) {
  // stb_image keeps just the latest reason, so this has to be asked before another stb_image call.
  const char* reason = stbi_failure_reason();
  return unreadable(source, kind, reason != nullptr ? reason : "unknown reason");
}

Error overLimit(std::string_view source, PictureSize size) {
  return Error{std::string(source) + ": the picture is " + std::to_string(size.width) + " x " +
               std::to_string(size.height) + " pixels, over the limit of " +
               std::to_string(kMaxPicturePixels / (1024 * 1024)) + " megapixels (" +
               std::to_string(kMaxPicturePixels) + " pixels) and " +
               std::to_string(kMaxPictureSide) + " pixels a side"};
}

// A PNG's size straight from its IHDR chunk: stb_image refuses a large one with a reason that
// names no size, and the size is what the limit's message gives.
std::optional<PictureSize> pngHeaderSize(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
  // then 4 each for width and height.
  if (bytes.size() < 24 ||
      !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  // PNG stores numbers with the high byte first: 00 00 10 00 gives 0x1000, which is 4096.
  const auto bigEndian = [&](std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
  };
  const std::uint32_t width = bigEndian(16);
  const std::uint32_t height = bigEndian(20);
  // A larger value would turn negative in the cast below and slip under withinLimits.
  if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return PictureSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

bool withinLimits(PictureSize size) {
  // Both tests are needed: 16384 x 16384 passes the sides but has 268435456 pixels, while 16384 x
  // 1024 is 16777216 and just fits.
  return size.width <= kMaxPictureSide && size.height <= kMaxPictureSide &&
         std::int64_t{size.width} * size.height <= kMaxPicturePixels;
}

}  // namespace

Result<PictureSize> readPictureSize(std::span<const std::uint8_t> bytes, std::string_view source,
                                    std::string_view kind) {
  // stb_image takes the size as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return unreadable(source, kind, "too large");
  // A zero side or a header that is no PNG's falls through, so that stb_image gives the reason.
  if (const auto png = pngHeaderSize(bytes);
      png && png->width > 0 && png->height > 0 && !withinLimits(*png))
    return overLimit(source, *png);
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channelsInFile) == 0)
    return stbFailure(source, kind);
  if (width <= 0 || height <= 0) return unreadable(source, kind, "no pixels");
  if (!withinLimits({width, height})) return overLimit(source, {width, height});
  return PictureSize{width, height};
}

void DecodedPixelsFree::operator()(std::uint8_t* pixels) const {
  stbi_image_free(pixels);
}

Result<DecodedPixels> decodePicturePixels(std::span<const std::uint8_t> bytes, PictureSize size,
                                          std::string_view source, std::string_view kind) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return unreadable(source, kind, "too large");
  if (!withinLimits(size)) return overLimit(source, size);
  // stb_image decodes by its own reading of the header, which must agree with the size given.
  const auto header = readPictureSize(bytes, source, kind);
  if (!header) return header.error();
  // Nothing from libpng is not yet an error: the same bytes go on to stb_image, whose verdict is
  // the one reported.
  if (auto png = decodePngPixels(bytes, size)) return std::move(*png);
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  DecodedPixels decoded(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                              &height, &channelsInFile, kChannels));
  if (!decoded) return stbFailure(source, kind);
  // Sprite::pixels spans width x height x 4 bytes from the size given, so a smaller buffer would
  // be read past its end.
  if (width != size.width || height != size.height) {
    return unreadable(source, kind,
                      "its pixels are " + std::to_string(width) + " x " + std::to_string(height) +
                          ", its header says " + std::to_string(size.width) + " x " +
                          std::to_string(size.height));
  }
  return decoded;
}

Result<std::unique_ptr<Sprite>> decodeSprite(std::span<const std::uint8_t> bytes,
                                             std::string_view source, std::string_view kind) {
  auto size = readPictureSize(bytes, source, kind);
  if (!size) return size.error();
  auto pixels = decodePicturePixels(bytes, size.value(), source, kind);
  if (!pixels) return pixels.error();
  auto sprite = std::make_unique<Sprite>();
  sprite->width = size.value().width;
  sprite->height = size.value().height;
  // This sets no file, so the pixels count as made: releaseDecoded and dropDecodedPixels leave
  // them alone.
  sprite->setPixels(std::move(pixels.value()));
  return sprite;
}

std::unique_ptr<Sprite> placeholderSprite() {
  auto sprite = std::make_unique<Sprite>();
  sprite->width = kPlaceholderSide;
  sprite->height = kPlaceholderSide;
  std::vector<std::uint8_t> pixels(
      static_cast<std::size_t>(kPlaceholderSide * kPlaceholderSide * kChannels));
  // Steps a pixel at a time through 8 x 8 x 4 = 256 bytes; alpha 255 makes it opaque.
  for (std::size_t i = 0; i < pixels.size(); i += kChannels) {
    pixels[i] = pixels[i + 1] = pixels[i + 2] = kPlaceholderGrey;
    pixels[i + 3] = 255;
  }
  sprite->setPixels(std::move(pixels));
  return sprite;
}

}  // namespace engine
