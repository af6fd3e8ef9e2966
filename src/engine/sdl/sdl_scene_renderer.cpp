/*
 * Draws a world in two steps: record() turns it into a list of texture copies, and execute() sends
 * that list to SDL. Recording walks the object tree into sprite and UI lists, sorts the sprites,
 * and adds sprites, UI and canvases to the list in that order, back to front. The split lets
 * drawIfChanged() compare the new list with the one last drawn and skip SDL altogether. Positions
 * go from world or UI coordinates to story pixels, and from there through the letterbox to target
 * pixels.
 */
#include "engine/sdl/sdl_scene_renderer.h"

#include "engine/base/pixel_cast.h"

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

constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 200;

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

// Textures are shared by every renderer of a sprite, so each draw sets its own colour.
SDL_Color colourOf(const Rgba& colour) {
  // Clamped first, because a part above 1 would wrap around in eight bits: 1.5 gives 255, and 0.5
  // gives 127.5, rounded to 128.
  auto byte = [](float part) {
    return static_cast<Uint8>(std::lround(std::clamp(part, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

int roundedPixels(float value) {
  return roundedPixel(value);
}

}  // namespace

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), sprites_(renderer), texts_(renderer, std::move(fontFile)) {
  spriteDraws_.reserve(256);
  uiDraws_.reserve(256);
}

void SdlSceneRenderer::draw(const World& world) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Vector2 target{static_cast<float>(width), static_cast<float>(height)};
  draw(world, Letterbox::fit(target, target));
}

void SdlSceneRenderer::draw(const World& world, const Letterbox& frame) {
  record(world, frame);
  execute();
}

// Recording runs in either case; only the SDL drawing is saved. On false, shown_ keeps describing
// what is on the target, and the next record() clears the unused list.
bool SdlSceneRenderer::drawIfChanged(const World& world, const Letterbox& frame) {
  record(world, frame);
  if (!invalidated_ && list_ == shown_ && sameFrame(frame, shownFrame_)) return false;
  execute();
  return true;
}

// The bars and the background are painted outside the list, so a moved or rescaled story screen
// has to be noticed here.
bool SdlSceneRenderer::sameFrame(const Letterbox& a, const Letterbox& b) {
  return a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.scale == b.scale &&
         a.storySize.x == b.storySize.x && a.storySize.y == b.storySize.y;
}

void SdlSceneRenderer::record(const World& world, const Letterbox& frame) {
  sprites_.reportTo(&world.log());
  texts_.reportTo(&world.log());
  // Stale textures go before the new list is built, so that no copy recorded below refers to one
  // that is then destroyed.
  sprites_.releaseDead();
  texts_.releaseDead();
  // Reset each frame, since collect() keeps the first camera it meets and last frame's may be
  // gone.
  camera_ = nullptr;
  spriteDraws_.clear();
  uiDraws_.clear();
  list_.clear();
  for (size_t i = 0; i < world.rootCount(); ++i) collect(*world.rootAt(i));

  frame_ = frame;
  screen_ = {roundedPixels(frame.offsetX), roundedPixels(frame.offsetY),
             roundedPixels(frame.storySize.x * frame.scale),
             roundedPixels(frame.storySize.y * frame.scale)};
  list_.setClip(screen_);

  const ViewMapping view = viewFor(camera_, frame.storySize.x, frame.storySize.y);
  // std::sort does not keep equal elements in place, so the collection order settles ties. With
  // equal sortingOrder, a sprite at z 5 comes before one at z 1 and ends up behind it.
  std::sort(spriteDraws_.begin(), spriteDraws_.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const SpriteDraw& sprite : spriteDraws_) drawSprite(*sprite.renderer, view);
  // Not sorted: collection order is drawing order, so a later widget covers an earlier one. Each
  // entry has just one of the two pointers set.
  for (const UiDraw& widget : uiDraws_) {
    if (widget.image != nullptr) drawImage(*widget.image);
    if (widget.text != nullptr) drawText(*widget.text);
  }
  canvases_.draw(world, frame);
}

void SdlSceneRenderer::execute() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // A clip left on the renderer would cut off the bars, which lie outside the story's screen.
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Each pixel is drawn once: the bars only beside the story's screen, the background only
  // where no opaque picture covers the whole screen, and nothing under such a picture.
  SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
  const int right = screen_.x + screen_.w;
  const int bottom = screen_.y + screen_.h;
  // Top, bottom, left, right. For an 800 x 600 target with a 400 x 600 screen at x 200, the first
  // two have no height and are skipped; the others cover x 0 to 200 and 600 to 800.
  const SDL_Rect bars[] = {{0, 0, width, screen_.y},
                           {0, bottom, width, height - bottom},
                           {0, screen_.y, screen_.x, screen_.h},
                           {right, screen_.y, width - right, screen_.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  // An index equal to the number of copies means that no copy covers the screen: the background is
  // painted and the list runs from its start. Otherwise the list starts at the covering copy.
  const std::size_t first = list_.lastCover(screen_);
  if (first == list_.copies().size()) {
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    SDL_RenderFillRect(renderer_, &screen_);
  }
  list_.execute(renderer_, first == list_.copies().size() ? 0 : first);
  // The drawn list becomes the one to compare with; the older one is cleared and refilled by the
  // next record().
  shown_.swap(list_);
  shownFrame_ = frame_;
  invalidated_ = false;
}

// Walks depth first, parents before children. Returning early leaves out the whole branch, so an
// inactive parent hides its children without their own flags being checked.
void SdlSceneRenderer::collect(const GameObject& object) {
  // Objects destroyed this frame are still in the tree until its end, but already dead.
  if (!object.isAlive() || !object.activeSelf()) return;
  if (object.GetComponent<Canvas>() != nullptr) return;  // drawn with its canvas
  for (const auto& component : object.components()) {
    if (!component->isAlive() || !component->isEnabled()) continue;
    const Component* c = component.get();
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
      // The list's size before the push serves as the sprite's place in tree order.
      spriteDraws_.push_back({sprite->sortingOrder, object.transform().position().z,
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

// Steps back half the scaled size from the centre to the top-left corner: at scale 2, a 10 x 20
// rectangle becomes 20 x 40 and starts 10 pixels left of and 20 above the centre.
SDL_FRect SdlSceneRenderer::onTarget(Vector2 centre, float width, float height) const {
  const Vector2 at = frame_.toWindow(centre);
  const float w = width * frame_.scale;
  const float h = height * frame_.scale;
  return {at.x - w / 2, at.y - h / 2, w, h};
}

void SdlSceneRenderer::drawSprite(const SpriteRenderer& renderer, const ViewMapping& view) {
  const Sprite* sprite = renderer.sprite().get();
  if (sprite == nullptr) return;
  const SdlSpriteTextures::Texture texture = sprites_.get(*sprite);
  if (texture.texture == nullptr) return;
  const Transform& transform = renderer.transform();
  const Vector3 scale = transform.lossyScale();
  // Sizes use the absolute scale because mirroring is passed separately as flip flags; a negative
  // scale must not give a negative width.
  const SDL_FRect rect =
      onTarget(view.worldToScreen(transform.position()),
               view.spriteToScreen(static_cast<float>(sprite->width)) * std::abs(scale.x),
               view.spriteToScreen(static_cast<float>(sprite->height)) * std::abs(scale.y));
  list_.copy(texture.texture, spriteContent(texture.serial), texture.opaque, rect,
             sdlAngle(transform.rotation()), flipFor(scale), colourOf(renderer.color));
}

void SdlSceneRenderer::drawImage(const Image& image) {
  const Sprite* sprite = image.sprite().get();
  if (sprite == nullptr) return;
  const SdlSpriteTextures::Texture texture = sprites_.get(*sprite);
  if (texture.texture == nullptr) return;
  const Transform& transform = image.transform();
  const Vector3 scale = transform.localScale;
  // UI uses the local position, rotation and scale, so a parent's transform does not move it,
  // unlike the sprites above.
  const SDL_FRect rect = onTarget(uiToScreen(transform.localPosition, frame_.storySize.y),
                                  static_cast<float>(sprite->width) * std::abs(scale.x),
                                  static_cast<float>(sprite->height) * std::abs(scale.y));
  list_.copy(texture.texture, spriteContent(texture.serial), texture.opaque, rect,
             sdlAngle(transform.localRotation), flipFor(scale), colourOf(image.color));
}

// Rounds outwards so that partly covered edge pixels stay visible: x 10.4 with width 5.2 spans 10
// to 16. The box is then cut to the story's screen, and one wholly outside becomes an empty clip.
void SdlSceneRenderer::clipTo(const SDL_FRect& area) {
  const int left = floorPixel(area.x);
  const int top = floorPixel(area.y);
  const SDL_Rect box{left, top, ceilPixel(static_cast<double>(area.x) + area.w) - left,
                     ceilPixel(static_cast<double>(area.y) + area.h) - top};
  SDL_Rect clip{};
  if (SDL_IntersectRect(&box, &screen_, &clip) == SDL_FALSE) clip = {0, 0, 0, 0};
  list_.setClip(clip);
}

void SdlSceneRenderer::drawText(const Text& label) {
  // Without a width of its own, a label on a 320 pixel wide story gets 320 - 2 * 16 = 288 pixels.
  // The lower limit of 1 keeps the width positive on very narrow screens.
  const float boxWidth =
      label.size.x > 0 ? label.size.x : std::max(1.0f, frame_.storySize.x - 2 * kTextMargin);
  const int fontSize = std::clamp(label.fontSize, kMinFontSize, kMaxFontSize);
  // Glyphs are drawn at the size they are shown, so scaled-up text stays sharp.
  const SdlTextTextures::Image image = texts_.get(
      label, std::max(1, roundedPixels(boxWidth * frame_.scale)),
      roundedPixels(static_cast<float>(fontSize) * frame_.scale),
      std::max(
          1, roundedPixels((label.size.y > 0 ? label.size.y : frame_.storySize.y) * frame_.scale)));
  if (image.texture == nullptr) return;
  const Transform& transform = label.transform();
  const Vector3 scale = transform.localScale;
  const Vector2 centre = uiToScreen(transform.localPosition, frame_.storySize.y);
  // The image is measured in target pixels, and onTarget() multiplies by the frame's scale again,
  // so that scale is divided out first.
  const float imageWidth = static_cast<float>(image.width) / frame_.scale;
  const float imageHeight = static_cast<float>(image.height) / frame_.scale;
  const float boxHeight = label.size.y > 0 ? label.size.y : imageHeight;
  clipTo(onTarget(centre, boxWidth * std::abs(scale.x), boxHeight * std::abs(scale.y)));
  const SDL_FRect rect =
      onTarget(centre, imageWidth * std::abs(scale.x), imageHeight * std::abs(scale.y));
  // Text numbers are odd and sprite numbers even, so the two never match: 3 gives 7 for a text and
  // 6 for a sprite. A text is passed as not opaque, since what lies behind it shows between the
  // glyphs.
  list_.copy(image.texture, textContent(image.version), false, rect,
             sdlAngle(transform.localRotation), flipFor(scale), colourOf(label.color));
  // Put back, or the copies that follow would be cut to this label's box.
  list_.setClip(screen_);
}

void SdlSceneRenderer::dropTextures() {
  sprites_.clear();
  texts_.clear();
  // Without this an unchanged scene could be skipped although its textures are gone.
  invalidated_ = true;
}

}  // namespace engine
