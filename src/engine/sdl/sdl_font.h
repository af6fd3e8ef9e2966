#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

 private:
  SdlFont(std::unique_ptr<SdlTtfLibrary> library, TTF_Font* font)
      : library_(std::move(library)), font_(font) {}

  std::unique_ptr<SdlTtfLibrary> library_;
  TTF_Font* font_;
};

}  // namespace engine
