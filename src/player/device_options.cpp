#include "player/device_options.h"

#include <array>
#include <charconv>
#include <chrono>

namespace lorekit_player {
namespace {

constexpr std::array<std::string_view, 10> kPlayableLanguages{
    "en", "fr", "de", "es", "pt", "english", "french", "german", "spanish", "portuguese"};

bool readNumber(std::string_view text, int& out) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

engine::Status checkLanguageOption(std::string_view language) {
  for (std::string_view playable : kPlayableLanguages)
    if (language == playable) return engine::Status::Ok();
  return engine::Error{"--language " + std::string(language) +
                       ": not a language the story can play (use en, fr, de, es, pt, or "
                       "english, french, german, spanish, portuguese)"};
}

engine::Status applyDateOption(std::string_view date, engine::DeviceFacts& facts) {
  int year = 0, month = 0, day = 0;
  const bool shaped = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                      readNumber(date.substr(0, 4), year) && readNumber(date.substr(5, 2), month) &&
                      readNumber(date.substr(8, 2), day);
  const std::chrono::year_month_day calendarDay{std::chrono::year(year),
                                                std::chrono::month(static_cast<unsigned>(month)),
                                                std::chrono::day(static_cast<unsigned>(day))};
  if (!shaped || !calendarDay.ok())
    return engine::Error{"--date " + std::string(date) +
                         ": not a day of the calendar as YYYY-MM-DD"};
  facts.localYear = year;
  facts.localMonth = month;
  facts.localDay = day;
  return engine::Status::Ok();
}

}  // namespace lorekit_player
