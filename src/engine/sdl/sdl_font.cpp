#include "engine/sdl/sdl_font.h"

#include <algorithm>

namespace engine {

Result<std::unique_ptr<SdlFont>> SdlFont::open(const std::filesystem::path& file, int pointSize) {
  auto library = SdlTtfLibrary::open();
  if (!library) return library.error();
  TTF_Font* font = library.value()->openFont(file.c_str(), pointSize);
  if (font == nullptr) {
    return Error{"the font " + file.string() + " cannot be opened: " + SDL_GetError()};
  }
  library.value()->setWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  return std::unique_ptr<SdlFont>(new SdlFont(std::move(library.value()), font, pointSize));
}

// The font is closed in the body, while library_ still exists; members are destroyed only
// afterwards.
SdlFont::~SdlFont() {
  library_->closeFont(font_);
}

int SdlFont::lineHeight() const {
  return std::max(1, library_->lineSkip(font_));
}

SDL_Surface* SdlFont::render(const std::string& utf8, SDL_Color colour, int wrapWidth) const {
  if (utf8.empty()) return nullptr;
  // A negative width would turn into a huge unsigned one, so it becomes 0.
  return library_->renderWrapped(font_, utf8.c_str(), colour,
                                 static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
}

SDL_Surface* SdlFont::render(const std::string& utf8, SDL_Color colour, int wrapWidth,
                             int maxLines) const {
  if (utf8.empty()) return nullptr;
  maxLines = std::max(1, maxLines);
  // No glyph of a text font is narrower than an eighth of its size (DejaVu Sans' narrowest,
  // the space and the dotless i, are over a quarter).
  const std::string shown(textForLines(utf8, wrapWidth, maxLines, std::max(1, pointSize_ / 8)));
  if (shown.empty()) return nullptr;
  SDL_Surface* surface = library_->renderWrapped(
      font_, shown.c_str(), colour, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
  // The rows past the last line are left out; the pixels above them stay as they are.
  if (surface != nullptr) surface->h = std::min(surface->h, maxLines * lineHeight());
  return surface;
}

std::string_view textForLines(std::string_view utf8, int wrapWidth, int maxLines,
                              int narrowestAdvance) {
  const std::size_t perLine =
      static_cast<std::size_t>(std::max(1, std::max(1, wrapWidth) / std::max(1, narrowestAdvance)));
  int lines = 1;
  std::size_t onLine = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xc0) == 0x80) continue;  // inside a character
    if (byte == '\n' || onLine == perLine) {
      if (++lines > maxLines) return utf8.substr(0, i);
      onLine = 0;
      if (byte == '\n') continue;
    }
    ++onLine;
  }
  return utf8;
}

}  // namespace engine
