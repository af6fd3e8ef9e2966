#pragma once

// The window the story is shown in, with its renderer and the frame's event pump.
// [x] window: resizable, high-density aware, optionally fullscreen
// [x] renderer: hardware first, the software renderer when there is none
// [x] vsync when asked for and the renderer offers it (see hasVsync)
// [x] events: collected once per frame for the input (frameEvents); quit and close end it
// [x] the story's screen (its reference resolution) scaled to fit the drawable by one factor,
//     centred, with black bars on the sides left over; input positions are story pixels
// [x] drawing the active scene (SdlSceneRenderer) only in frames where something that shows
//     changed, or the window was exposed, resized or restored: a still page presents nothing;
//     textures rebuilt after the renderer loses them
// [x] screenshots of the last shown frame, bars included (drawn again and read back, never
//     presented)
// [x] orientation: landscape when wider than tall; a lock is passed to SDL as a hint, which
//     mobile systems honour
// Needs SDL's video subsystem to be initialised (SdlPlatform does it).

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/base/result.h"
#include "engine/log/log.h"
#include "engine/platform/display.h"
#include "engine/sdl/sdl_frame_events.h"
#include "engine/sdl/sdl_scene_renderer.h"

namespace engine {

class World;

struct SdlWindowSettings {
  std::string title = "Lorekit";
  // Screen coordinates; the drawable may have more pixels. A window larger than the display's
  // usable area is made smaller, keeping its shape.
  int width = 1024;
  int height = 768;
  // The story's screen in pixels; zero: as large as the window asked for.
  int storyWidth = 0;
  int storyHeight = 0;
  bool fullscreen = false;  // the desktop's resolution
  bool vsync = true;        // ask the renderer to wait for the display's refresh
  Log* log = nullptr;       // where opening the window reports; none: standard error
  // The story's font for UI texts; empty for the system's.
  std::filesystem::path fontFile;
};

class SdlWindow final : public Display {
 public:
  static Result<std::unique_ptr<SdlWindow>> create(const SdlWindowSettings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Collects the events that arrived since the last call into frameEvents(). False once the
  // window was closed or quitting was asked for (and from then on).
  bool pumpEvents();
  const SdlFrameEvents& frameEvents() const { return events_; }

  // Draws the world's active scene and shows it, when it differs from what is shown.
  void present(const World& world) override;
  uint64_t framesPresented() const override { return framesPresented_; }
  // Makes the sprite's texture ahead of the frame that first draws it.
  void prepare(const Sprite& sprite) override;
  void continuePreparing() override;
  bool draws() const override { return true; }
  Result<Screenshot> screenshot() override;
  // The story's screen, whatever the window's size.
  Vector2 screenSize() const override;
  ScreenOrientation orientation() const override;
  void lockOrientation(std::optional<ScreenOrientation> orientation) override;

  bool hasVsync() const { return vsync_; }
  const std::string& rendererName() const { return rendererName_; }
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  const SdlSceneRenderer& sceneRenderer() const { return *scene_; }

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, Vector2 storySize,
            const std::filesystem::path& fontFile);
  void noteSizes();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlSceneRenderer> scene_;
  SdlFrameEvents events_;
  Vector2 storySize_;
  std::string rendererName_;
  uint64_t shownWorld_ = 0;
  uint64_t framesPresented_ = 0;  // the world last presented, by id: it may end first
  std::optional<ScreenOrientation> locked_;
  bool vsync_ = false;
  bool open_ = true;
};

}  // namespace engine
