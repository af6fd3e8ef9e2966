#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>

#include "engine/base/result.h"
#include "engine/sdl/sdl_ttf_library.h"

namespace engine {

// One TrueType font at one size (points at 72 dpi, so about pixels), drawn through SDL_ttf.
class SdlFont {
 public:
  static Result<std::unique_ptr<SdlFont>> open(const std::filesystem::path& file, int pointSize);
  ~SdlFont();
  SdlFont(const SdlFont&) = delete;
  SdlFont& operator=(const SdlFont&) = delete;

  // The text as an image (the caller frees the surface), broken into lines at '\n' and where
  // a line would be wider than `wrapWidth` pixels, each line centred. Null for empty text or
  // on failure.
  SDL_Surface* render(const std::string& utf8, SDL_Color colour, int wrapWidth) const;
  // At most `maxLines` lines are drawn: only as much of the text is wrapped as could fill
  // them, however long the text, and the lines past them are cut off.
  SDL_Surface* render(const std::string& utf8, SDL_Color colour, int wrapWidth, int maxLines) const;
  // The distance from one line to the next, in pixels.
  int lineHeight() const;

 private:
  SdlFont(std::unique_ptr<SdlTtfLibrary> library, TTF_Font* font, int pointSize)
      : library_(std::move(library)), font_(font), pointSize_(pointSize) {}

  std::unique_ptr<SdlTtfLibrary> library_;
  TTF_Font* font_;
  int pointSize_;
};

// The start of `utf8` that holds every character `maxLines` lines of `wrapWidth` pixels can
// show, when no character is narrower than `narrowestAdvance` pixels: each line break and each
// full line's worth of characters uses up a line. Cut between characters.
std::string_view textForLines(std::string_view utf8, int wrapWidth, int maxLines,
                              int narrowestAdvance);

}  // namespace engine
