#include "engine/sdl/sdl_platform.h"

#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/device/preferred_languages.h"
#include "engine/device/system_memory.h"
#include "engine/log/log.h"

namespace engine {
namespace {

bool platformLive = false;

bool requestedByName(std::string_view driver) {
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  // A substring is enough, so a list such as "x11,dummy" also counts as asking for dummy.
  return wanted != nullptr && std::string_view(wanted).find(driver) != std::string_view::npos;
}

// Starts SDL's video; the error says why there is no display. SDL falls back to drivers that
// draw nowhere when no display server answers: those are no display for a player.
Status startVideo() {
  // The program may have its own main instead of SDL's wrapper; without this call SDL could refuse
  // to initialise.
  SDL_SetMainReady();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Error{std::string("No display is available (") + SDL_GetError() + ")"};
  }
  const char* driverName = SDL_GetCurrentVideoDriver();
  // A null name becomes an empty one, because a string_view cannot be built from null.
  const std::string_view driver = driverName != nullptr ? driverName : "";
  if ((driver == "offscreen" || driver == "dummy") && !requestedByName(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Error{"No display is available (SDL found only its \"" + std::string(driver) +
                 "\" video driver)"};
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return Error{"No display is available (the video driver shows no screen)"};
  }
  return Status::Ok();
}

DeviceFacts readDeviceFacts(const SdlPlatformSettings& settings, Log& log) {
  DeviceFacts facts;
  facts.preferredLanguages =
      settings.preferredLanguages.empty() ? preferredLanguages() : settings.preferredLanguages;
  if (auto date = today()) {
    facts.localDate = date.value();
  } else {
    log.warning("The local date cannot be read (" + date.error().message + "); using " +
                formatIsoDate(facts.localDate));
  }
  if (auto memory = systemMemoryMegabytes()) facts.systemMemoryMb = *memory;
  return facts;
}

}  // namespace

bool sdlDisplayAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return SDL_GetNumVideoDisplays() > 0;
  // Read before the probe starts anything: SDL_Quit below would also close subsystems that others
  // had running.
  const bool nothingRunning = SDL_WasInit(SDL_INIT_EVERYTHING) == 0;
  const bool available = startVideo().ok();
  if (available) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (nothingRunning) SDL_Quit();
  return available;
}

Result<std::unique_ptr<SdlPlatform>> SdlPlatform::start(const SdlPlatformSettings& settings) {
  if (platformLive) return Error{"The SDL platform is already running"};
  // Before SDL starts: the hint is read when the video subsystem comes up.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (Status video = startVideo(); !video) {
    SDL_Quit();
    return Error{video.message()};
  }
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
  platformLive = true;  // from here on the destructor undoes everything
  Log& log = platform->log();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // SdlAudioDevice warns that it plays nothing; say why here.
    log.info(std::string("SDL audio cannot start: ") + SDL_GetError());
  }
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
    log.info(std::string("SDL sensors cannot start: ") + SDL_GetError());
  }

  SdlWindowSettings windowSettings = settings.window;
  windowSettings.log = &log;
  auto window = SdlWindow::create(windowSettings);
  if (!window) return window.error();
  platform->window_ = std::move(window.value());
  platform->input_ = std::make_unique<SdlInput>(platform->window_->frameEvents());
  SdlAudioSettings audioSettings = settings.audio;
  audioSettings.log = &log;
  platform->audio_ = std::make_unique<SdlAudioDevice>(audioSettings);
  SdlClockSettings clock;
  // The story's rate, vsync or not: a frame that changes nothing presents nothing, so the
  // display's refresh cannot pace it.
  clock.targetFps = settings.targetFps;
  platform->clock_ = std::make_unique<SdlClock>(clock);
  platform->device_ = readDeviceFacts(settings, log);
  return platform;
}

// Reset by hand, last made first: left to themselves, the members would be destroyed after this
// body, and so after SDL_Quit.
SdlPlatform::~SdlPlatform() {
  clock_.reset();
  audio_.reset();
  input_.reset();
  window_.reset();
  SDL_Quit();
  platformLive = false;
}

}  // namespace engine
