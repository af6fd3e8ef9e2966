#pragma once

// Draws frames with SDL's software renderer onto a surface in memory, for screenshots of runs
// without a window (and for tests). Needs no display and no SDL subsystem; the same world
// drawn twice gives the same pixels on any machine with the same font.

#include <filesystem>
#include <memory>

#include <SDL.h>

#include "engine/base/result.h"
#include "engine/base/vector_math.h"
#include "engine/platform/display.h"
#include "engine/sdl/sdl_scene_renderer.h"

namespace engine {

class World;

class SdlOffscreenRenderer {
 public:
  // A surface of `size` pixels (the story's screen), its texts in `fontFile` (empty: the
  // system's font); the error says why it cannot be made.
  static Result<std::unique_ptr<SdlOffscreenRenderer>> create(
      Vector2 size, const std::filesystem::path& fontFile = {});
  ~SdlOffscreenRenderer();
  SdlOffscreenRenderer(const SdlOffscreenRenderer&) = delete;
  SdlOffscreenRenderer& operator=(const SdlOffscreenRenderer&) = delete;

  // Draws the world's active scene and reads the pixels back.
  Result<Screenshot> draw(const World& world);

  const SdlSceneRenderer& sceneRenderer() const { return *scene_; }

 private:
  SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer,
                       const std::filesystem::path& fontFile);

  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlSceneRenderer> scene_;
};

}  // namespace engine
