/*
 * Opens a window with its renderer and runs the frame cycle on them. Each frame, pumpEvents drains
 * SDL's queue, marks the scene stale where pixels were lost and measures the sizes again; present
 * then draws through the scene renderer with the resulting letterbox and swaps buffers only if
 * something was drawn. The id of the last presented world links present to screenshot, which draws
 * that world again to read its pixels.
 */
#include "engine/sdl/sdl_window.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/sdl/browser_motion.h"

namespace engine {

namespace {

// The asked-for size, made smaller (keeping its shape) where the display's usable area is.
void fitToDisplay(int& width, int& height) {
  // Measures the first display. A 1600 x 1200 request in a usable area of 1600 x 900 shrinks by
  // min(1, 1, 0.75) to 1200 x 900. Both sizes must be positive on entry, which create ensures, and
  // they stay unchanged when the area is unknown.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const double shrink = std::min(
      {1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
  width = std::max(1, static_cast<int>(width * shrink));
  height = std::max(1, static_cast<int>(height * shrink));
}

// Window events after which what the window shows must be drawn again.
bool losesPixels(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return true;
    default:
      return false;
  }
}

}  // namespace

Result<std::unique_ptr<SdlWindow>> SdlWindow::create(const SdlWindowSettings& settings) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = std::max(1, settings.width);
  int height = std::max(1, settings.height);
  // Taken before fitToDisplay, so a smaller display shrinks the window but not the story's
  // coordinate space.
  const Vector2 storySize = settings.storyWidth > 0 && settings.storyHeight > 0
                                ? Vector2{static_cast<float>(settings.storyWidth),
                                          static_cast<float>(settings.storyHeight)}
                                : Vector2{static_cast<float>(width), static_cast<float>(height)};
  fitToDisplay(width, height);
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window == nullptr) return Error{std::string("Cannot open a window: ") + SDL_GetError()};

  const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer == nullptr) {
    writeLog(settings.log, LogLevel::Info,
             std::string("No hardware renderer (") + SDL_GetError() +
                 "); drawing with the software renderer");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    // Copied before the window is destroyed, since later SDL calls may replace the error text.
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(window);
    return Error{"Cannot draw into the window: " + error};
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, storySize, settings.fontFile));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, Vector2 storySize,
                     const std::filesystem::path& fontFile)
    : window_(window),
      renderer_(renderer),
      scene_(std::make_unique<SdlSceneRenderer>(renderer, fontFile)),
      storySize_(storySize) {
  // Vsync is only a request at creation, so the flag is read back from the renderer that was
  // actually made.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    rendererName_ = info.name != nullptr ? info.name : "";
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  // Gives the letterbox real sizes before the first pumpEvents.
  noteSizes();
}

SdlWindow::~SdlWindow() {
  // Textures belong to the renderer: they go first.
  scene_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

// Window size and drawable size differ on high-density displays; the letterbox is fitted in
// drawable pixels. If the output size cannot be read, one pixel per window unit is assumed.
void SdlWindow::noteSizes() {
  SDL_GetWindowSize(window_, &events_.windowWidth, &events_.windowHeight);
  if (SDL_GetRendererOutputSize(renderer_, &events_.pixelWidth, &events_.pixelHeight) != 0) {
    events_.pixelWidth = events_.windowWidth;
    events_.pixelHeight = events_.windowHeight;
  }
  events_.letterbox = Letterbox::fit(storySize_, {static_cast<float>(events_.pixelWidth),
                                                  static_cast<float>(events_.pixelHeight)});
}

bool SdlWindow::pumpEvents() {
  events_.clear();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        open_ = false;
        break;
      case SDL_WINDOWEVENT:
        // Leaves only the switch: another window's event cannot close or redraw this one, but it
        // is still added to events_ below.
        if (event.window.windowID != SDL_GetWindowID(window_)) break;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) open_ = false;
        if (losesPixels(event.window.event)) scene_->invalidate();
        break;
      case SDL_RENDER_TARGETS_RESET:
        scene_->invalidate();
        break;
      // Invalidating is not enough here, as the cached textures themselves have to be made again.
      case SDL_RENDER_DEVICE_RESET:  // every texture is gone (a lost graphics context)
        scene_->dropTextures();
        break;
      default:
        break;
    }
    events_.add(event);
  }
  // Measured once after the queue is empty, so a burst of resizes costs one fit and present sees
  // the final size.
  noteSizes();
  return open_;
}

void SdlWindow::present(const World& world) {
  // A world other than the one shown (a new run in the same window) always draws.
  if (world.id() != shownWorld_) scene_->invalidate();
  shownWorld_ = world.id();
  // An unchanged frame leaves the window's contents alone and is not counted.
  if (!scene_->drawIfChanged(world, events_.letterbox)) return;
  SDL_RenderPresent(renderer_);
  ++framesPresented_;
}

void SdlWindow::prepare(const Sprite& sprite) {
  scene_->prepare(sprite);
}

void SdlWindow::continuePreparing() {
  scene_->continueUploads(SdlSpriteTextures::kUploadSlice);
}

Result<Screenshot> SdlWindow::screenshot() {
  // Looked up by id instead of a kept pointer, because the world may have been destroyed since it
  // was presented.
  const World* shown = World::withId(shownWorld_);
  if (shown == nullptr) return Error{"No frame of a running story is shown in the window"};
  // The back buffer is undefined after presenting: draw the same frame again to read it.
  scene_->draw(*shown, events_.letterbox);
  // What is drawn now is never presented; the next presented frame draws on its own.
  scene_->invalidate();
  Screenshot shot;
  shot.width = events_.pixelWidth;
  shot.height = events_.pixelHeight;
  // Four bytes per pixel with no row padding, matching the pitch passed below: 1024 x 768 needs
  // 3,145,728 bytes.
  shot.rgba.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(),
                           shot.width * 4) != 0) {
    return Error{std::string("The window's pixels cannot be read: ") + SDL_GetError()};
  }
  return shot;
}

Vector2 SdlWindow::screenSize() const {
  return storySize_;
}

ScreenOrientation SdlWindow::orientation() const {
  // A lock wins over what the browser reports, and the drawable's shape is the last resort; a
  // square counts as landscape.
  if (locked_) return *locked_;
  if (const auto shown = browserScreenOrientation()) return *shown;
  return events_.pixelWidth >= events_.pixelHeight ? ScreenOrientation::LandscapeLeft
                                                   : ScreenOrientation::Portrait;
}

void SdlWindow::lockOrientation(std::optional<ScreenOrientation> orientation) {
  locked_ = orientation;
  // Without a lock the hint lists all four orientations, which lifts an earlier restriction.
  const char* hint = "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown";
  if (orientation) {
    switch (*orientation) {
      case ScreenOrientation::LandscapeLeft:
        hint = "LandscapeLeft";
        break;
      case ScreenOrientation::LandscapeRight:
        hint = "LandscapeRight";
        break;
      case ScreenOrientation::Portrait:
        hint = "Portrait";
        break;
      case ScreenOrientation::PortraitUpsideDown:
        hint = "PortraitUpsideDown";
        break;
    }
  }
  SDL_SetHint(SDL_HINT_ORIENTATIONS, hint);
  lockBrowserOrientation(orientation);
}

}  // namespace engine
