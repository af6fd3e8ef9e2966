#include "engine/render/sprite_decode.h"

#include <stb/stb_image.h>

#include <climits>
#include <string>

namespace engine {
namespace {

constexpr int kChannels = 4;
constexpr int kPlaceholderSide = 8;
constexpr std::uint8_t kPlaceholderGrey = 160;

}  // namespace

Result<std::unique_ptr<Sprite>> decodeSprite(std::span<const std::uint8_t> bytes,
                                             std::string_view source, std::string_view kind) {
  // stb_image takes the size as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return Error{std::string(source) + ": not a readable " + std::string(kind) + " (too large)"};
  int width = 0;
  int height = 0;
  int channelsInFile = 0;
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                           &height, &channelsInFile, kChannels);
  if (decoded == nullptr) {
    const char* reason = stbi_failure_reason();
    return Error{std::string(source) + ": not a readable " + std::string(kind) + " (" +
                 (reason != nullptr ? reason : "unknown reason") + ")"};
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->width = width;
  sprite->height = height;
  const auto byteCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                         static_cast<std::size_t>(kChannels);
  sprite->pixels.assign(decoded, decoded + byteCount);
  stbi_image_free(decoded);
  return sprite;
}

std::unique_ptr<Sprite> placeholderSprite() {
  auto sprite = std::make_unique<Sprite>();
  sprite->width = kPlaceholderSide;
  sprite->height = kPlaceholderSide;
  sprite->pixels.resize(static_cast<std::size_t>(kPlaceholderSide * kPlaceholderSide * kChannels));
  for (std::size_t i = 0; i < sprite->pixels.size(); i += kChannels) {
    sprite->pixels[i] = sprite->pixels[i + 1] = sprite->pixels[i + 2] = kPlaceholderGrey;
    sprite->pixels[i + 3] = 255;
  }
  return sprite;
}

}  // namespace engine
