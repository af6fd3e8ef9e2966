/*
 * Computes where a widget lands on the screen and which object lies under a pointer position. Both
 * rest on walks up the parents that stop at the first live canvas, gathering UI group settings on
 * the way. The pointer search goes down each shown canvas, places every candidate image with
 * placeOnCanvas, and then climbs from the winning image to an object that handles pointer events.
 * Nothing is cached, so each query reflects the current scene.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event_relay.h"
#include "engine/ui/ui_group.h"

namespace engine {
namespace {

// A canvas that is alive but not showing is still returned, so it still ends the walk up;
// placeOnCanvas tests shows() afterwards.
const Canvas* canvasOn(const GameObject& object) {
  const auto* canvas = object.GetComponent<Canvas>();
  return canvas != nullptr && canvas->isAlive() ? canvas : nullptr;
}

// A disabled group counts as no group at all.
const UIGroup* groupOn(const GameObject& object) {
  const auto* group = object.GetComponent<UIGroup>();
  return group != nullptr && group->isAlive() && group->enabled ? group : nullptr;
}

struct CanvasMapping {
  float factor = 1;
  Vector2 offset;
};

CanvasMapping mappingOf(const Canvas& canvas, Vector2 screen) {
  const Vector2 reference = canvas.referenceResolution;
  CanvasMapping mapping;
  // The smaller ratio fits the whole reference area on the screen and the rest is split evenly: a
  // 1000 x 500 reference on a 2000 x 1500 screen gives min(2, 3) = 2 and the offset (0, 250).
  mapping.factor = std::min(screen.x / reference.x, screen.y / reference.y);
  mapping.offset = {(screen.x - reference.x * mapping.factor) / 2,
                    (screen.y - reference.y * mapping.factor) / 2};
  return mapping;
}

bool contains(const UiPlacement& placement, const Image& image, Vector2 point) {
  const Sprite* sprite = image.sprite().get();
  if (sprite == nullptr) return false;
  // The scale may be negative for a mirrored sprite, hence abs: width 100 at scale -0.5 reaches 25
  // pixels to either side of the centre.
  const float halfWidth = static_cast<float>(sprite->width) * std::abs(placement.scale.x) / 2;
  const float halfHeight = static_cast<float>(sprite->height) * std::abs(placement.scale.y) / 2;
  return std::abs(point.x - placement.centre.x) <= halfWidth &&
         std::abs(point.y - placement.centre.y) <= halfHeight;
}

bool hasPointerHandler(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (component->isAlive() &&
        (component->isA(Button::StaticClass()) || component->isA(UIEventRelay::StaticClass())))
      return true;
  }
  return false;
}

// The last image hit in draw order below `object` (itself included), or null.
const GameObject* lastHit(const GameObject& object, Vector2 screen, Vector2 point) {
  // An inactive object hides its whole subtree, whereas a disabled image only drops itself and its
  // children are still searched.
  if (!object.isAlive() || !object.activeSelf()) return nullptr;
  const GameObject* hit = nullptr;
  if (const auto* image = object.GetComponent<Image>();
      image && image->isAlive() && image->enabled) {
    UiPlacement placement;
    if (placeOnCanvas(object, screen, placement) && placement.blocksRaycasts &&
        contains(placement, *image, point))
      hit = &object;
  }
  for (size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    // A nested canvas draws on its own, in its own order.
    if (canvasOn(child) != nullptr) continue;
    // Later hits replace earlier ones, so a child wins over its parent and a later sibling over an
    // earlier one.
    if (const GameObject* found = lastHit(child, screen, point)) hit = found;
  }
  return hit;
}

}  // namespace

bool placeOnCanvas(const GameObject& object, Vector2 screenSize, UiPlacement& placement) {
  placement = {};
  Vector3 position;
  Vector2 scale{1, 1};
  float rotation = 0;
  const GameObject* canvasObject = nullptr;
  for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
    if (const UIGroup* group = groupOn(*at)) {
      placement.alpha *= group->alpha;
      placement.blocksRaycasts = placement.blocksRaycasts && group->blocksRaycasts;
      placement.interactable = placement.interactable && group->interactable;
    }
    // Tested after the group, so a group on the canvas object itself counts, and before the
    // transform, so the canvas object's own position and scale do not.
    if (const Canvas* canvas = canvasOn(*at)) {
      placement.canvas = canvas;
      canvasObject = at;
      break;
    }
    const Transform& transform = at->transform();
    position = position + transform.localPosition;
    scale = {scale.x * transform.localScale.x, scale.y * transform.localScale.y};
    rotation += transform.localRotation;
  }
  // On false, `placement` still holds the group values gathered on the way up, while centre, scale
  // and rotation keep their defaults.
  if (canvasObject == nullptr || !placement.canvas->shows()) return false;
  const CanvasMapping mapping = mappingOf(*placement.canvas, screenSize);
  // With factor 2 and offset (0, 250), the reference position (100, 50) lands on screen pixel
  // (200, 350).
  placement.centre = {mapping.offset.x + position.x * mapping.factor,
                      mapping.offset.y + position.y * mapping.factor};
  placement.scale = {scale.x * mapping.factor, scale.y * mapping.factor};
  placement.rotation = rotation;
  return true;
}

GameObject* uiObjectAt(const World& world, Vector2 inputPixels) {
  const Vector2 screen = world.input().screenSize;
  const GameObject* best = nullptr;
  int32_t bestOrder = 0;
  // Scene order: of two canvases with one sorting order, the later one is in front.
  world.forEachActiveComponent<Canvas>([&](const Canvas& canvas) {
    // The strict comparison lets a canvas of equal order through to replace the best hit. A canvas
    // with no hit leaves the best as it was, so the pointer reaches the canvases behind it.
    if (!canvas.shows() || (best != nullptr && canvas.sortingOrder < bestOrder)) return;
    if (const GameObject* hit = lastHit(*canvas.gameObject(), screen, inputPixels)) {
      best = hit;
      bestOrder = canvas.sortingOrder;
    }
  });
  if (best == nullptr) return nullptr;
  for (const GameObject* at = best; at != nullptr; at = at->parent()) {
    if (hasPointerHandler(*at)) return const_cast<GameObject*>(at);
    // Checked after the handler test, so a handler on the canvas object itself is still found.
    if (canvasOn(*at) != nullptr) break;
  }
  return const_cast<GameObject*>(best);
}

// The first enabled group that is not interactable decides; an object without groups may react.
bool uiInteractable(const GameObject& object) {
  for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
    if (const UIGroup* group = groupOn(*at); group && !group->interactable) return false;
    if (canvasOn(*at) != nullptr) break;
  }
  return true;
}

}  // namespace engine
