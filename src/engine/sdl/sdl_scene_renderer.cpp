#include "engine/sdl/sdl_scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

constexpr float kTextMargin = 16;  // pixels kept free on each side of wrapped text

SDL_RendererFlip flipFor(Vector3 scale) {
  int flip = SDL_FLIP_NONE;
  if (scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(flip);
}

// Degrees counter-clockwise (the scene's) to SDL's clockwise.
double sdlAngle(float degrees) {
  return -static_cast<double>(degrees);
}

SDL_FRect centredRect(Vector2 centre, float width, float height) {
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer), texts_(renderer) {
  spriteDraws_.reserve(256);
  uiDraws_.reserve(256);
}

namespace {

// Textures are shared by every renderer of a sprite, so each draw sets its own colour.
void applyColour(SDL_Texture* texture, const Rgba& colour) {
  auto byte = [](float part) {
    return static_cast<Uint8>(std::lround(std::clamp(part, 0.0f, 1.0f) * 255.0f));
  };
  SDL_SetTextureColorMod(texture, byte(colour.r), byte(colour.g), byte(colour.b));
  SDL_SetTextureAlphaMod(texture, byte(colour.a));
}

}  // namespace

void SdlSceneRenderer::draw(const World& world) {
  sprites_.releaseDead();
  texts_.releaseDead();
  camera_ = nullptr;
  spriteDraws_.clear();
  uiDraws_.clear();
  for (size_t i = 0; i < world.rootCount(); ++i) collect(*world.rootAt(i));

  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const auto screenWidth = static_cast<float>(width);
  const auto screenHeight = static_cast<float>(height);

  SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  SDL_RenderClear(renderer_);

  const ViewMapping view = viewFor(camera_, screenWidth, screenHeight);
  std::sort(spriteDraws_.begin(), spriteDraws_.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const SpriteDraw& sprite : spriteDraws_) drawSprite(*sprite.renderer, view);
  for (const UiDraw& widget : uiDraws_) {
    if (widget.image != nullptr) drawImage(*widget.image, screenHeight);
    if (widget.text != nullptr) drawText(*widget.text, screenWidth, screenHeight);
  }
  canvases_.draw(world, screenWidth, screenHeight);
}

void SdlSceneRenderer::collect(const GameObject& object) {
  // Objects destroyed this frame are still in the tree until its end, but already dead.
  if (!object.isAlive() || !object.activeSelf()) return;
  if (object.GetComponent<Canvas>() != nullptr) return;  // drawn with its canvas
  for (const auto& component : object.components()) {
    if (!component->isAlive() || !component->isEnabled()) continue;
    const Component* c = component.get();
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
      spriteDraws_.push_back({object.transform().position().z,
                              static_cast<std::uint32_t>(spriteDraws_.size()), sprite});
    } else if (auto* image = dynamic_cast<const Image*>(c)) {
      uiDraws_.push_back({image, nullptr});
    } else if (auto* text = dynamic_cast<const Text*>(c)) {
      uiDraws_.push_back({nullptr, text});
    } else if (auto* camera = dynamic_cast<const Camera*>(c); camera && camera_ == nullptr) {
      camera_ = camera;
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i));
}

void SdlSceneRenderer::drawSprite(const SpriteRenderer& renderer, const ViewMapping& view) {
  const Sprite* sprite = renderer.sprite().get();
  if (sprite == nullptr) return;
  SDL_Texture* texture = sprites_.get(*sprite);
  if (texture == nullptr) return;
  const Transform& transform = renderer.transform();
  const Vector3 scale = transform.lossyScale();
  const SDL_FRect rect =
      centredRect(view.worldToScreen(transform.position()),
                  view.spriteToScreen(static_cast<float>(sprite->width)) * std::abs(scale.x),
                  view.spriteToScreen(static_cast<float>(sprite->height)) * std::abs(scale.y));
  applyColour(texture, renderer.color);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &rect, sdlAngle(transform.rotation()), nullptr,
                    flipFor(scale));
}

void SdlSceneRenderer::drawImage(const Image& image, float screenHeight) {
  const Sprite* sprite = image.sprite().get();
  if (sprite == nullptr) return;
  SDL_Texture* texture = sprites_.get(*sprite);
  if (texture == nullptr) return;
  const Transform& transform = image.transform();
  const Vector3 scale = transform.localScale;
  const SDL_FRect rect = centredRect(uiToScreen(transform.localPosition, screenHeight),
                                     static_cast<float>(sprite->width) * std::abs(scale.x),
                                     static_cast<float>(sprite->height) * std::abs(scale.y));
  applyColour(texture, image.color);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &rect, sdlAngle(transform.localRotation), nullptr,
                    flipFor(scale));
}

void SdlSceneRenderer::drawText(const Text& label, float screenWidth, float screenHeight) {
  const int wrapWidth = std::max(1, static_cast<int>(screenWidth - 2 * kTextMargin));
  const SdlTextTextures::Image image = texts_.get(label, wrapWidth);
  if (image.texture == nullptr) return;
  const Transform& transform = label.transform();
  const Vector3 scale = transform.localScale;
  const SDL_FRect rect = centredRect(uiToScreen(transform.localPosition, screenHeight),
                                     static_cast<float>(image.width) * std::abs(scale.x),
                                     static_cast<float>(image.height) * std::abs(scale.y));
  SDL_RenderCopyExF(renderer_, image.texture, nullptr, &rect, sdlAngle(transform.localRotation),
                    nullptr, flipFor(scale));
}

void SdlSceneRenderer::dropTextures() {
  sprites_.clear();
  texts_.clear();
}

}  // namespace engine
