#pragma once

#include <span>
#include <vector>

#include <SDL.h>

#include "engine/camera/letterbox.h"

namespace engine {

// What one call of SdlWindow::pumpEvents collected for the coming frame: every SDL event in
// the order it arrived, and the window's size at that moment. The input source reads it
// instead of polling SDL itself, so one pump feeds both the window and the input, and tests
// can hand the input a frame of their own events.
class SdlFrameEvents {
 public:
  // Room for a busy frame; more events than this make the buffer grow once, after which
  // the steady state allocates nothing again.
  static constexpr std::size_t kInitialCapacity = 256;

  SdlFrameEvents() { events_.reserve(kInitialCapacity); }

  void clear() { events_.clear(); }
  void add(const SDL_Event& event) { events_.push_back(event); }
  std::span<const SDL_Event> events() const { return events_; }

  // Window size in screen coordinates (what mouse events use) and in drawable pixels (what
  // the engine's input positions use); they differ on high-density displays.
  int windowWidth = 1024;
  int windowHeight = 768;
  int pixelWidth = 1024;
  int pixelHeight = 768;
  // Where the story's screen sits in the drawable; input positions are story pixels.
  Letterbox letterbox;

 private:
  std::vector<SDL_Event> events_;
};

}  // namespace engine
