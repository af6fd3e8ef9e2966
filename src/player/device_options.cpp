/*
 * Checks a --language value against a fixed list of codes and names, and answers a mismatch with
 * an error that repeats the value.
 */
#include "player/device_options.h"

#include <array>
#include <string>

namespace lorekit_player {
namespace {

constexpr std::array<std::string_view, 10> kPlayableLanguages{
    "en", "fr", "de", "es", "pt", "english", "french", "german", "spanish", "portuguese"};

}  // namespace

engine::Status checkLanguageOption(std::string_view language) {
  // The comparison is exact, so "EN" or "en-US" is refused; a new entry in the list also needs
  // adding to the message below.
  for (std::string_view playable : kPlayableLanguages)
    if (language == playable) return engine::Status::Ok();
  return engine::Error{"--language " + std::string(language) +
                       ": not a language the story can play (use en, fr, de, es, pt, or "
                       "english, french, german, spanish, portuguese)"};
}

}  // namespace lorekit_player
