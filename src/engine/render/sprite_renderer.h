#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

// Draws a sprite in the scene (outside the UI) at its object's transform. Sprites are drawn
// back to front by sortingOrder (higher in front), then by world z (larger is farther), then
// in scene order.
class SpriteRenderer : public Behaviour {
  ENGINE_CLASS(SpriteRenderer, Behaviour)
 public:
  // The sprite drawn; none draws nothing.
  const Ref<Sprite>& sprite() const { return sprite_; }
  void setSprite(Ref<Sprite> value) { sprite_ = value; }
  // Multiplies the sprite's colours; `a` is the opacity. White and opaque by default.
  Rgba color;
  int32_t sortingOrder = 0;

  static void DeclareFields(FieldList<SpriteRenderer>& fields) {
    fields.stored<&SpriteRenderer::sprite_>("sprite")
        .stored<&SpriteRenderer::color>("color")
        .stored<&SpriteRenderer::sortingOrder>("sortingOrder")
        .property<&SpriteRenderer::sprite, &SpriteRenderer::setSprite>("sprite");
  }

 private:
  Ref<Sprite> sprite_;
};

}  // namespace engine
