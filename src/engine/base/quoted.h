#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` in double quotes, for messages. Appended piece by piece: `"\"" + std::string(text)`
// inserts at the front, which GCC 12 misreads as an overlapping copy (-Wrestrict) in
// optimised builds.
inline std::string quoted(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 2);
  result += '"';
  result += text;
  result += '"';
  return result;
}

}  // namespace engine
