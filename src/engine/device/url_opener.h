#pragma once

#include <string_view>

#include "engine/base/result.h"

namespace engine {

// Opens a web address outside the app, in the user's browser. Refuses what checkBrowserUrl
// refuses; the caller logs the error.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual Status open(std::string_view url) = 0;
};

// The one check every UrlOpener makes: an http or https address with a host, in printable
// ASCII (no space, no control character: the address reaches another program as one
// argument, and a line break or a leading '-' could make it read as something else).
Status checkBrowserUrl(std::string_view url);

}  // namespace engine
