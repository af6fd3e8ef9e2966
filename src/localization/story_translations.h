#pragma once

// The translation table of the story being played: read from the story's resources when the
// texts are first needed, and checked when the story is opened so that a broken table stops
// the story before it plays.

#include "engine/base/result.h"
#include "localization/translation_table.h"

namespace engine {
class World;
}

namespace localization {

// Reads the table from world's resources: the text asset "Translations" (the story's
// Resources/Translations.json, or one put into the store under that name). The error names
// Resources/Translations.json and says what is wrong: no world, no such file, or where the
// file breaks the table's rules.
engine::Result<TranslationTable> readStoryTranslations(engine::World* world);

}  // namespace localization
