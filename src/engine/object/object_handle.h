#pragma once

#include <cstdint>

namespace engine {

// Names an engine object by slot and generation. Slot 0 means "no object". A destroyed
// object's slot gets a new generation, so every old handle to it tests dead from then on,
// even when the slot is reused by a new object.
struct ObjectHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;

  constexpr bool empty() const { return slot == 0; }
  friend constexpr bool operator==(ObjectHandle, ObjectHandle) = default;
};

}  // namespace engine
