#include "localization/system_language.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace localization {
namespace {

TEST(DeviceLanguageDetection, ReadsLocalesCodesAndNames) {
  struct Case {
    const char* value;
    SystemLanguage language;
    const char* name;
  };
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
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    EXPECT_EQ(languageFromLocale(c.value), (DeviceLanguage{c.language, c.name}));
  }
}

TEST(DeviceLanguageDetection, TheFirstSetVariableDecides) {
  struct Case {
    const char* what;
    const char* overrideValue;
    std::map<std::string, std::string> environment;
    const char* name;
  };
  const Case cases[] = {
      {"override first", "pt", {{"LC_ALL", "fr_FR"}, {"LANG", "de_DE"}}, "Portuguese"},
      {"blank override ignored", " ", {{"LANG", "de_DE.UTF-8"}}, "German"},
      {"LC_ALL before LC_MESSAGES",
       "",
       {{"LC_ALL", "es_ES"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}},
       "Spanish"},
      {"LC_MESSAGES before LANG", "", {{"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, "French"},
      {"LANG before LANGUAGE", "", {{"LANG", "it_IT"}, {"LANGUAGE", "fr:en"}}, "Italian"},
      {"LANGUAGE last", "", {{"LANGUAGE", "fr:en"}}, "French"},
      {"empty values skipped", "", {{"LC_ALL", ""}, {"LANG", "pt_BR.UTF-8"}}, "Portuguese"},
      {"C decides", "", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr"}}, "Unknown"},
      {"nothing set", "", {}, "Unknown"},
      {"other variables unread", "", {{"LC_CTYPE", "fr_FR"}, {"LC_NUMERIC", "de_DE"}}, "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto environment = [&](const char* name) -> const char* {
      const auto value = c.environment.find(name);
      return value == c.environment.end() ? nullptr : value->second.c_str();
    };
    EXPECT_EQ(detectDeviceLanguage(c.overrideValue, environment).name, c.name);
  }
}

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
