#pragma once

// How the C library's heap treats big buffers (decoded pictures and sounds, megabytes each).
// While the player starts, they stay on the heap, so each one reuses the pages of the one
// before instead of being faulted in afresh. Once the first frame is shown, every big buffer
// gets pages of its own that go back to the system when it is freed, so the memory of a long
// book follows its page instead of keeping the largest it ever held.

#include "engine/runtime/frame_loop.h"

namespace lorekit_player {

void useStartupHeapSettings();
void useSteadyHeapSettings();

// Switches to the steady settings after the first frame is shown.
class SteadyHeapAfterFirstFrame final : public engine::FrameObserver {
 public:
  void framePresented(const engine::World&, uint64_t, double) override {
    if (switched_) return;
    switched_ = true;
    useSteadyHeapSettings();
  }

 private:
  bool switched_ = false;
};

}  // namespace lorekit_player
