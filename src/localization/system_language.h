#pragma once

// The device's system language and the choice of language that follows from it.
//
// On this platform the system language is the locale of the process: the first of an override
// (the player's --language), LC_ALL, LC_MESSAGES, LANG and LANGUAGE that is set and not empty
// decides; later ones are not consulted. A value may be a locale ("fr_FR.UTF-8", "pt_BR",
// "de-DE", "sr_RS@latin"), a language code ("fr", "fra"), a language name in English ("french",
// "French"), or a colon-separated list ("fr:en", as LANGUAGE holds), of which the first entry
// counts. Letter case does not matter. "C" and "POSIX" choose no language: they give Other, named
// "Unknown", as does anything not recognised and the case where nothing is set at all.

#include <functional>
#include <string_view>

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

// Reads an environment variable: its value, or null when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The device's language from override (empty for none) and the given environment.
DeviceLanguage detectDeviceLanguage(std::string_view overrideValue,
                                    const EnvironmentReader& environment);

// The device's language from override (empty for none) and the process environment.
DeviceLanguage detectDeviceLanguage(std::string_view overrideValue);

// The device's language as the running application sees it: the player's --language when
// given, otherwise the process locale. Asked afresh on every call.
DeviceLanguage deviceLanguage();

// The language key of the translation table for a system language; English for Other.
std::string_view languageKey(SystemLanguage language);

// The information line written when the text language is chosen.
std::string_view textLanguageLine(SystemLanguage language);

// The information line written when a sprite is chosen by the language. Its fallback line
// differs from the text one: " no supported language. reverting to EN ".
std::string_view spriteLanguageLine(SystemLanguage language);

}  // namespace localization
