/*
 * Fetches the sprite renderer and the language on each update and assigns the sprite that belongs
 * to the language, so nothing has to be remembered from one call to the next.
 */
#include "localization/test.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "localization/book_languages.h"
#include "localization/system_language.h"

ENGINE_DEFINE_CLASS(test, "test")

void test::Update() {
  engine::SpriteRenderer* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  // Assigned even when null, so the field does not keep a renderer that the object has lost.
  spriteRenderer = renderer;
  if (renderer == nullptr) return;

  switch (localization::bookDeviceLanguage(*world()).language) {
    case localization::SystemLanguage::English:
      renderer->setSprite(sprite_en);
      break;
    case localization::SystemLanguage::French:
      renderer->setSprite(sprite_fr);
      break;
    case localization::SystemLanguage::German:
      renderer->setSprite(sprite_de);
      break;
    case localization::SystemLanguage::Spanish:
      renderer->setSprite(sprite_es);
      break;
    case localization::SystemLanguage::Portuguese:
      renderer->setSprite(sprite_pt);
      break;
    case localization::SystemLanguage::Other:
      break;
  }
}
