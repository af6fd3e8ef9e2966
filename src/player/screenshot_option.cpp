/*
 * Splits the option's value at a colon into seconds and a file name, checks both, and returns
 * either the request or an error that starts with the option as it was given.
 */
#include "player/screenshot_option.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/base/parse_float.h"

namespace lorekit_player {
namespace {

bool endsWithPng(std::string_view name) {
  constexpr std::string_view kExtension = ".png";
  // A bare ".png" is refused too: at least one character must come before the extension.
  if (name.size() <= kExtension.size()) return false;
  return std::equal(
      kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

engine::Result<ScreenshotRequest> parseScreenshotOption(std::string_view value) {
  const std::string option = "--screenshot-at " + std::string(value) + ": ";
  // The first colon splits, so later ones stay in the file name: "2:a:b.png" gives "2" and
  // "a:b.png".
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos) {
    return engine::Error{option + "expected SECONDS:FILE.png"};
  }
  const std::string_view seconds = value.substr(0, colon);
  const std::string_view file = value.substr(colon + 1);
  ScreenshotRequest request;
  const char* end = seconds.data() + seconds.size();
  const auto [stop, error] = engine::parseFloat(seconds.data(), end, request.seconds);
  // The number must fill its whole part: in "1.5s" parsing stops before the "s", short of end,
  // which is an error.
  if (seconds.empty() || error != std::errc{} || stop != end || !std::isfinite(request.seconds) ||
      request.seconds < 0) {
    return engine::Error{option + "the seconds must be a finite number from 0, not \"" +
                         std::string(seconds) + "\""};
  }
  if (!endsWithPng(file)) {
    return engine::Error{option + "the file must be named like NAME.png"};
  }
  request.file = std::filesystem::path(std::string(file));
  return request;
}

}  // namespace lorekit_player
