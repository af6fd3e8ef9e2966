#pragma once

#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace lorekit_player {

// A --language value the story can play: one of the five codes ("en", "fr", "de", "es",
// "pt") or language keys ("english", ...). Anything else is an error naming the choices.
engine::Status checkLanguageOption(std::string_view language);

}  // namespace lorekit_player
