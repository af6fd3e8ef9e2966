/*
 * Reads picture sizes and decodes pictures to four bytes per pixel. The size comes first, from the
 * header, and is then passed to the decoding step, which holds the body to it. Decoding tries
 * libpng through decodePngPixels and falls back on stb_image, whose failure reason ends up in the
 * error. decodeSprite runs both steps and hands the pixels to a new sprite.
 */
#include "engine/render/sprite_decode.h"

#include "engine/render/png_pixels.h"

#include <stb/stb_image.h>

#include <climits>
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

// Call it right after the stb_image call that failed, as the reason kept is that of the latest
// failure.
Error stbFailure(std::string_view source, std::string_view kind) {
  const char* reason = stbi_failure_reason();
  return unreadable(source, kind, reason != nullptr ? reason : "unknown reason");
}

}  // namespace

Result<PictureSize> readPictureSize(std::span<const std::uint8_t> bytes, std::string_view source,
                                    std::string_view kind) {
  // stb_image takes the size as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return unreadable(source, kind, "too large");
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                            &channelsInFile) == 0)
    return stbFailure(source, kind);
  if (width <= 0 || height <= 0) return unreadable(source, kind, "no pixels");
  return PictureSize{width, height};
}

// Frees the pixels of both decoders: stb_image's own and those decodePngPixels takes from malloc.
// That works because stbi_image_free is plain free() unless stb_image is built with another
// allocator, so the two must change together.
void DecodedPixelsFree::operator()(std::uint8_t* pixels) const {
  stbi_image_free(pixels);
}

Result<DecodedPixels> decodePicturePixels(std::span<const std::uint8_t> bytes, PictureSize size,
                                          std::string_view source, std::string_view kind) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return unreadable(source, kind, "too large");
  // Empty for other formats, for damaged PNGs and for a size that differs from the header's;
  // stb_image then decides, and words the error.
  if (auto png = decodePngPixels(bytes, size)) return std::move(*png);
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  // Asking for kChannels makes stb_image convert to RGBA whatever the file holds; channelsInFile
  // still receives the file's own count and is not used. The owner is set at once, so the mismatch
  // return below frees the pixels.
  DecodedPixels decoded(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                              &height, &channelsInFile, kChannels));
  if (!decoded) return stbFailure(source, kind);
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
  // The sprite gets no file, so dropDecodedPixels leaves these pixels in place.
  sprite->setPixels(std::move(pixels.value()));
  return sprite;
}

std::unique_ptr<Sprite> placeholderSprite() {
  auto sprite = std::make_unique<Sprite>();
  sprite->width = kPlaceholderSide;
  sprite->height = kPlaceholderSide;
  std::vector<std::uint8_t> pixels(
      static_cast<std::size_t>(kPlaceholderSide * kPlaceholderSide * kChannels));
  // The buffer is 8 * 8 * 4 = 256 bytes; each step of 4 fills one pixel with 160, 160, 160, 255.
  for (std::size_t i = 0; i < pixels.size(); i += kChannels) {
    pixels[i] = pixels[i + 1] = pixels[i + 2] = kPlaceholderGrey;
    pixels[i + 3] = 255;
  }
  sprite->setPixels(std::move(pixels));
  return sprite;
}

}  // namespace engine
