#pragma once

#include <cstdint>

#include "engine/object/object_handle.h"

namespace engine {

// A handle as one number, for hash maps keyed by object.
inline std::uint64_t handleKey(ObjectHandle handle) {
  return (static_cast<std::uint64_t>(handle.slot) << 32) | handle.generation;
}

}  // namespace engine
