/*
 * Slides the content object each frame to a height derived from a remembered base, so repeated
 * updates do not add up.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/scene/game_object.h"

ENGINE_DEFINE_CLASS(engine::ScrollView, "engine.ScrollView")

namespace engine {

void ScrollView::Update() {
  GameObject* shown = content.get();
  if (shown == nullptr) return;
  Transform& transform = shown->transform();
  if (!placed_) {
    baseY_ = transform.localPosition.y;
    placed_ = true;
  }
  const float position = std::clamp(verticalPosition, 0.0f, 1.0f);
  // With scrollHeight 400, a verticalPosition of 0.25 puts the content 300 above baseY_.
  transform.localPosition.y = baseY_ + (1 - position) * scrollHeight;
}

}  // namespace engine
