#pragma once

// Draws the active scene of a world onto an SDL renderer (a window's, or a software renderer
// on a surface in tests). What it draws, back to front:
// [x] the background: one clear colour
// [x] sprite renderers of active objects, through the first enabled camera (tree order; the
//     default view when none): centred on their world position, sized by their sprite's
//     pixels (kSpritePixelsPerUnit) times the world scale, turned by the world rotation,
//     mirrored by negative scales; larger world z is farther away, ties keep tree order
// [x] UI images and texts, in tree order over the scene: centred on their localPosition in
//     pixels from the bottom-left, turned by localRotation; images at their sprite's pixel
//     size times localScale; texts white, wrapped to the screen width
// [x] canvases over all that (sdl_canvas_drawing.h); the objects under a canvas are drawn
//     only there
// [ ] camera depth, rotation and viewport rectangles; several cameras
// [ ] tints, sorting layers, canvas anchors
// A frame that changes nothing allocates nothing: the lists below keep their capacity and
// textures are cached (sprites per asset, texts per label and content).

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/camera/view_mapping.h"
#include "engine/sdl/sdl_canvas_drawing.h"
#include "engine/sdl/sdl_sprite_textures.h"
#include "engine/sdl/sdl_text_textures.h"

namespace engine {

class Camera;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class World;

class SdlSceneRenderer {
 public:
  static constexpr SDL_Color kBackground{32, 34, 40, 255};

  explicit SdlSceneRenderer(SDL_Renderer* renderer);

  // Draws the frame into the renderer's target; presenting it is the caller's business.
  void draw(const World& world);
  // Forgets every texture; they are made again as needed (after the renderer lost them).
  void dropTextures();

  const SdlSpriteTextures& spriteTextures() const { return sprites_; }
  const SdlTextTextures& textTextures() const { return texts_; }

 private:
  struct SpriteDraw {
    float depth;
    std::uint32_t order;
    const SpriteRenderer* renderer;
  };
  struct UiDraw {
    const Image* image;
    const Text* text;
  };
  void collect(const GameObject& object);
  void drawSprite(const SpriteRenderer& renderer, const ViewMapping& view);
  void drawImage(const Image& image, float screenHeight);
  void drawText(const Text& label, float screenWidth, float screenHeight);

  SDL_Renderer* renderer_;
  SdlSpriteTextures sprites_;
  SdlTextTextures texts_;
  const Camera* camera_ = nullptr;
  std::vector<SpriteDraw> spriteDraws_;
  std::vector<UiDraw> uiDraws_;
  SdlCanvasDrawing canvases_{renderer_, sprites_, texts_};
};

}  // namespace engine
