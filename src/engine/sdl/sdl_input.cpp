#include "engine/sdl/sdl_input.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace engine {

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

void SdlInput::beforeFrame(World& world, uint64_t, double) {
  Input& input = world.input();
  input.screenSize = events_.letterbox.storySize;
  if (releasePending_) {
    releasePending_ = false;
    input.pointerHeld = false;
    input.pointerUp = true;
  }
  ageFingers();
  for (const SDL_Event& event : events_.events()) apply(event, input);

  if (input.touches.capacity() < kMaxTouches) input.touches.reserve(kMaxTouches);
  input.touches.clear();
  for (size_t i = 0; i < fingers_.size(); ++i) {
    const Finger& f = fingers_[i];
    if (f.used) input.touches.push_back({static_cast<int>(i), f.position, f.phase});
  }

  float values[3] = {0, 0, 0};
  if (accelerometer_ != nullptr && SDL_SensorGetData(accelerometer_, values, 3) == 0) {
    // SDL reports m/s^2 with gravity pointing away from the ground; the engine wants g
    // towards it.
    input.acceleration = {-values[0] / SDL_STANDARD_GRAVITY, -values[1] / SDL_STANDARD_GRAVITY,
                          -values[2] / SDL_STANDARD_GRAVITY};
  } else {
    input.acceleration = {};
  }
}

// Ended touches were shown for their one frame; the rest hold still until an event moves them.
void SdlInput::ageFingers() {
  for (Finger& f : fingers_) {
    if (!f.used) continue;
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
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      input.pointerPosition = mousePixels(event.button.x, event.button.y);
      input.pointerIsTouch = event.button.which == SDL_TOUCH_MOUSEID;
      releasePending_ = false;  // down again before a deferred release was shown
      if (!input.pointerHeld) {
        input.pointerHeld = true;
        input.pointerDown = true;
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      input.pointerPosition = mousePixels(event.button.x, event.button.y);
      input.pointerIsTouch = event.button.which == SDL_TOUCH_MOUSEID;
      if (input.pointerDown) {
        releasePending_ = true;  // pressed this very frame: let it be held for one frame
      } else if (input.pointerHeld) {
        input.pointerHeld = false;
        input.pointerUp = true;
      }
      break;
    case SDL_FINGERDOWN: {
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
      if (event.key.repeat == 0 &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
        input.backKeyDown = true;
      }
      break;
    default:
      break;
  }
}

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
  return events_.letterbox.windowToInput(
      {std::clamp(x, 0.0f, 1.0f) * width, std::clamp(y, 0.0f, 1.0f) * height});
}

}  // namespace engine
