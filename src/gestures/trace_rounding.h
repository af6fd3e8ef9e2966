#pragma once

#include <cmath>

// Numbers in the gestures' trace records are rounded to thousandths, so that runs compare
// as text across compilers.
inline double traceRounded(float value) {
  return std::round(static_cast<double>(value) * 1e3) / 1e3;
}
