#pragma once

// Localized pictures in the UI. Every frame, SpriteLocalization gives the first UI image
// widget on its own object (or, failing that, below it, inactive children included) the
// sprite authored for the device's system language, and logs which language it found. Any
// language other than the five supported ones gets the English sprite.
//
// Without an image widget it does nothing but log one warning naming its object, the first
// time it looks; it keeps looking every frame and takes up a widget that appears later.

#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

class SpriteLocalization : public engine::Behaviour {
  ENGINE_CLASS(SpriteLocalization, engine::Behaviour)
 public:
  // The widget whose sprite is set; found again every frame, whatever was authored.
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Sprite> sprite_en;  // also the fallback
  engine::Ref<engine::Sprite> sprite_fr;
  engine::Ref<engine::Sprite> sprite_de;
  engine::Ref<engine::Sprite> sprite_es;
  engine::Ref<engine::Sprite> sprite_pt;

  static void DeclareFields(engine::FieldList<SpriteLocalization>& fields) {
    fields.stored<&SpriteLocalization::image>("image")
        .stored<&SpriteLocalization::sprite_en>("sprite_en")
        .stored<&SpriteLocalization::sprite_fr>("sprite_fr")
        .stored<&SpriteLocalization::sprite_de>("sprite_de")
        .stored<&SpriteLocalization::sprite_es>("sprite_es")
        .stored<&SpriteLocalization::sprite_pt>("sprite_pt");
  }

 protected:
  void Update() override;

 private:
  bool warnedNoImage_ = false;
};
