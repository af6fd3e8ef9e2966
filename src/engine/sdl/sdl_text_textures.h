#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "engine/object/object_handle.h"
#include "engine/sdl/sdl_font.h"

namespace engine {

class Text;

// The image of each UI text label, kept with the text it shows: a label is drawn into a new
// texture only when its text (or the wrap width) changed, so a steady frame renders no glyphs
// and allocates nothing. The font is opened the first time there is text to draw; when no
// font or no SDL_ttf can be found, one warning says so and labels are not drawn.
class SdlTextTextures {
 public:
  // Point size of the UI font; white, anti-aliased.
  static constexpr int kPointSize = 28;

  explicit SdlTextTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlTextTextures() { clear(); }
  SdlTextTextures(const SdlTextTextures&) = delete;
  SdlTextTextures& operator=(const SdlTextTextures&) = delete;

  struct Image {
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    int width = 0;
    int height = 0;
  };
  Image get(const Text& label, int wrapWidth);
  // Frees the images of labels that have been destroyed.
  void releaseDead();
  void clear();

  std::size_t size() const { return images_.size(); }
  // Number of times a label was drawn into a texture (tests of the cache).
  std::uint64_t renderCount() const { return renderCount_; }

 private:
  struct Entry {
    ObjectHandle handle;
    std::string text;
    int wrapWidth = 0;
    Image image;
  };
  bool fontReady();
  void redraw(Entry& entry, int wrapWidth);

  SDL_Renderer* renderer_;
  std::unique_ptr<SdlFont> font_;
  bool fontTried_ = false;
  std::unordered_map<std::uint64_t, Entry> images_;
  std::uint64_t renderCount_ = 0;
};

}  // namespace engine
