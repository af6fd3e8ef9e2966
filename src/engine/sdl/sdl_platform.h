#pragma once

// The SDL2 platform: SDL's subsystems and the four services built on them, for one run.
// [x] video and events (required: without a display, start() fails and nothing stays open)
// [x] audio (optional: without it the sound device is silent, with a warning)
// [x] sensors (optional: without them acceleration reads zero)
// [x] the Android back key arrives as a key instead of closing the app
// [x] with working vsync, presenting paces the frames and the clock only caps them at twice
//     the target rate (so a vsync that is not honoured cannot spin the CPU)
// SDL is process-wide: one platform at a time; a second start() while one lives fails.
// Its fallback drivers "offscreen" and "dummy" count as no display unless asked for by name
// in SDL_VIDEODRIVER (as tests and CI runs do).

#include <memory>

#include "engine/base/result.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_clock.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"

namespace engine {

struct SdlPlatformSettings {
  SdlWindowSettings window;
  SdlAudioSettings audio;
  double targetFps = 60;
};

class SdlPlatform {
 public:
  static Result<std::unique_ptr<SdlPlatform>> start(const SdlPlatformSettings& settings = {});
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  SdlWindow& window() { return *window_; }
  SdlInput& input() { return *input_; }
  SdlAudioDevice& audio() { return *audio_; }
  SdlClock& clock() { return *clock_; }

 private:
  SdlPlatform() = default;

  // Declared in the order they are made; destroyed the other way round, before SDL_Quit.
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlAudioDevice> audio_;
  std::unique_ptr<SdlClock> clock_;
};

// Whether SDL can open a window here: a real video driver starts and shows at least one
// display. Leaves SDL as it found it.
bool sdlDisplayAvailable();

}  // namespace engine
