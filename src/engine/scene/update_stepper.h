#pragma once

// The world's per-frame step of the components of one class. The world keeps the components
// that step in one list, in the order they woke; each entry carries the stepping function of
// its component's class, which casts to the class and calls its switch and its Update
// without a virtual lookup, so that a stretch of components of one class runs as one loop
// with the class's Update inlined.

#include <cstddef>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

struct UpdateEntry {
  Component* component = nullptr;
  UpdateRun run = nullptr;
};

// About as many components as the pass steps while one miss is fetched from memory. The
// components lie apart in memory: fetching a few ahead hides the misses that otherwise cost
// most of the pass.
constexpr size_t kUpdatePrefetchDistance = 24;

// Written out in each loop: GCC takes a function that only prefetches for one without
// effects and drops its calls. The second fetch is for the line that holds the end of a
// component's first 64 bytes: none for a small component, which has a line of its own.
#define ENGINE_PREFETCH_UPDATE_ENTRY(list, index)                       \
  if ((index) + ::engine::kUpdatePrefetchDistance < (list).size()) {    \
    const auto* ahead = reinterpret_cast<const char*>(                  \
        (list)[(index) + ::engine::kUpdatePrefetchDistance].component); \
    __builtin_prefetch(ahead);                                          \
    __builtin_prefetch(ahead + ::engine::kCacheLine - 1);               \
  }

// OnEnable sent and not yet undone by OnDisable means alive, awake and on an active object,
// so that flag stands in for the walk up the parents; the switch is still read, since code
// may set a behaviour's `enabled` off without the world hearing of it.
template <class T>
struct UpdateStepper {
  // Steps the entries from `index` on for as long as they are of class T exactly (the first
  // one is). The list may grow meanwhile (an Update that creates objects); `count` is where
  // the frame's pass ends. A throwing Update leaves `index` at its entry.
  static void run(const std::vector<UpdateEntry>& list, size_t& index, size_t count) {
    do {
      ENGINE_PREFETCH_UPDATE_ENTRY(list, index)
      T& c = static_cast<T&>(*list[index].component);
      if (c.enabledNotified_ && c.started_ && c.T::isEnabled()) step(c);
      ++index;
    } while (index < count && list[index].run == &run);
  }

 private:
  static void step(T& c) {
    // A step declared private by a base of T is out of reach by name: it is called virtually.
    if constexpr (requires { c.T::Update(); }) {
      c.T::Update();
    } else {
      static_cast<Component&>(c).Update();
    }
  }
};

}  // namespace engine
