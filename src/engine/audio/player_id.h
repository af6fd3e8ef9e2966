#pragma once

#include <cstdint>

namespace engine {

// Names one player of a Mixer. Generational: releasing a player bumps its slot's generation,
// so every id handed out before tests dead from then on, even after the slot is reused.
// The default id (generation 0) is "none" and never names a player.
struct PlayerId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool isNone() const { return generation == 0; }
  explicit operator bool() const { return !isNone(); }
  friend bool operator==(PlayerId, PlayerId) = default;

  // One plain number for storing or logging; 0 is none.
  std::uint64_t value() const { return (static_cast<std::uint64_t>(generation) << 32) | index; }
  static PlayerId fromValue(std::uint64_t value) {
    return {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  }
};

}  // namespace engine
