#pragma once

#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

// The parts of an http or https address that the engine acts on. Nothing is decoded: the
// path keeps its percent escapes.
struct WebUrl {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // without user, password or port, lower case
  std::string path;    // from the first '/' up to '?' or '#'; "/" when the address has none
};

// Accepts only http and https addresses with a host. The error names the address and, for
// another scheme, that scheme.
Result<WebUrl> parseWebUrl(std::string_view url);

}  // namespace engine
