#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace engine {

// Parses the JSON text of a file. Every failure of the parser (bad syntax, a number too
// large for a double, bad UTF-8) comes back as "name: line L, column C: not valid JSON (...)";
// a document nested deeper than kMaxJsonDepth as "name: the JSON nests deeper than 256 levels".
Result<nlohmann::json> parseJsonFile(std::string_view text, std::string_view name);

}  // namespace engine
