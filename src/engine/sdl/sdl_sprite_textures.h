#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <SDL.h>

#include "engine/object/object_handle.h"

namespace engine {

class Sprite;

// One SDL texture per sprite asset, made the first time the sprite is drawn and kept while the
// asset lives. Keyed by the asset's handle, so a new asset that reuses a freed slot gets a
// texture of its own. A sprite loaded from a file is decoded when its texture is made (unless
// it was decoded ahead), and frees its decoded pixels once the texture holds them.
class SdlSpriteTextures {
 public:
  explicit SdlSpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlSpriteTextures() { clear(); }
  SdlSpriteTextures(const SdlSpriteTextures&) = delete;
  SdlSpriteTextures& operator=(const SdlSpriteTextures&) = delete;

  struct Texture {
    SDL_Texture* texture = nullptr;  // null: the sprite could not be made into one
    std::uint64_t serial = 0;        // a new number for each texture made
    bool opaque = false;             // every pixel has full alpha
  };
  // The sprite's texture; its texture is null when it cannot be made (logged once per
  // sprite).
  Texture get(const Sprite& sprite);
  // Makes the sprite's texture now if it has none (before it is first drawn).
  void prepare(const Sprite& sprite) { get(sprite); }
  // Frees the textures of assets that have been destroyed, and of sprites whose pixels were
  // released since their texture was made (a page that no longer shows them).
  void releaseDead();
  // Frees every texture (after the renderer lost them, and on shutdown).
  void clear();

  std::size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    ObjectHandle handle;
    std::uint64_t releases = 0;  // the sprite's release count when the texture was made
    Texture texture;
  };
  Texture create(const Sprite& sprite);

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> textures_;
  std::uint64_t made_ = 0;
};

}  // namespace engine
