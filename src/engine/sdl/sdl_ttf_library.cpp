#include "engine/sdl/sdl_ttf_library.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
namespace {

// Linux and Android, macOS, Windows.
constexpr std::array<const char*, 4> kLibraryNames{"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so",
                                                   "libSDL2_ttf-2.0.0.dylib", "SDL2_ttf.dll"};

template <class F>
bool resolve(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
  return out != nullptr;
}

}  // namespace

Result<std::unique_ptr<SdlTtfLibrary>> SdlTtfLibrary::open() {
  std::unique_ptr<SdlTtfLibrary> library(new SdlTtfLibrary());
  std::string tried;
  for (const char* name : kLibraryNames) {
    library->handle_ = SDL_LoadObject(name);
    if (library->handle_ != nullptr) break;
    tried += std::string(tried.empty() ? "" : ", ") + name;
  }
  if (library->handle_ == nullptr) return Error{"SDL_ttf is not installed (tried " + tried + ")"};
  if (!resolve(library->handle_, "TTF_Init", library->init_) ||
      !resolve(library->handle_, "TTF_Quit", library->quit_) ||
      !resolve(library->handle_, "TTF_OpenFont", library->openFont) ||
      !resolve(library->handle_, "TTF_CloseFont", library->closeFont) ||
      !resolve(library->handle_, "TTF_RenderUTF8_Blended_Wrapped", library->renderWrapped)) {
    return Error{std::string("SDL_ttf lacks a function: ") + SDL_GetError()};
  }
  if (library->init_() != 0) return Error{std::string("SDL_ttf cannot start: ") + SDL_GetError()};
  library->initialised_ = true;
  return library;
}

SdlTtfLibrary::~SdlTtfLibrary() {
  if (initialised_) quit_();
  if (handle_ != nullptr) SDL_UnloadObject(handle_);
}

}  // namespace engine
