/*
 * Looks up the image widget and the language anew on each update and gives the widget the matching
 * sprite, so a widget swapped at run time is picked up on the next call. The only state the logic
 * relies on between calls is the flag that limits the warning.
 */
#include "localization/sprite_localization.h"

#include <string>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "localization/book_languages.h"
#include "localization/system_language.h"

ENGINE_DEFINE_CLASS(SpriteLocalization, "SpriteLocalization")

void SpriteLocalization::Update() {
  engine::Image* found = gameObject()->GetComponentInChildren<engine::Image>(true);
  // Stored before the null test, so the field is cleared when the widget is gone.
  image = found;
  if (found == nullptr) {
    if (!warnedNoImage_) {
      log().warning("SpriteLocalization on \"" + gameObject()->name() +
                    "\" has no Image on its object or below it; no sprite is set");
      // Never reset, so a widget that appears and later vanishes brings no second warning.
      warnedNoImage_ = true;
    }
    return;
  }

  const localization::SystemLanguage language = localization::bookDeviceLanguage(*world()).language;
  log().info(localization::spriteLanguageLine(language));
  switch (language) {
    case localization::SystemLanguage::French:
      found->setSprite(sprite_fr);
      break;
    case localization::SystemLanguage::German:
      found->setSprite(sprite_de);
      break;
    case localization::SystemLanguage::Spanish:
      found->setSprite(sprite_es);
      break;
    case localization::SystemLanguage::Portuguese:
      found->setSprite(sprite_pt);
      break;
    case localization::SystemLanguage::English:
    case localization::SystemLanguage::Other:
      found->setSprite(sprite_en);
      break;
  }
}
