#pragma once

#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace engine {

// A UI widget that shows a sprite.
class Image : public Behaviour {
  ENGINE_CLASS(Image, Behaviour)
 public:
  // The sprite shown; none shows nothing.
  const Ref<Sprite>& sprite() const { return sprite_; }
  void setSprite(Ref<Sprite> value) { sprite_ = value; }

  static void DeclareFields(FieldList<Image>& fields) {
    fields.stored<&Image::sprite_>("sprite").property<&Image::sprite, &Image::setSprite>("sprite");
  }

 private:
  Ref<Sprite> sprite_;
};

}  // namespace engine
