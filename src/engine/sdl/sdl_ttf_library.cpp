/*
 * Fills a table of SDL_ttf functions, then starts the library; the returned object's destruction
 * stops it.
 */
#include "engine/sdl/sdl_ttf_library.h"

#include <memory>
#include <string>

namespace engine {

Result<std::unique_ptr<SdlTtfLibrary>> SdlTtfLibrary::open() {
  std::unique_ptr<SdlTtfLibrary> library(new SdlTtfLibrary());
  library->init_ = &TTF_Init;
  library->quit_ = &TTF_Quit;
  library->openFont = &TTF_OpenFont;
  library->closeFont = &TTF_CloseFont;
  library->renderWrapped = &TTF_RenderUTF8_Blended_Wrapped;
  library->setWrappedAlign = &TTF_SetFontWrappedAlign;
  library->lineSkip = &TTF_FontLineSkip;
  if (library->init_() != 0) return Error{std::string("SDL_ttf cannot start: ") + TTF_GetError()};
  // Set only after a successful start: on failure the early return destroys the object, and its
  // destructor must not call quit_.
  library->initialised_ = true;
  return library;
}

SdlTtfLibrary::~SdlTtfLibrary() {
  if (initialised_) quit_();
}

}  // namespace engine
