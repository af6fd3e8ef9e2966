#pragma once

// Draws the active scene of a world onto an SDL renderer (a window's, or a software renderer
// on a surface for screenshots and tests). The story's screen (Letterbox) is drawn scaled to
// fit the target, centred, with black bars on the sides left over. What it draws, back to
// front:
// [x] the background: one clear colour over the story's screen
// [x] sprite renderers of active objects, through the first enabled camera (tree order; the
//     default view when none): centred on their world position, sized by their sprite's
//     pixels (kSpritePixelsPerUnit) times the world scale, turned by the world rotation,
//     mirrored by negative scales, tinted and faded by their colour; ordered by sortingOrder
//     (higher in front), then world z (larger is farther away), then tree order
// [x] UI images and texts, in tree order over the scene: centred on their localPosition in
//     story pixels from the bottom-left, turned by localRotation; images at their sprite's
//     pixel size times localScale and tinted by their colour; texts in their box (Text), in
//     their colour and font size
// [x] canvases over all that (sdl_canvas_drawing.h); the objects under a canvas are drawn
//     only there
// [ ] camera depth, rotation and viewport rectangles; several cameras
// [ ] sorting layers, canvas anchors
// Nothing is drawn outside the story's screen, and each pixel once: the copies are recorded
// first (SdlDrawList), so the background and whatever an opaque full-screen picture hides are
// not drawn, and a frame whose copies equal the last drawn ones can be left undrawn
// (drawIfChanged). A frame that changes nothing allocates nothing: the lists below keep their
// capacity and textures are cached (sprites per asset, texts per label, content and size).

#include <cstdint>
#include <filesystem>
#include <vector>

#include <SDL.h>

#include "engine/camera/letterbox.h"
#include "engine/camera/view_mapping.h"
#include "engine/sdl/sdl_canvas_drawing.h"
#include "engine/sdl/sdl_draw_list.h"
#include "engine/sdl/sdl_sprite_textures.h"
#include "engine/sdl/sdl_text_textures.h"

namespace engine {

class Camera;
class GameObject;
class Image;
class Sprite;
class SpriteRenderer;
class Text;
class World;

class SdlSceneRenderer {
 public:
  static constexpr SDL_Color kBackground{32, 34, 40, 255};
  static constexpr SDL_Color kBars{0, 0, 0, 255};
  // Pixels kept free on each side of a text without a width of its own.
  static constexpr float kTextMargin = 16;

  // `fontFile`: the story's font for UI texts; empty for the system's.
  explicit SdlSceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile = {});

  // Draws the frame into the renderer's target; presenting it is the caller's business.
  // The story's screen is placed by `frame`; without one it fills the whole target.
  void draw(const World& world, const Letterbox& frame);
  void draw(const World& world);
  // Draws the frame only when it differs from the one drawn last (or that was invalidated);
  // returns whether it drew.
  bool drawIfChanged(const World& world, const Letterbox& frame);
  // The target's pixels were lost (an exposed or resized window): the next frame draws.
  void invalidate() { invalidated_ = true; }
  // Makes the sprite's texture ahead, filled `bytes` a frame by continueUploads, so that the
  // frame that first shows it only draws it.
  void prepare(const Sprite& sprite) { sprites_.prepare(sprite); }
  void continueUploads(std::size_t bytes) { sprites_.continueUploads(bytes); }
  // Forgets every texture; they are made again as needed (after the renderer lost them).
  void dropTextures();

  const SdlSpriteTextures& spriteTextures() const { return sprites_; }
  const SdlTextTextures& textTextures() const { return texts_; }

 private:
  struct SpriteDraw {
    std::int32_t sortingOrder;
    float depth;
    std::uint32_t order;
    const SpriteRenderer* renderer;
  };
  struct UiDraw {
    const Image* image;
    const Text* text;
  };
  void record(const World& world, const Letterbox& frame);
  void execute();
  static bool sameFrame(const Letterbox& a, const Letterbox& b);
  static std::uint64_t spriteContent(std::uint64_t serial) { return serial << 1; }
  static std::uint64_t textContent(std::uint64_t version) { return (version << 1) | 1; }
  void collect(const GameObject& object);
  void drawSprite(const SpriteRenderer& renderer, const ViewMapping& view);
  void drawImage(const Image& image);
  void drawText(const Text& label);
  // A rectangle of story pixels (top-left origin) centred on `centre`, in target pixels.
  SDL_FRect onTarget(Vector2 centre, float width, float height) const;
  void clipTo(const SDL_FRect& area);

  SDL_Renderer* renderer_;
  SdlSpriteTextures sprites_;
  SdlTextTextures texts_;
  const Camera* camera_ = nullptr;
  Letterbox frame_;
  SDL_Rect screen_{};  // the story's screen in target pixels
  std::vector<SpriteDraw> spriteDraws_;
  std::vector<UiDraw> uiDraws_;
  SdlDrawList list_;   // the frame being drawn
  SdlDrawList shown_;  // the frame drawn last
  Letterbox shownFrame_;
  bool invalidated_ = true;
  SdlCanvasDrawing canvases_{list_, sprites_, texts_};
};

}  // namespace engine
