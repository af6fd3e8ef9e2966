#pragma once

// Reads a float or double the way std::from_chars does: no locale, the whole C syntax, correctly
// rounded. Standard libraries without floating-point from_chars (the web toolchain's
// libc++) get the same results from fast_float.

#include <charconv>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <fast_float/fast_float.h>
#endif

namespace engine {

template <typename Number>
requires std::is_floating_point_v<Number>
inline std::from_chars_result parseFloat(const char* first, const char* last, Number& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  const fast_float::from_chars_result result = fast_float::from_chars(first, last, value);
  return {result.ptr, result.ec};
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
