#pragma once

// The device's system language and the choice of language that follows from it.
//
// The system language is the first of the languages the platform says the person prefers
// (the headless platform: the player's --language or English; the SDL platform: the
// player's --language or the system's). A value may be a locale ("fr_FR.UTF-8", "pt_BR",
// "de-DE", "sr_RS@latin"), a language code ("fr", "fra"), a language name in English ("french",
// "French"), or a colon-separated list ("fr:en", as LANGUAGE holds), of which the first entry
// counts. Letter case does not matter. "C" and "POSIX" choose no language: they give Other, named
// "Unknown", as does anything not recognised and the case where nothing is set at all.

#include <string_view>

#include "engine/platform/device_facts.h"

namespace localization {

enum class SystemLanguage { English, French, German, Spanish, Portuguese, Other };

struct DeviceLanguage {
  SystemLanguage language = SystemLanguage::Other;
  // The language's name in English, as the log shows it: "French", "Italian", or "Unknown".
  // Points at static text, so finding the language allocates nothing.
  std::string_view name = "Unknown";

  bool operator==(const DeviceLanguage&) const = default;
};

// The language that one locale string, code or name stands for.
DeviceLanguage languageFromLocale(std::string_view value);

// The device's language as a story sees it: the first of the platform's preferred languages
// (the player's --language, or the system's). Other when it states none or none is
// recognised.
DeviceLanguage deviceLanguage(const engine::DeviceFacts& device);

// The language key of the translation table for a system language; English for Other.
std::string_view languageKey(SystemLanguage language);

// The information line written when the text language is chosen.
std::string_view textLanguageLine(SystemLanguage language);

// The information line written when a sprite is chosen by the language. Its fallback line
// differs from the text one: " no supported language. reverting to EN ".
std::string_view spriteLanguageLine(SystemLanguage language);

}  // namespace localization
