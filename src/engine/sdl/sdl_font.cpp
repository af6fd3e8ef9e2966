/*
 * Opens a font through its own SDL_ttf library object and renders wrapped, centred text with it.
 */
#include "engine/sdl/sdl_font.h"

namespace engine {

Result<std::unique_ptr<SdlFont>> SdlFont::open(const std::filesystem::path& file, int pointSize) {
  auto library = SdlTtfLibrary::open();
  if (!library) return library.error();
  TTF_Font* font = library.value()->openFont(file.c_str(), pointSize);
  if (font == nullptr) {
    return Error{"the font " + file.string() + " cannot be opened: " + SDL_GetError()};
  }
  library.value()->setWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  return std::unique_ptr<SdlFont>(new SdlFont(std::move(library.value()), font));
}

// The font is closed in the body, while library_ still exists; members are destroyed only
// afterwards.
SdlFont::~SdlFont() {
  library_->closeFont(font_);
}

SDL_Surface* SdlFont::render(const std::string& utf8, SDL_Color colour, int wrapWidth) const {
  if (utf8.empty()) return nullptr;
  // A negative width would turn into a huge unsigned one, so it becomes 0.
  return library_->renderWrapped(font_, utf8.c_str(), colour,
                                 static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
}

}  // namespace engine
