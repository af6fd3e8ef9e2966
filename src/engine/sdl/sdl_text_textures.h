#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "engine/log/log.h"
#include "engine/object/object_handle.h"
#include "engine/sdl/sdl_font.h"

namespace engine {

class Text;

// The image of each UI text label, kept with the text it shows: a label is drawn into a new
// texture only when its text, wrap width or pixel size changed, so a steady frame renders no
// glyphs and allocates nothing. Images are white; the draw applies the label's colour. Fonts
// are opened per pixel size the first time there is text of that size to draw: the story's own
// font when it has one, else the system's (when the story's cannot be opened, one warning says
// so and the system's is used); when no font or no SDL_ttf can be found, one warning says so
// and labels are not drawn.
class SdlTextTextures {
 public:
  // Pixel sizes a font is opened at; others are drawn at the nearest.
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 400;

  // `fontFile`: the story's font; empty for the system's.
  explicit SdlTextTextures(SDL_Renderer* renderer, std::filesystem::path fontFile = {})
      : renderer_(renderer), fontFile_(std::move(fontFile)) {}
  ~SdlTextTextures() { clear(); }
  SdlTextTextures(const SdlTextTextures&) = delete;
  SdlTextTextures& operator=(const SdlTextTextures&) = delete;

  struct Image {
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    int width = 0;
    int height = 0;
    std::uint64_t version = 0;  // a new number each time a label is drawn into a texture
  };
  // The label's text at `pixelSize`, wrapped at `wrapWidth` pixels, as many of its lines as
  // `boxHeight` pixels show (at least one; the lines past them are neither wrapped nor drawn).
  Image get(const Text& label, int wrapWidth, int pixelSize, int boxHeight);
  // Frees the images of labels that have been destroyed.
  void releaseDead();
  void clear();

  std::size_t size() const { return images_.size(); }
  // Number of times a label was drawn into a texture (tests of the cache).
  std::uint64_t renderCount() const { return renderCount_; }

  // Where pictures and texts that cannot be drawn are reported: the log of the world being
  // drawn. None: standard error.
  void reportTo(Log* log) { log_ = log; }

 private:
  struct Entry {
    ObjectHandle handle;
    std::string text;
    int wrapWidth = 0;
    int pixelSize = 0;
    int boxHeight = 0;
    Image image;
  };
  Log* log_ = nullptr;
  const SdlFont* font(int pixelSize);
  void redraw(Entry& entry, const SdlFont& font);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  std::map<int, std::unique_ptr<SdlFont>> fonts_;
  bool fontMissing_ = false;
  std::unordered_map<std::uint64_t, Entry> images_;
  std::uint64_t renderCount_ = 0;
};

}  // namespace engine
