#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace Brimwood::Lorekit {

inline size_t hashTriggerValue(std::string_view aValue) {
  return std::hash<std::string_view>{}(aValue);
}

// Which trigger values could change a trigger's state as it is now: none, every value, or
// only the one whose hash is `valueHash`. The dispatch keeps each controller's in a dense
// table, so that a broadcast passes over a controller that would ignore the value without
// reaching into the controller, its sequence and its event. Erring towards more values is
// always safe; a narrower interest than the truth would lose a value.
struct TriggerInterest {
  enum class Kind : uint8_t { None, Every, One };
  Kind kind = Kind::Every;
  size_t valueHash = 0;

  static TriggerInterest none() { return {Kind::None, 0}; }
  static TriggerInterest every() { return {Kind::Every, 0}; }
  static TriggerInterest one(std::string_view aValue) {
    return {Kind::One, hashTriggerValue(aValue)};
  }

  // False only when the value certainly leaves the trigger as it is.
  bool heeds(size_t aValueHash) const {
    return kind == Kind::Every || (kind == Kind::One && valueHash == aValueHash);
  }
};

// The dispatch's interests stay valid while this counts the same. Everything that may widen
// a controller's interest bumps it: a sequence moving to another event or getting its events,
// a controller moving to another sequence, a trigger storing a value or being reset. One
// count for the whole process, since a change is rare next to the broadcasts between changes.
inline uint64_t triggerInterestGeneration = 1;
inline void triggerInterestChanged() {
  ++triggerInterestGeneration;
}

}  // namespace Brimwood::Lorekit
