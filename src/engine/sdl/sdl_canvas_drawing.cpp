/*
 * Turns the canvases of a world into texture copies in the frame's draw list; nothing reaches the
 * renderer here. draw() collects the canvases that show, sorts them and walks the object tree
 * under each. For every image or text on the way, drawTree() gets a placement from placeOnCanvas()
 * and a texture from one of the two caches, and rectFor() maps the placement into the window.
 * Later copies lie on top, so the order of the walk is the order of layering.
 */
#include "engine/sdl/sdl_canvas_drawing.h"

#include "engine/base/pixel_cast.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/sdl/sdl_draw_list.h"
#include "engine/sdl/sdl_sprite_textures.h"
#include "engine/sdl/sdl_text_textures.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace engine {
namespace {

constexpr float kTextMargin = 16;  // pixels kept free on each side of wrapped text

// Clamping comes first, so a part outside 0 to 1 saturates instead of wrapping round in the cast;
// 0.5 becomes 128.
Uint8 byte(float part) {
  return static_cast<Uint8>(std::lround(std::clamp(part, 0.0f, 1.0f) * 255.0f));
}

// A negative scale mirrors the picture. rectFor() drops the sign, so it takes effect only through
// these flags.
SDL_RendererFlip flipFor(Vector2 scale) {
  int flip = SDL_FLIP_NONE;
  if (scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(flip);
}

// A placement's rectangle in window pixels (origin top-left); width and height are in window
// pixels already.
SDL_FRect rectFor(const UiPlacement& placement, float width, float height, const Letterbox& frame) {
  const float w = width * std::abs(placement.scale.x);
  const float h = height * std::abs(placement.scale.y);
  // Placements count y upwards and the window counts it downwards: on a story screen 768 high, a
  // centre at y 100 goes into toWindow() as 668.
  const Vector2 centre =
      frame.toWindow({placement.centre.x, frame.storySize.y - placement.centre.y});
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

}  // namespace

void SdlCanvasDrawing::draw(const World& world, const Letterbox& frame) {
  // The pointers are borrowed from the world, so they are gathered afresh on each call.
  canvases_.clear();
  world.forEachActiveComponent<Canvas>([this](const Canvas& canvas) {
    if (canvas.shows()) canvases_.push_back(&canvas);
  });
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (const Canvas* canvas : canvases_) drawTree(*canvas->gameObject(), frame);
}

void SdlCanvasDrawing::drawTree(const GameObject& object, const Letterbox& frame) {
  // Returning here hides the whole subtree, so activeSelf() is enough for a child: the walk
  // reaches it only through active parents.
  if (!object.isAlive() || !object.activeSelf()) return;
  UiPlacement placement;
  const Vector2 screen = frame.storySize;
  for (const auto& component : object.components()) {
    if (!component->isAlive() || !component->isEnabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      const Sprite* sprite = image->sprite().get();
      const SdlSpriteTextures::Texture texture =
          sprite ? sprites_.get(*sprite) : SdlSpriteTextures::Texture{};
      if (texture.texture == nullptr || !placeOnCanvas(object, screen, placement)) continue;
      const SDL_FRect rect = rectFor(placement, static_cast<float>(sprite->width) * frame.scale,
                                     static_cast<float>(sprite->height) * frame.scale, frame);
      // Shifting the serial left leaves the low bit 0, while texts set it: serial 5 gives 10 and
      // text version 5 gives 11, so the two numberings cannot collide. The rotation is negated
      // because SDL turns clockwise for positive angles.
      list_.copy(texture.texture, texture.serial << 1, texture.opaque, rect, -placement.rotation,
                 flipFor(placement.scale),
                 {byte(image->color.r), byte(image->color.g), byte(image->color.b),
                  byte(image->color.a * placement.alpha)});
    } else if (const auto* label = dynamic_cast<const Text*>(component.get())) {
      if (!placeOnCanvas(object, screen, placement)) continue;
      // A text without a box wraps to the screen's width. Glyphs are drawn at the size they
      // are shown, so scaled-up text stays sharp.
      const float boxWidth = label->size.x > 0 ? label->size.x : screen.x - 2 * kTextMargin;
      // Box sizes are story pixels, the texture's are window pixels: without a box, a screen 1024
      // wide leaves 992, which at scale 1.5 wraps at 1488.
      const int wrapWidth = std::max(1, roundedPixel(boxWidth * frame.scale));
      const int pixelSize =
          std::max(1, roundedPixel(static_cast<float>(label->fontSize) * frame.scale));
      const float boxHeight = label->size.y > 0 ? label->size.y : screen.y;
      const SdlTextTextures::Image text = texts_.get(
          *label, wrapWidth, pixelSize, std::max(1, roundedPixel(boxHeight * frame.scale)));
      if (text.texture == nullptr) continue;
      // Unlike a sprite's size, the text's is not multiplied by frame.scale, which already went
      // into its font size and wrap width.
      const SDL_FRect rect = rectFor(placement, static_cast<float>(text.width),
                                     static_cast<float>(text.height), frame);
      // Texts keep the colour modulation their texture has (white).
      list_.copy(text.texture, (text.version << 1) | 1, false, rect, -placement.rotation,
                 flipFor(placement.scale), {255, 255, 255, byte(placement.alpha)});
    }
  }
  // Children come after the object's own components and so cover them. Skipping a nested canvas
  // keeps its subtree from being recorded twice.
  for (size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    if (child.GetComponent<Canvas>() != nullptr) continue;  // draws in its own turn
    drawTree(child, frame);
  }
}

}  // namespace engine
