#pragma once

#include "engine/base/color.h"
#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

// Draws a sprite in the scene (outside the UI) at its object's transform.
class SpriteRenderer : public Behaviour {
  ENGINE_CLASS(SpriteRenderer, Behaviour)
 public:
  // The sprite drawn; none draws nothing.
  const Ref<Sprite>& sprite() const { return sprite_; }
  void setSprite(Ref<Sprite> value) { sprite_ = value; }
  // Multiplies the sprite's colours; `a` is the opacity. White and opaque by default.
  Rgba color;

  static void DeclareFields(FieldList<SpriteRenderer>& fields) {
    fields.stored<&SpriteRenderer::sprite_>("sprite")
        .stored<&SpriteRenderer::color>("color")
        .property<&SpriteRenderer::sprite, &SpriteRenderer::setSprite>("sprite");
  }

 private:
  Ref<Sprite> sprite_;
};

}  // namespace engine
