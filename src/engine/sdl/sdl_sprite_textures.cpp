#include "engine/sdl/sdl_sprite_textures.h"

#include <span>
#include <string>

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/render/sprite.h"
#include "engine/sdl/handle_key.h"

namespace engine {

SDL_Texture* SdlSpriteTextures::get(const Sprite& sprite) {
  const std::uint64_t key = handleKey(sprite.handle());
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.texture;
  SDL_Texture* texture = create(sprite);
  textures_.emplace(key, Entry{sprite.handle(), texture});
  return texture;
}

SDL_Texture* SdlSpriteTextures::create(const Sprite& sprite) {
  const std::string name(sprite.objectName());
  const std::span<const std::uint8_t> pixels = sprite.pixels();
  // A picture whose file could not be decoded was logged as it was; it is drawn as nothing.
  if (sprite.undecodable()) return nullptr;
  const auto expected = static_cast<std::size_t>(sprite.width > 0 ? sprite.width : 0) *
                        static_cast<std::size_t>(sprite.height > 0 ? sprite.height : 0) * 4;
  if (expected == 0 || pixels.size() != expected) {
    writeLog(log_, LogLevel::Warning,
             "The sprite " + name + " is not drawn: it holds " + std::to_string(pixels.size()) +
                 " bytes for " + std::to_string(sprite.width) + " x " +
                 std::to_string(sprite.height) + " pixels");
    return nullptr;
  }
  // RGBA32 names the byte order red, green, blue, alpha whatever the machine's endianness.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  if (texture == nullptr ||
      SDL_UpdateTexture(texture, nullptr, pixels.data(), sprite.width * 4) != 0) {
    writeLog(log_, LogLevel::Warning, "The sprite " + name + " is not drawn: " + SDL_GetError());
    if (texture != nullptr) SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The texture holds the pixels now; a picture file gives them again if the texture is lost.
  sprite.dropDecodedPixels();
  return texture;
}

void SdlSpriteTextures::releaseDead() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (resolveHandle(it->second.handle) != nullptr) {
      ++it;
      continue;
    }
    if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
    it = textures_.erase(it);
  }
}

void SdlSpriteTextures::clear() {
  for (auto& [key, entry] : textures_) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  }
  textures_.clear();
}

}  // namespace engine
