#pragma once

// A float in its shortest decimal form that reads back the same ("0.1", "2.5"), as
// std::to_chars writes it. Standard libraries without floating-point to_chars (the web
// toolchain's libc++) get it by trying ever more digits until the text reads back exactly.

#include <charconv>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <cstdio>

#include "engine/base/parse_float.h"
#endif

namespace engine {

inline std::string shortestFloatText(float value) {
  char buffer[48];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // Nine significant digits always read back a float exactly.
  for (int digits = 1;; ++digits) {
    const int length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    float back = 0;
    parseFloat(buffer, buffer + length, back);
    if (back == value || digits >= 9) return std::string(buffer, static_cast<size_t>(length));
  }
#else
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
#endif
}

}  // namespace engine
