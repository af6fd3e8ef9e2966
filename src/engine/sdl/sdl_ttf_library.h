#pragma once

// SDL_ttf, started and stopped with this object's life. Text drawing reaches the library's
// functions through it, so the renderer needs nothing else of SDL_ttf.
//
// [x] TTF_Init / TTF_Quit, paired by this object's life
// [x] fonts: open, close
// [x] UTF-8 text, blended (anti-aliased) and wrapped at a pixel width, lines centred

#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/result.h"

namespace engine {

class SdlTtfLibrary {
 public:
  // Loads the library and initialises it; the error names each file that was tried.
  static Result<std::unique_ptr<SdlTtfLibrary>> open();
  ~SdlTtfLibrary();
  SdlTtfLibrary(const SdlTtfLibrary&) = delete;
  SdlTtfLibrary& operator=(const SdlTtfLibrary&) = delete;

  decltype(&TTF_OpenFont) openFont = nullptr;
  decltype(&TTF_CloseFont) closeFont = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderWrapped = nullptr;
  decltype(&TTF_SetFontWrappedAlign) setWrappedAlign = nullptr;
  decltype(&TTF_FontLineSkip) lineSkip = nullptr;

 private:
  SdlTtfLibrary() = default;

  decltype(&TTF_Init) init_ = nullptr;
  decltype(&TTF_Quit) quit_ = nullptr;
  bool initialised_ = false;
};

}  // namespace engine
