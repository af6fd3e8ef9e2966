/*
 * Follows a device's language from the locale string to what the localization code uses: reading
 * one string, choosing among the platform's preferred ones, and turning the result into a table
 * key and log lines. No world is stepped, so a failure points at a single function. A detected
 * language has two parts, a supported language or Other, and a name that can still say "Italian"
 * when the first part is Other.
 */
#include "localization/system_language.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless/headless_platform.h"
#include "engine/runtime/runtime.h"

namespace localization {
namespace {

TEST(DeviceLanguageDetection, ReadsLocalesCodesAndNames) {
  struct Case {
    const char* value;
    SystemLanguage language;
    const char* name;
  };
  // Case and surrounding blanks do not matter, and whatever follows the language code is dropped:
  // "de_AT.ISO-8859-1@euro" is read as "de", and "fr:en" as "fr". Other with a real name means a
  // language that is known but not supported; "Unknown" means that none was recognised, as for "C"
  // or an empty string.
  const Case cases[] = {
      {"fr_FR.UTF-8", SystemLanguage::French, "French"},
      {"fr", SystemLanguage::French, "French"},
      {"fr_CA", SystemLanguage::French, "French"},
      {"fra", SystemLanguage::French, "French"},
      {"french", SystemLanguage::French, "French"},
      {"French", SystemLanguage::French, "French"},
      {"de-DE", SystemLanguage::German, "German"},
      {"de_AT.ISO-8859-1@euro", SystemLanguage::German, "German"},
      {"es_ES@euro", SystemLanguage::Spanish, "Spanish"},
      {"ES", SystemLanguage::Spanish, "Spanish"},
      {"pt_BR", SystemLanguage::Portuguese, "Portuguese"},
      {"pt_PT.utf8", SystemLanguage::Portuguese, "Portuguese"},
      {"PORTUGUESE", SystemLanguage::Portuguese, "Portuguese"},
      {"en_GB.UTF-8", SystemLanguage::English, "English"},
      {"fr:en", SystemLanguage::French, "French"},
      {" de ", SystemLanguage::German, "German"},
      {"it_IT.UTF-8", SystemLanguage::Other, "Italian"},
      {"italian", SystemLanguage::Other, "Italian"},
      {"zh_Hans_CN", SystemLanguage::Other, "Chinese"},
      {"C", SystemLanguage::Other, "Unknown"},
      {"C.UTF-8", SystemLanguage::Other, "Unknown"},
      {"POSIX", SystemLanguage::Other, "Unknown"},
      {"xx_YY", SystemLanguage::Other, "Unknown"},
      {"", SystemLanguage::Other, "Unknown"},
  };
  for (const Case& c : cases) {
    // The quotes make an empty value and the blanks around " de " visible in a failure message.
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    EXPECT_EQ(languageFromLocale(c.value), (DeviceLanguage{c.language, c.name}));
  }
}

// Later entries are not tried: with "it_IT" before "fr" the result is Italian, so the game reverts
// to English although French is supported.
TEST(DeviceLanguageDetection, TheFirstLanguageThePlatformPrefersDecides) {
  struct Case {
    const char* what;
    std::vector<std::string> preferred;
    const char* name;
  };
  const Case cases[] = {
      {"first of several", {"pt_BR", "fr_FR", "de"}, "Portuguese"},
      {"an unsupported first is not skipped", {"it_IT", "fr"}, "Italian"},
      {"none stated", {}, "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::HeadlessPlatformSettings settings;
    settings.device.preferredLanguages = c.preferred;
    engine::Runtime runtime({}, std::make_unique<engine::HeadlessPlatform>(settings));
    EXPECT_EQ(deviceLanguage(runtime.platform().device()).name, c.name);
  }
}

TEST(DeviceLanguageDetection, TheMachineIsNeverAskedHeadless) {
  // Whatever this process's locale, a headless run without a language plays in English.
  engine::Runtime runtime;
  // Default settings are not the same as an empty list of languages, which gives "Unknown" in the
  // test above.
  EXPECT_EQ(deviceLanguage(runtime.platform().device()),
            (DeviceLanguage{SystemLanguage::English, "English"}));
}

// Other shares the key "english" with English, so only the log lines tell the two apart. The two
// fallback lines differ in their spaces and full stop, and each is compared exactly.
TEST(DeviceLanguageDetection, ChoosesTheKeyAndTheLinesOfEachLanguage) {
  struct Case {
    SystemLanguage language;
    const char* key;
    const char* textLine;
    const char* spriteLine;
  };
  const Case cases[] = {
      {SystemLanguage::English, "english", "This system is in English. ",
       "This system is in English. "},
      {SystemLanguage::French, "french", "This system is in French. ",
       "This system is in French. "},
      {SystemLanguage::German, "german", "This system is in German. ",
       "This system is in German. "},
      {SystemLanguage::Spanish, "spanish", "This system is in Spanish. ",
       "This system is in Spanish. "},
      {SystemLanguage::Portuguese, "portuguese", "This system is in Portuguese. ",
       "This system is in Portuguese. "},
      {SystemLanguage::Other, "english", "no supported language. reverting to EN. ",
       " no supported language. reverting to EN "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(languageKey(c.language), c.key);
    EXPECT_EQ(textLanguageLine(c.language), c.textLine);
    EXPECT_EQ(spriteLanguageLine(c.language), c.spriteLine);
  }
}

}  // namespace
}  // namespace localization
