#pragma once

// Reads a JSON text into a document in time linear in its size. nlohmann's parser with a
// callback scans the whole enclosing list at the end of every object (200k objects in one list
// took 14 s), so the readers parse through this SAX handler instead: it builds the document as
// the plain parser does and stops at kMaxJsonDepth. A handler of its own may watch the keys.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/json_depth.h"

namespace engine {

// Sees each key as the document is built, and each list or object opening and closing.
struct JsonKeyWatcher {
  virtual ~JsonKeyWatcher() = default;
  virtual void opened(bool isArray) = 0;
  virtual void closed() = 0;
  virtual void key(const std::string& name) = 0;
  virtual void value() = 0;  // a number, string, true, false or null inside a list or object
};

// Parses `text`. Throws nlohmann::json::parse_error (with its byte) when the text is not JSON
// and JsonTooDeep when it nests deeper than kMaxJsonDepth.
nlohmann::json parseJsonLinear(std::string_view text, JsonKeyWatcher* watcher = nullptr);

}  // namespace engine
