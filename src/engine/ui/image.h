#pragma once

#include "engine/base/color.h"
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
  // Multiplies the sprite's colours; `a` is the opacity. White and opaque by default.
  Rgba color;
  // Meant to overlap the other UI elements shown with it (a panel over the page, a badge on a
  // corner); `lorekit check` does not report it.
  bool mayOverlap = false;

  static void DeclareFields(FieldList<Image>& fields) {
    fields.stored<&Image::sprite_>("sprite")
        .stored<&Image::color>("color")
        .stored<&Image::mayOverlap>("mayOverlap")
        .property<&Image::sprite, &Image::setSprite>("sprite");
  }

 private:
  Ref<Sprite> sprite_;
};

}  // namespace engine
