#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/object/object_handle.h"

namespace engine {

class Sprite;

// One SDL texture per sprite asset, made the first time the sprite is drawn and kept while the
// asset lives. Keyed by the asset's handle, so a new asset that reuses a freed slot gets a
// texture of its own. A sprite loaded from a file is decoded when its texture is made (unless
// it was decoded ahead), and frees its decoded pixels once the texture holds them. A texture
// made ahead of its first draw (prepare) is filled a band of rows per frame, so no one frame
// pays for a whole page's picture; its first draw fills what is left.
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
  // Makes the sprite's texture ahead of its first draw, to be filled by continueUploads.
  void prepare(const Sprite& sprite);
  // Fills textures made ahead with at most about `bytes` of their pixels.
  void continueUploads(std::size_t bytes);
  // Bytes a frame fills of textures made ahead: a few milliseconds of a software renderer.
  static constexpr std::size_t kUploadSlice = 1 << 20;
  // Frees the textures of assets that have been destroyed, and of sprites whose pixels were
  // released since their texture was made (a page that no longer shows them).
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
    std::uint64_t releases = 0;  // the sprite's release count when the texture was made
    Texture texture;
    int filledRows = 0;  // below the sprite's height: being filled ahead of its first draw
  };
  Log* log_ = nullptr;
  // Makes the texture; fills it all unless `ahead`.
  Entry create(const Sprite& sprite, bool ahead);
  // Fills up to `rows` more rows; true once the texture is full.
  bool fill(Entry& entry, const Sprite& sprite, int rows);

  SDL_Renderer* renderer_;
  std::unordered_map<std::uint64_t, Entry> textures_;
  std::vector<std::uint64_t> filling_;  // keys of textures being filled ahead
  std::uint64_t made_ = 0;
};

}  // namespace engine
