#include "engine/sdl/sdl_sprite_textures.h"

#include <span>
#include <string>

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/render/sprite.h"
#include "engine/sdl/handle_key.h"

namespace engine {
namespace {

bool everyPixelOpaque(std::span<const std::uint8_t> rgba) {
  for (std::size_t at = 3; at < rgba.size(); at += 4)
    if (rgba[at] != 255) return false;
  return true;
}

}  // namespace

SdlSpriteTextures::Texture SdlSpriteTextures::get(const Sprite& sprite) {
  const std::uint64_t key = handleKey(sprite.handle());
  if (auto it = textures_.find(key); it != textures_.end()) {
    if (it->second.releases == sprite.releaseCount()) return it->second.texture;
    // Released while the page did not show it, and shown again.
    if (it->second.texture.texture != nullptr) SDL_DestroyTexture(it->second.texture.texture);
    textures_.erase(it);
  }
  const std::uint64_t releases = sprite.releaseCount();
  const Texture texture = create(sprite);
  textures_.emplace(key, Entry{sprite.handle(), releases, texture});
  return texture;
}

SdlSpriteTextures::Texture SdlSpriteTextures::create(const Sprite& sprite) {
  const std::string name(sprite.objectName());
  const std::span<const std::uint8_t> pixels = sprite.pixels();
  // A picture whose file could not be decoded was logged as it was; it is drawn as nothing.
  if (sprite.undecodable()) return {};
  const auto expected = static_cast<std::size_t>(sprite.width > 0 ? sprite.width : 0) *
                        static_cast<std::size_t>(sprite.height > 0 ? sprite.height : 0) * 4;
  if (expected == 0 || pixels.size() != expected) {
    logWarning("The sprite " + name + " is not drawn: it holds " + std::to_string(pixels.size()) +
               " bytes for " + std::to_string(sprite.width) + " x " +
               std::to_string(sprite.height) + " pixels");
    return {};
  }
  // RGBA32 names the byte order red, green, blue, alpha whatever the machine's endianness.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  if (texture == nullptr ||
      SDL_UpdateTexture(texture, nullptr, pixels.data(), sprite.width * 4) != 0) {
    logWarning("The sprite " + name + " is not drawn: " + SDL_GetError());
    if (texture != nullptr) SDL_DestroyTexture(texture);
    return {};
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const bool opaque = everyPixelOpaque(pixels);
  // The texture holds the pixels now; a picture file gives them again if the texture is lost.
  sprite.dropDecodedPixels();
  return {texture, ++made_, opaque};
}

void SdlSpriteTextures::releaseDead() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    const auto* sprite = dynamic_cast<const Sprite*>(resolveHandle(it->second.handle));
    if (sprite != nullptr && sprite->releaseCount() == it->second.releases) {
      ++it;
      continue;
    }
    if (it->second.texture.texture != nullptr) SDL_DestroyTexture(it->second.texture.texture);
    it = textures_.erase(it);
  }
}

void SdlSpriteTextures::clear() {
  for (auto& [key, entry] : textures_) {
    if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
  }
  textures_.clear();
}

}  // namespace engine
