/*
 * Builds CLI11 validators that parse an option's text with std::from_chars and return an empty
 * string to accept it, or a message naming the range to refuse it.
 */
#include "player/number_option.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <sstream>

namespace lorekit_player {

std::string rangeInWords(std::uint64_t low, std::uint64_t high) {
  return "from " + std::to_string(low) + " to " + std::to_string(high);
}

CLI::Validator wholeNumberFrom(std::uint64_t low, std::uint64_t high) {
  const std::string range = rangeInWords(low, high);
  return CLI::Validator(
      [low, high, range](const std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character it cannot use, so `stop != end` refuses "12x",
        // which parses as 12 with "x" left over. Too many digits set `error` instead of wrapping,
        // and an unsigned target takes no minus sign.
        if (text.empty() || error != std::errc{} || stop != end || value < low || value > high)
          return text + ": must be a whole number " + range;
        return {};
      },
      "INT " + range);
}

CLI::Validator numberFrom(double low, double high) {
  std::ostringstream words;
  words << "from " << low << " to " << high;
  const std::string range = words.str();
  return CLI::Validator(
      [low, high, range](const std::string& text) -> std::string {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // from_chars also reads "inf" and "nan". NaN compares false with both bounds, so without
        // isfinite it would pass as in range.
        if (text.empty() || error != std::errc{} || stop != end || !std::isfinite(value) ||
            value < low || value > high)
          return text + ": must be a number " + range;
        return {};
      },
      "NUMBER " + range);
}

}  // namespace lorekit_player
