#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/object/object_handle.h"

namespace engine {

class Sprite;

// One SDL texture per sprite asset, made the first time the sprite is drawn and kept while the
// asset lives. Keyed by the asset's handle, so a new asset that reuses a freed slot gets a
// texture of its own. A sprite loaded from a file is decoded when its texture is made, and
// frees its decoded pixels once the texture holds them.
class SdlSpriteTextures {
 public:
  explicit SdlSpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlSpriteTextures() { clear(); }
  SdlSpriteTextures(const SdlSpriteTextures&) = delete;
  SdlSpriteTextures& operator=(const SdlSpriteTextures&) = delete;

  // The sprite's texture; null when it cannot be made (logged once per sprite).
  SDL_Texture* get(const Sprite& sprite);
  // Frees the textures of assets that have been destroyed.
  void releaseDead();
  // Frees every texture (after the renderer lost them, and on shutdown).
  void clear();

  std::size_t size() const { return textures_.size(); }

  // Where pictures and texts that cannot be drawn are reported: the log of the world being
  // drawn. None: standard error.
  void reportTo(Log* log) { log_ = log; }

 private:
  struct Entry {
    ObjectHandle handle;
    SDL_Texture* texture = nullptr;  // null: the sprite could not be made into one
  };
  Log* log_ = nullptr;
  SDL_Texture* create(const Sprite& sprite);

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> textures_;
};

}  // namespace engine
