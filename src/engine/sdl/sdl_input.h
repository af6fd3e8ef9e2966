#pragma once

// The world's input from what the window collected for the frame (SdlFrameEvents).
// [x] primary pointer: left mouse button, held / went down / went up, position; the
//     position follows the mouse also while no button is held (hover)
// [x] pointerIsTouch: set when the pointer's events are SDL's emulation of a finger
// [x] touches: SDL fingers as engine touches with phases, fingerId the lowest free number
// [x] back key: Escape, and the Android back key (AC Back)
// [x] acceleration from the first accelerometer (SDL's sensor subsystem); without one the
//     device lies still, face up: (0, 0, -1), unless scripted input (an input timeline)
//     moves it; in a browser, the page's DeviceMotionEvent (engine/sdl/browser_motion.h)
// [x] gyroscope gravity while the gyroscope is on (Input::gyroEnabled): the accelerometer's
//     reading smoothed over a few frames, which leaves gravity and drops the jolts
// [x] screen size: the story's screen (its reference resolution), which the window letterboxes
// Stand-ins on a desktop without a touch screen or sensors:
// [x] Ctrl + mouse wheel pinches around the pointer: two level fingers 200 pixels apart, each
//     notch up spreads them 20 pixels, down closes them; letting go of Ctrl lifts them
// [x] Ctrl + left-button drag pinches around where it was pressed: dragging up spreads the
//     fingers, down closes them (2 pixels of spread per pixel); the release lifts them. The
//     press is the pinch's, not the pointer's
// [x] S shakes the device: a jolt of 2.5 g along x, its sign turning each frame, for 0.25 s
// [x] the arrow keys tilt it while held, without an accelerometer: gravity 0.7 towards each
//     held arrow (right +x, up +y), flat again when let go; scripted tilt holds otherwise
// Real fingers go first: while any is down, the stand-in pinch shows no fingers.
// Positions are pixels of the story's screen with the origin at the bottom-left: the top row
// reads height - 1, and a press on a letterbox bar counts at the nearest edge of the screen.
// Acceleration is in units of g pointing the way the device is pushed, so a device lying face
// up at rest reads (0, 0, -1).
// A press and release within one frame is reported over two frames (down, then up one frame
// later), for the mouse and for fingers alike, so no tap goes unseen by code that checks what
// is held. Touches from a touch screen also move the primary pointer (SDL's own mouse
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
  static void age(Finger& f);
  bool pinching() const;
  // The stand-in pinch around `center`, or its fingers moved apart to `spread`.
  void startPinch(Vector2 center);
  void spreadPinch(float spread);
  void endPinch();
  void readMotion(Input& input, double frameTime);
  Finger* finger(SDL_TouchID device, SDL_FingerID id);
  Finger* freeFinger();
  void apply(const SDL_Event& event, Input& input);
  Vector2 mousePixels(int x, int y) const;
  Vector2 touchPixels(float x, float y) const;

  const SdlFrameEvents& events_;
  SDL_Sensor* accelerometer_ = nullptr;
  std::array<Finger, kMaxTouches> fingers_{};
  bool releasePending_ = false;

  std::array<Finger, 2> pinchFingers_{};
  Vector2 pinchCenter_;
  float pinchSpread_ = 0;
  bool pinchByDrag_ = false;
  float pinchPressY_ = 0;
  bool ctrlHeld_ = false;
  bool arrowLeft_ = false, arrowRight_ = false, arrowUp_ = false, arrowDown_ = false;
  bool shakeKey_ = false;  // S went down this frame
  double joltUntil_ = -1;
  bool jolting_ = false;
  bool arrowsWereHeld_ = false;
  float joltSign_ = 1;
  bool smoothing_ = false;  // gravity is being smoothed from the accelerometer
  Vector3 gravity_{0, 0, -1};
};

}  // namespace engine
