#pragma once

#include <string>
#include <string_view>

#include "engine/base/result.h"
#include "engine/platform/device_facts.h"

namespace lorekit_player {

// A --language value the story can play: one of the five codes ("en", "fr", "de", "es",
// "pt") or language keys ("english", ...). Anything else is an error naming the choices.
engine::Status checkLanguageOption(std::string_view language);

// Puts a --date value ("YYYY-MM-DD", a real day of the calendar) into the facts.
engine::Status applyDateOption(std::string_view date, engine::DeviceFacts& facts);

}  // namespace lorekit_player
