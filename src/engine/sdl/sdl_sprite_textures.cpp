/*
 * Keeps one SDL texture per sprite, keyed by the sprite's handle. get() makes and fills a texture
 * at once, while prepare() makes it empty and queues it for continueUploads(), which fills it in
 * bands of rows within a byte budget; a get() in between finishes the rest. Each entry remembers
 * the sprite's release count, and a different count marks the texture as out of date. Entries
 * whose texture could not be made stay in the map with a null texture, which callers draw as
 * nothing.
 */
#include "engine/sdl/sdl_sprite_textures.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/render/sprite.h"
#include "engine/sdl/handle_key.h"

namespace engine {
namespace {

// Looks at every fourth byte from index 3, the alpha of each pixel, and stops at the first that is
// not 255.
bool everyPixelOpaque(std::span<const std::uint8_t> rgba) {
  for (std::size_t at = 3; at < rgba.size(); at += 4)
    if (rgba[at] != 255) return false;
  return true;
}

}  // namespace

SdlSpriteTextures::Texture SdlSpriteTextures::get(const Sprite& sprite) {
  const std::uint64_t key = handleKey(sprite.handle());
  if (auto it = textures_.find(key); it != textures_.end()) {
    Entry& entry = it->second;
    if (entry.releases == sprite.releaseCount()) {
      // Made ahead and not full yet: it is drawn now, so it is filled now.
      if (entry.filledRows < sprite.height && !fill(entry, sprite, sprite.height)) return {};
      return entry.texture;
    }
    // Released while the page did not show it, and shown again.
    if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
    textures_.erase(it);
  }
  // The key is absent here, either never stored or just erased, so emplace() inserts the new
  // entry.
  return textures_.emplace(key, create(sprite, false)).first->second.texture;
}

void SdlSpriteTextures::prepare(const Sprite& sprite) {
  const std::uint64_t key = handleKey(sprite.handle());
  if (textures_.contains(key)) return;
  Entry entry = create(sprite, true);
  // The queue holds keys instead of pointers, because an entry may be erased before its turn
  // comes.
  if (entry.texture.texture != nullptr && entry.filledRows < sprite.height) filling_.push_back(key);
  textures_.emplace(key, entry);
}

// Works on the front of the queue until the budget is spent. With 400 byte rows and 1000 bytes,
// the first pass fills 2 rows and leaves 200; the next still fills one whole row, so a call can go
// over by less than a row. That minimum lets a row larger than the budget make progress.
void SdlSpriteTextures::continueUploads(std::size_t bytes) {
  while (!filling_.empty() && bytes > 0) {
    auto it = textures_.find(filling_.front());
    const auto* sprite = it == textures_.end()
                             ? nullptr
                             : dynamic_cast<const Sprite*>(resolveHandle(it->second.handle));
    // Drops entries that are gone, out of date or already filled by get(), without using up
    // budget.
    if (sprite == nullptr || it->second.releases != sprite->releaseCount() ||
        it->second.filledRows >= sprite->height) {
      filling_.erase(filling_.begin());
      continue;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(sprite->width) * 4;
    const int rows = static_cast<int>(std::max<std::size_t>(1, bytes / rowBytes));
    bytes -= std::min(bytes, static_cast<std::size_t>(rows) * rowBytes);
    // fill() also returns false after a band that leaves rows to do, so the null texture is what
    // tells a failure apart.
    if (fill(it->second, *sprite, rows) || it->second.texture.texture == nullptr)
      filling_.erase(filling_.begin());
  }
}

SdlSpriteTextures::Entry SdlSpriteTextures::create(const Sprite& sprite, bool ahead) {
  Entry entry{sprite.handle(), sprite.releaseCount(), {}, 0};
  const std::string name(sprite.objectName());
  const std::span<const std::uint8_t> pixels = sprite.pixels();
  // A picture whose file could not be decoded was logged as it was; it is drawn as nothing.
  if (sprite.undecodable()) return entry;
  // Negative sides count as 0, as the cast would turn them into huge sizes. A 16 x 16 sprite must
  // hold 1024 bytes.
  const auto expected = static_cast<std::size_t>(sprite.width > 0 ? sprite.width : 0) *
                        static_cast<std::size_t>(sprite.height > 0 ? sprite.height : 0) * 4;
  if (expected == 0 || pixels.size() != expected) {
    writeLog(log_, LogLevel::Warning,
             "The sprite " + name + " is not drawn: it holds " + std::to_string(pixels.size()) +
                 " bytes for " + std::to_string(sprite.width) + " x " +
                 std::to_string(sprite.height) + " pixels");
    return entry;
  }
  // RGBA32 names the byte order red, green, blue, alpha whatever the machine's endianness.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  if (texture == nullptr) {
    writeLog(log_, LogLevel::Warning, "The sprite " + name + " is not drawn: " + SDL_GetError());
    return entry;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The serial goes up with each texture made, so a new texture differs from an old one even if
  // SDL reuses the address.
  entry.texture = {texture, ++made_, everyPixelOpaque(pixels)};
  if (!ahead) fill(entry, sprite, sprite.height);
  return entry;
}

// Uploads the next rows below those already filled and returns true only once the last row is in.
// The count is cut to what is left: 10 rows asked for with 96 of 100 filled uploads 4.
bool SdlSpriteTextures::fill(Entry& entry, const Sprite& sprite, int rows) {
  const std::span<const std::uint8_t> pixels = sprite.pixels();
  const auto rowBytes = static_cast<std::size_t>(sprite.width) * 4;
  rows = std::min(rows, sprite.height - entry.filledRows);
  if (pixels.size() != rowBytes * static_cast<std::size_t>(sprite.height)) {
    // The pixels could not be had again (already logged): it is drawn as nothing.
    SDL_DestroyTexture(entry.texture.texture);
    entry.texture = {};
    return false;
  }
  const SDL_Rect band{0, entry.filledRows, sprite.width, rows};
  if (SDL_UpdateTexture(entry.texture.texture, &band,
                        pixels.data() + rowBytes * static_cast<std::size_t>(entry.filledRows),
                        sprite.width * 4) != 0) {
    writeLog(log_, LogLevel::Warning,
             "The sprite " + std::string(sprite.objectName()) + " is not drawn: " + SDL_GetError());
    SDL_DestroyTexture(entry.texture.texture);
    entry.texture = {};
    return false;
  }
  entry.filledRows += rows;
  if (entry.filledRows < sprite.height) return false;
  // The texture holds the pixels now; a picture file gives them again if the texture is lost.
  sprite.dropDecodedPixels();
  return true;
}

// Destroys textures whose sprite is gone or was released since. Keys still queued for filling are
// left to continueUploads(), which drops those it cannot find.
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

// The serial counter is not reset, so textures made afterwards do not repeat earlier numbers.
void SdlSpriteTextures::clear() {
  for (auto& [key, entry] : textures_) {
    if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
  }
  textures_.clear();
  filling_.clear();
}

}  // namespace engine
