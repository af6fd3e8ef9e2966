#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace engine {

// Parses the JSON text of a file. Every failure of the parser (bad syntax, a number too
// large for a double, bad UTF-8) comes back as "name: line L, column C: not valid JSON (...)";
// a document nested deeper than kMaxJsonDepth as "name: the JSON nests deeper than 256 levels".
// The document is the caller's own, parsed afresh on every call.
Result<nlohmann::json> parseJsonFile(std::string_view text, std::string_view name);

// The same, for a reader that only looks at the document: while a StoryReadOnce is alive,
// every reader of the same text shares one document, parsed once.
using SharedJson = std::shared_ptr<const nlohmann::json>;
Result<SharedJson> parseJsonDocument(std::string_view text, std::string_view name);

}  // namespace engine
