/*
 * Keeps a rendered texture for each text label and hands it out until an input that shapes it
 * changes. A lookup through get clamps the size, finds or opens a font, then compares the label's
 * current inputs with those stored in its entry and calls redraw on a mismatch. The entries own
 * the textures, so a returned image is good only until the next redraw, releaseDead or clear.
 */
#include "engine/sdl/sdl_text_textures.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/sdl/handle_key.h"
#include "engine/sdl/system_font.h"
#include "engine/ui/text.h"

namespace engine {

const SdlFont* SdlTextTextures::font(int pixelSize) {
  // Looked up before the missing flag, so sizes already open keep working after another size
  // fails.
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second.get();
  if (fontMissing_) return nullptr;
  if (!fontFile_.empty()) {
    auto own = SdlFont::open(fontFile_, pixelSize);
    if (own) return fonts_.emplace(pixelSize, std::move(own.value())).first->second.get();
    writeLog(log_, LogLevel::Warning,
             "The story's font is not used: " + own.error().message +
                 "; texts are drawn in the system's font");
    // Forgetting the path stops later sizes from trying it again, and dropping the fonts already
    // opened keeps one typeface for all later drawing.
    fontFile_.clear();
    fonts_.clear();
  }
  // Static, so the folders are searched once per process, even when nothing is found.
  static const std::optional<std::filesystem::path> file = findSystemFont();
  if (!file) {
    fontMissing_ = true;
    writeLog(log_, LogLevel::Warning,
             "No font for UI text was found (looked for DejaVuSans.ttf under /usr/share/fonts); "
             "text is not drawn");
    return nullptr;
  }
  auto opened = SdlFont::open(*file, pixelSize);
  if (!opened) {
    fontMissing_ = true;
    writeLog(log_, LogLevel::Warning, "UI text is not drawn: " + opened.error().message);
    return nullptr;
  }
  return fonts_.emplace(pixelSize, std::move(opened.value())).first->second.get();
}

SdlTextTextures::Image SdlTextTextures::get(const Text& label, int wrapWidth, int pixelSize,
                                            int boxHeight) {
  if (label.text().empty()) return {};
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const SdlFont* sized = font(pixelSize);
  if (sized == nullptr) return {};
  auto [it, added] = images_.try_emplace(handleKey(label.handle()));
  Entry& entry = it->second;
  if (added) entry.handle = label.handle();
  // The inputs are stored before drawing, so a text that fails to render is logged once and not
  // retried until one of them changes.
  if (added || entry.text != label.text() || entry.wrapWidth != wrapWidth ||
      entry.pixelSize != pixelSize || entry.boxHeight != boxHeight) {
    entry.text = label.text();
    entry.boxHeight = boxHeight;
    entry.wrapWidth = wrapWidth;
    entry.pixelSize = pixelSize;
    redraw(entry, *sized);
  }
  return entry.image;
}

void SdlTextTextures::redraw(Entry& entry, const SdlFont& font) {
  if (entry.image.texture != nullptr) SDL_DestroyTexture(entry.image.texture);
  entry.image = {};
  ++renderCount_;
  // A line cut in half by the box's edge still shows, so it is drawn.
  const int lines = (std::max(1, entry.boxHeight) + font.lineHeight() - 1) / font.lineHeight();
  // With a line height of 20, a 50-pixel box gives (50 + 19) / 20 = 3 lines; a box of zero or less
  // gives one.
  SDL_Surface* surface =
      font.render(entry.text, SDL_Color{255, 255, 255, 255}, entry.wrapWidth, lines);
  if (surface == nullptr) {
    writeLog(log_, LogLevel::Warning,
             "The text \"" + entry.text + "\" cannot be drawn: " + SDL_GetError());
    return;
  }
  entry.image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (entry.image.texture != nullptr)
    SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
  entry.image.width = surface->w;
  entry.image.version = renderCount_;
  entry.image.height = surface->h;
  SDL_FreeSurface(surface);
}

void SdlTextTextures::releaseDead() {
  for (auto it = images_.begin(); it != images_.end();) {
    if (resolveHandle(it->second.handle) != nullptr) {
      ++it;
      continue;
    }
    if (it->second.image.texture != nullptr) SDL_DestroyTexture(it->second.image.texture);
    it = images_.erase(it);
  }
}

void SdlTextTextures::clear() {
  for (auto& [key, entry] : images_) {
    if (entry.image.texture != nullptr) SDL_DestroyTexture(entry.image.texture);
  }
  // Fonts and renderCount_ stay, so labels redraw without reopening fonts and version numbers do
  // not repeat.
  images_.clear();
}

}  // namespace engine
