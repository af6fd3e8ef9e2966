#pragma once

// Localized pictures in the scene. Every frame, `test` gives the sprite renderer on its own
// object the sprite authored for the device's system language. Unlike SpriteLocalization it
// has no fallback (any other language leaves the renderer's sprite as it is) and logs
// nothing. Without a sprite renderer on its object it does nothing.

#include "engine/object/ref.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"

class test : public engine::Behaviour {
  ENGINE_CLASS(test, engine::Behaviour)
 public:
  // The renderer whose sprite is set; found again every frame, whatever was authored.
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Sprite> sprite_en;
  engine::Ref<engine::Sprite> sprite_fr;
  engine::Ref<engine::Sprite> sprite_de;
  engine::Ref<engine::Sprite> sprite_es;
  engine::Ref<engine::Sprite> sprite_pt;

  static void DeclareFields(engine::FieldList<test>& fields) {
    fields.stored<&test::spriteRenderer>("spriteRenderer")
        .stored<&test::sprite_en>("sprite_en")
        .stored<&test::sprite_fr>("sprite_fr")
        .stored<&test::sprite_de>("sprite_de")
        .stored<&test::sprite_es>("sprite_es")
        .stored<&test::sprite_pt>("sprite_pt");
  }

 protected:
  void Update() override;
};
