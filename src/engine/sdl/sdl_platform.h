#pragma once

// The SDL2 platform: SDL's subsystems and the services built on them, for one run.
// [x] video and events (required: without a display, start() fails and nothing stays open)
// [x] audio (optional: without it the sound device is silent, with a warning)
// [x] sensors (optional: without them acceleration reads zero)
// [x] the Android back key arrives as a key instead of closing the app
// [x] device facts: preferred languages (the settings' override, else the locale
//     variables), the local date, the system memory
// [x] browser: xdg-open, http and https only; downloads: libcurl (in a browser: a new tab,
//     and fetch)
// [x] the clock paces the frames at the story's rate, vsync or not (a frame that changes
//     nothing presents nothing, so vsync cannot pace it); with vsync a presented frame also
//     waits for the display's refresh
// SDL is process-wide: one platform at a time; a second start() while one lives fails.
// Its fallback drivers "offscreen" and "dummy" count as no display unless asked for by name
// in SDL_VIDEODRIVER (as tests and CI runs do).

#include <memory>
#include <string>
#include <vector>

#include "engine/base/result.h"
#ifdef __EMSCRIPTEN__
#include "engine/device/browser_tab_url_opener.h"
#include "engine/net/fetch_http_client.h"
#else
#include "engine/device/desktop_url_opener.h"
#include "engine/net/curl_http_client.h"
#endif
#include "engine/platform/platform.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_clock.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window.h"

namespace engine {

// In the browser build addresses open in a new tab, and downloads go through the browser's
// fetch.
#ifdef __EMSCRIPTEN__
using SdlUrlOpener = BrowserTabUrlOpener;
using SdlHttpClient = FetchHttpClient;
#else
using SdlUrlOpener = DesktopUrlOpener;
using SdlHttpClient = CurlHttpClient;
#endif

struct SdlPlatformSettings {
  SdlWindowSettings window;
  SdlAudioSettings audio;
  double targetFps = 60;
  // Given languages replace the system's (the player's --language).
  std::vector<std::string> preferredLanguages;
};

class SdlPlatform final : public Platform {
 public:
  static Result<std::unique_ptr<SdlPlatform>> start(const SdlPlatformSettings& settings = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  std::string_view name() const override { return "sdl"; }
  SdlClock& clock() override { return *clock_; }
  bool pumpEvents() override { return window_->pumpEvents(); }
  SdlInput& input() override { return *input_; }
  SdlWindow& display() override { return *window_; }
  SdlAudioDevice& audio() override { return *audio_; }
  const DeviceFacts& device() const override { return device_; }
  SdlUrlOpener& browser() override { return browser_; }
  SdlHttpClient& http() override { return http_; }

  SdlWindow& window() { return *window_; }

 private:
  SdlPlatform() = default;

  // Declared in the order they are made; destroyed the other way round, before SDL_Quit.
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlAudioDevice> audio_;
  std::unique_ptr<SdlClock> clock_;
  DeviceFacts device_;
#ifdef __EMSCRIPTEN__
  SdlUrlOpener browser_;
  SdlHttpClient http_;
#else
  SdlUrlOpener browser_{"xdg-open", &log()};
  SdlHttpClient http_{HttpSettings{.log = &log()}};
#endif
};

// Whether SDL can open a window here: a real video driver starts and shows at least one
// display. Leaves SDL as it found it.
bool sdlDisplayAvailable();

}  // namespace engine
