/*
 * Translates the SDL events collected for a frame, and the motion sensor's reading, into the
 * world's Input. beforeFrame() does it in a fixed order: a postponed release, ageing the fingers,
 * the new events, the touch list, then motion. A press and release within one frame are spread
 * over two, so that both can be seen. With Ctrl, the mouse plays two simulated fingers, which are
 * reported only while no real finger is. The code only sets pointerDown, pointerUp and
 * backKeyDown, and counts on finding them clear when a frame begins.
 */
#include "engine/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"
#include "engine/sdl/browser_motion.h"

namespace engine {
namespace {

// The simulated fingers start this far apart. Three wheel steps widen 200 to 260; a drag that
// raises the pointer's y by 50 gives 200 + 2 * 50 = 300.
constexpr float kPinchStartSpread = 200;
constexpr float kPinchWheelStep = 20;
constexpr float kPinchDragFactor = 2;
constexpr float kJoltStrength = 2.5f;
constexpr double kJoltSeconds = 0.25;
// Two arrows at right angles give 0.49 + 0.49 = 0.98, just under 1, so a tilt on both axes still
// leaves a little for z.
constexpr float kArrowTilt = 0.7f;
// The share of a new accelerometer reading taken into the gravity each frame.
constexpr float kGravitySmoothing = 0.2f;

bool isCtrl(SDL_Keycode sym) {
  return sym == SDLK_LCTRL || sym == SDLK_RCTRL;
}

}  // namespace

// Keeps a reference to `events`, which must outlive this object. The first accelerometer that
// opens is used; when there is none, readMotion() turns to the browser's readings.
SdlInput::SdlInput(const SdlFrameEvents& events) : events_(events) {
  if (SDL_WasInit(SDL_INIT_SENSOR) == 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    if (accelerometer_ != nullptr) break;
  }
}

SdlInput::~SdlInput() {
  if (accelerometer_ != nullptr) SDL_SensorClose(accelerometer_);
}

void SdlInput::beforeFrame(World& world, uint64_t, double frameTime) {
  Input& input = world.input();
  input.screenSize = events_.letterbox.storySize;
  // This goes before the new events, so that a press arriving in this frame finds the pointer up
  // and counts as a new pointerDown.
  if (releasePending_) {
    releasePending_ = false;
    input.pointerHeld = false;
    input.pointerUp = true;
  }
  // Ageing has to come before the events: done after them, it would turn this frame's Began and
  // Moved into Stationary.
  ageFingers();
  for (const SDL_Event& event : events_.events()) apply(event, input);

  if (input.touches.capacity() < kMaxTouches) input.touches.reserve(kMaxTouches);
  input.touches.clear();
  // The slot's index serves as the touch's id, so it stays the same from Began to Ended even when
  // other fingers come and go.
  for (size_t i = 0; i < fingers_.size(); ++i) {
    const Finger& f = fingers_[i];
    if (f.used) input.touches.push_back({static_cast<int>(i), f.position, f.phase});
  }
  if (input.touches.empty()) {
    for (size_t i = 0; i < pinchFingers_.size(); ++i) {
      const Finger& f = pinchFingers_[i];
      if (f.used) input.touches.push_back({static_cast<int>(i), f.position, f.phase});
    }
  }
  readMotion(input, frameTime);
}

void SdlInput::readMotion(Input& input, double frameTime) {
  float values[3] = {0, 0, 0};
  // In a browser the page's motion events stand in for SDL's sensor, in the same units.
  const bool sensed = accelerometer_ != nullptr ? SDL_SensorGetData(accelerometer_, values, 3) == 0
                                                : readBrowserAcceleration(values);
  // A device lying flat, screen up, reads about (0, 0, 9.81) and so gives (0, 0, -1).
  if (sensed) {
    // SDL and the browser report m/s^2 with gravity pointing away from the ground; the
    // engine wants g towards it.
    input.acceleration = {-values[0] / SDL_STANDARD_GRAVITY, -values[1] / SDL_STANDARD_GRAVITY,
                          -values[2] / SDL_STANDARD_GRAVITY};
  }

  // Forgetting the smoothing here makes the next switch-on start from a fresh reading rather than
  // from an old gravity.
  if (!input.gyroEnabled) {
    smoothing_ = false;
  } else if (sensed) {
    // The first reading after the gyroscope is switched on is taken whole.
    const float k = smoothing_ ? kGravitySmoothing : 1.0f;
    smoothing_ = true;
    // Moves a fifth of the way to the reading each frame: from 0 towards a steady 1 it goes 0.2,
    // 0.36, 0.488. A simulated jolt is written to the acceleration further down, so it does not
    // disturb this average.
    gravity_ = {gravity_.x + (input.acceleration.x - gravity_.x) * k,
                gravity_.y + (input.acceleration.y - gravity_.y) * k,
                gravity_.z + (input.acceleration.z - gravity_.z) * k};
    input.gravity = gravity_;
  } else {
    // The keys speak only while held, and once more when the last is let go (flat again),
    // so a scripted tilt holds while they are not used.
    const bool held = arrowLeft_ || arrowRight_ || arrowUp_ || arrowDown_;
    if (held || arrowsWereHeld_) {
      // Opposite keys cancel out. The z part completes a vector of length 1: with only the right
      // arrow, x is 0.7 and z is -sqrt(0.51), about -0.71.
      const float x = (arrowRight_ ? kArrowTilt : 0.0f) - (arrowLeft_ ? kArrowTilt : 0.0f);
      const float y = (arrowUp_ ? kArrowTilt : 0.0f) - (arrowDown_ ? kArrowTilt : 0.0f);
      input.gravity = {x, y, -std::sqrt(std::max(0.0f, 1 - x * x - y * y))};
    }
    arrowsWereHeld_ = held;
  }

  // A press starts the jolt's time again, even during a jolt. Each later frame flips the sign, so
  // the acceleration swings between 2.5 and -2.5 and looks like shaking.
  if (shakeKey_) {
    shakeKey_ = false;
    joltUntil_ = frameTime + kJoltSeconds;
    joltSign_ = 1;
  } else {
    joltSign_ = -joltSign_;
  }
  // Without an accelerometer the acceleration is left to scripted input, but during a jolt
  // and in the frame after it (back at rest).
  if (frameTime < joltUntil_) {
    input.acceleration = {joltSign_ * kJoltStrength, 0, 0};
    jolting_ = true;
  } else if (jolting_) {
    jolting_ = false;
    if (!sensed) input.acceleration = {0, 0, -1};
  }
}

// Puts the fingers left and right of the centre: around x 500 they begin at 400 and 600.
void SdlInput::startPinch(Vector2 center) {
  pinchCenter_ = center;
  pinchSpread_ = kPinchStartSpread;
  for (size_t i = 0; i < pinchFingers_.size(); ++i) {
    const float side = i == 0 ? -0.5f : 0.5f;
    pinchFingers_[i] = Finger{true,
                              0,
                              static_cast<SDL_FingerID>(i),
                              Vector2{center.x + side * pinchSpread_, center.y},
                              Touch::Phase::Began,
                              false};
  }
}

void SdlInput::spreadPinch(float spread) {
  // At 0 the fingers meet; a negative spread would make them change sides.
  pinchSpread_ = std::max(0.0f, spread);
  for (size_t i = 0; i < pinchFingers_.size(); ++i) {
    Finger& f = pinchFingers_[i];
    if (!f.used) continue;
    const float side = i == 0 ? -0.5f : 0.5f;
    f.position = {pinchCenter_.x + side * pinchSpread_, pinchCenter_.y};
    // A finger that began this frame stays Began, as when one wheel event both starts and spreads
    // the pinch.
    if (f.phase != Touch::Phase::Began) f.phase = Touch::Phase::Moved;
  }
}

void SdlInput::endPinch() {
  pinchByDrag_ = false;
  for (Finger& f : pinchFingers_) {
    if (!f.used || f.phase == Touch::Phase::Ended) continue;
    // A finger that has not been shown yet keeps Began for this frame, and age() ends it in the
    // next.
    if (f.phase == Touch::Phase::Began) {
      f.endsNextFrame = true;
    } else {
      f.phase = Touch::Phase::Ended;
    }
  }
}

// The first finger speaks for both, as they start and end together. A pinch that is about to end
// no longer counts, so the next wheel step starts a new one.
bool SdlInput::pinching() const {
  return pinchFingers_[0].used && pinchFingers_[0].phase != Touch::Phase::Ended &&
         !pinchFingers_[0].endsNextFrame;
}

// Ended touches were shown for their one frame; the rest hold still until an event moves them.
void SdlInput::ageFingers() {
  for (Finger& f : pinchFingers_) age(f);
  for (Finger& f : fingers_) age(f);
}

// Moves a finger on by one frame. A tap that goes down and up within one frame is shown as Began,
// then as Ended, and then its slot is free.
void SdlInput::age(Finger& f) {
  {
    if (!f.used) return;
    if (f.phase == Touch::Phase::Ended) {
      f = Finger{};
    } else if (f.endsNextFrame) {
      f.endsNextFrame = false;
      f.phase = Touch::Phase::Ended;
    } else {
      f.phase = Touch::Phase::Stationary;
    }
  }
}

// Finger ids are told apart only within one touch device, so the device has to match as well.
SdlInput::Finger* SdlInput::finger(SDL_TouchID device, SDL_FingerID id) {
  for (Finger& f : fingers_) {
    if (f.used && f.device == device && f.id == id) return &f;
  }
  return nullptr;
}

SdlInput::Finger* SdlInput::freeFinger() {
  for (Finger& f : fingers_) {
    if (!f.used) return &f;
  }
  return nullptr;
}

void SdlInput::apply(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      input.pointerPosition = mousePixels(event.motion.x, event.motion.y);
      input.pointerIsTouch = event.motion.which == SDL_TOUCH_MOUSEID;
      if (pinchByDrag_ && pinching())
        spreadPinch(kPinchStartSpread +
                    kPinchDragFactor * (input.pointerPosition.y - pinchPressY_));
      break;
    case SDL_MOUSEWHEEL:
      // Once a pinch is being dragged, the wheel is ignored, so that the two do not both set the
      // spread.
      if (!ctrlHeld_ || event.wheel.which == SDL_TOUCH_MOUSEID || pinchByDrag_) break;
      if (!pinching()) startPinch(input.pointerPosition);
      spreadPinch(pinchSpread_ + kPinchWheelStep * static_cast<float>(event.wheel.direction ==
                                                                              SDL_MOUSEWHEEL_FLIPPED
                                                                          ? -event.wheel.y
                                                                          : event.wheel.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // This press belongs to the pinch: pointerHeld and pointerDown stay untouched, and
      // pinchByDrag_ tells the button's release to end the pinch instead of the pointer.
      if (ctrlHeld_ && event.button.which != SDL_TOUCH_MOUSEID && !input.pointerHeld) {
        const Vector2 at = mousePixels(event.button.x, event.button.y);
        input.pointerPosition = at;
        startPinch(at);
        pinchByDrag_ = true;
        pinchPressY_ = at.y;
        break;
      }
      input.pointerPosition = mousePixels(event.button.x, event.button.y);
      input.pointerIsTouch = event.button.which == SDL_TOUCH_MOUSEID;
      releasePending_ = false;  // down again before a deferred release was shown
      // A second button-down without a release between is no new press.
      if (!input.pointerHeld) {
        input.pointerHeld = true;
        input.pointerDown = true;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (pinchByDrag_) {
        input.pointerPosition = mousePixels(event.button.x, event.button.y);
        endPinch();
        break;
      }
      input.pointerPosition = mousePixels(event.button.x, event.button.y);
      input.pointerIsTouch = event.button.which == SDL_TOUCH_MOUSEID;
      // pointerDown is still set only if the press came in this frame; then beforeFrame() delivers
      // the release in the next.
      if (input.pointerDown) {
        releasePending_ = true;  // pressed this very frame: let it be held for one frame
      } else if (input.pointerHeld) {
        input.pointerHeld = false;
        input.pointerUp = true;
      }
      break;
    case SDL_FINGERDOWN: {
      // A finger already known under this id starts over in its own slot instead of taking a
      // second one.
      Finger* f = finger(event.tfinger.touchId, event.tfinger.fingerId);
      if (f == nullptr) f = freeFinger();
      if (f == nullptr) break;  // more fingers than we track
      *f = Finger{true,
                  event.tfinger.touchId,
                  event.tfinger.fingerId,
                  touchPixels(event.tfinger.x, event.tfinger.y),
                  Touch::Phase::Began,
                  false};
      break;
    }
    case SDL_FINGERMOTION:
      if (Finger* f = finger(event.tfinger.touchId, event.tfinger.fingerId)) {
        f->position = touchPixels(event.tfinger.x, event.tfinger.y);
        if (f->phase != Touch::Phase::Began) f->phase = Touch::Phase::Moved;
      }
      break;
    case SDL_FINGERUP:
      if (Finger* f = finger(event.tfinger.touchId, event.tfinger.fingerId)) {
        f->position = touchPixels(event.tfinger.x, event.tfinger.y);
        if (f->phase == Touch::Phase::Began) {
          f->endsNextFrame = true;
        } else {
          f->phase = Touch::Phase::Ended;
        }
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keycode sym = event.key.keysym.sym;
      // Key repeats are filtered out, so holding the key counts as one press.
      if (down && event.key.repeat == 0 && (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK))
        input.backKeyDown = true;
      if (isCtrl(sym)) {
        ctrlHeld_ = down;
        // Letting go of Ctrl ends a pinch made with the wheel; a dragged one lasts until the mouse
        // button is released.
        if (!down && !pinchByDrag_) endPinch();
      }
      if (down && event.key.repeat == 0 && sym == SDLK_s) shakeKey_ = true;
      if (sym == SDLK_LEFT) arrowLeft_ = down;
      if (sym == SDLK_RIGHT) arrowRight_ = down;
      if (sym == SDLK_UP) arrowUp_ = down;
      if (sym == SDLK_DOWN) arrowDown_ = down;
      break;
    }
    default:
      break;
  }
}

// With a window 1024 wide and a drawable of 2048, x 100 becomes 200 before the letterbox maps it
// to story pixels. A window size of 0 leaves the position unscaled instead of dividing by zero.
Vector2 SdlInput::mousePixels(int x, int y) const {
  // Mouse events are in window coordinates; the drawable may be denser.
  const float sx =
      events_.windowWidth > 0 ? static_cast<float>(events_.pixelWidth) / events_.windowWidth : 1.0f;
  const float sy = events_.windowHeight > 0
                       ? static_cast<float>(events_.pixelHeight) / events_.windowHeight
                       : 1.0f;
  return events_.letterbox.windowToInput({static_cast<float>(x) * sx, static_cast<float>(y) * sy});
}

Vector2 SdlInput::touchPixels(float x, float y) const {
  // Finger events are normalised to the window, 0 to 1.
  const auto width = static_cast<float>(events_.pixelWidth);
  const auto height = static_cast<float>(events_.pixelHeight);
  // The clamp keeps a finger reported beyond the edge on the window's border: 1.02 counts as 1.
  return events_.letterbox.windowToInput(
      {std::clamp(x, 0.0f, 1.0f) * width, std::clamp(y, 0.0f, 1.0f) * height});
}

}  // namespace engine
