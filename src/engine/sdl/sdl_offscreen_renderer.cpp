/*
 * Turns a world into a picture held in memory, with no window involved. create() makes a surface
 * and a software renderer that paints into it, and the constructor puts a scene renderer on top.
 * draw() runs that scene renderer, then copies the painted pixels out into a Screenshot. Teardown
 * goes the other way round, because each layer uses the one below it.
 */
#include "engine/sdl/sdl_offscreen_renderer.h"

#include <cmath>
#include <string>

namespace engine {

Result<std::unique_ptr<SdlOffscreenRenderer>> SdlOffscreenRenderer::create(
    Vector2 size, const std::filesystem::path& fontFile) {
  // Rounded before the check, so a width of 0.4 becomes 0 and is refused, while 0.5 becomes 1.
  const int width = static_cast<int>(std::lround(size.x));
  const int height = static_cast<int>(std::lround(size.y));
  if (width <= 0 || height <= 0) {
    return Error{"cannot draw a screen of " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels"};
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return Error{std::string("cannot make a surface: ") + SDL_GetError()};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    // Copied before the surface is freed, as a later SDL call may overwrite SDL's error text.
    const std::string error = SDL_GetError();
    SDL_FreeSurface(surface);
    return Error{"cannot draw into a surface: " + error};
  }
  return std::unique_ptr<SdlOffscreenRenderer>(
      new SdlOffscreenRenderer(surface, renderer, fontFile));
}

SdlOffscreenRenderer::SdlOffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer,
                                           const std::filesystem::path& fontFile)
    : surface_(surface),
      renderer_(renderer),
      scene_(std::make_unique<SdlSceneRenderer>(renderer, fontFile)) {}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
  scene_.reset();  // its textures belong to the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

Result<Screenshot> SdlOffscreenRenderer::draw(const World& world) {
  scene_->draw(world);
  Screenshot shot;
  shot.width = surface_->w;
  shot.height = surface_->h;
  // Four bytes a pixel without row padding, matching the pitch passed below.
  shot.rgba.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(),
                           shot.width * 4) != 0) {
    return Error{std::string("the drawn pixels cannot be read: ") + SDL_GetError()};
  }
  return shot;
}

}  // namespace engine
