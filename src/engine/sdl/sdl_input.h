#pragma once

// The world's input from what the window collected for the frame (SdlFrameEvents).
// [x] primary pointer: left mouse button, held / went down / went up, position; the
//     position follows the mouse also while no button is held (hover)
// [x] pointerIsTouch: set when the pointer's events are SDL's emulation of a finger
// [x] touches: SDL fingers as engine touches with phases, fingerId the lowest free number
// [x] back key: Escape, and the Android back key (AC Back)
// [x] acceleration from the first accelerometer (SDL's sensor subsystem), else zero
// [x] screen size: the story's screen (its reference resolution), which the window letterboxes
// [ ] gyroscope gravity (stays zero)
// Positions are pixels of the story's screen with the origin at the bottom-left: the top row
// reads height - 1, and a press on a letterbox bar counts at the nearest edge of the screen.
// Acceleration is in units of g pointing the way the device is pushed, so a device lying face up at
// rest reads (0, 0, -1). A press and release within one frame is reported over two frames (down,
// then up one frame later), for the mouse and for fingers alike, so no tap goes unseen by code that
// checks what is held. Touches from a touch screen also move the primary pointer (SDL's own mouse
// emulation), as on a phone the first finger is the pointer.

#include <array>
#include <cstdint>

#include <SDL.h>

#include "engine/base/vector_math.h"
#include "engine/input/input.h"
#include "engine/platform/input_source.h"
#include "engine/sdl/sdl_frame_events.h"

namespace engine {

class SdlInput final : public InputSource {
 public:
  static constexpr std::size_t kMaxTouches = 10;

  // Opens the accelerometer when SDL's sensor subsystem is running and has one.
  explicit SdlInput(const SdlFrameEvents& events);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void beforeFrame(World& world, uint64_t frame, double frameTime) override;

  bool hasAccelerometer() const { return accelerometer_ != nullptr; }

 private:
  struct Finger {
    bool used = false;
    SDL_TouchID device = 0;
    SDL_FingerID id = 0;
    Vector2 position;
    Touch::Phase phase = Touch::Phase::Began;
    bool endsNextFrame = false;  // lifted in the frame it went down
  };
  void ageFingers();
  Finger* finger(SDL_TouchID device, SDL_FingerID id);
  Finger* freeFinger();
  void apply(const SDL_Event& event, Input& input);
  Vector2 mousePixels(int x, int y) const;
  Vector2 touchPixels(float x, float y) const;

  const SdlFrameEvents& events_;
  SDL_Sensor* accelerometer_ = nullptr;
  std::array<Finger, kMaxTouches> fingers_{};
  bool releasePending_ = false;
};

}  // namespace engine
