#pragma once

// The languages a book has. story.json's setting "languages" names them by their language
// keys, separated by spaces or commas ("english french"); without it a book has all five. A
// device language the book lacks is treated as one the player does not support: texts and
// sprites fall back to English, and a `test` component keeps its sprite.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "localization/system_language.h"

namespace engine {
class World;
}

namespace localization {

inline constexpr const char* kLanguagesSetting = "languages";

// The keys a setting names, in its order; an error for an unknown key, a repeat, or a list
// without "english" (the language every other falls back to).
engine::Result<std::vector<std::string>> parseBookLanguages(std::string_view setting);

// The languages a setting names; all five when it is empty or not valid (the story check
// reports that).
std::vector<std::string> bookLanguagesOf(std::string_view setting);

// The device's language as the book of `world` plays it: Other, with the device's name kept,
// when the book lacks it. Allocates nothing: sprite components ask every frame.
DeviceLanguage bookDeviceLanguage(const engine::World& world);

}  // namespace localization
