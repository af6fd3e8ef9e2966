#include "engine/sdl/sdl_text_textures.h"

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/sdl/handle_key.h"
#include "engine/sdl/system_font.h"
#include "engine/ui/text.h"

namespace engine {

bool SdlTextTextures::fontReady() {
  if (fontTried_) return font_ != nullptr;
  fontTried_ = true;
  const auto file = findSystemFont();
  if (!file) {
    logWarning(
        "No font for UI text was found (looked for DejaVuSans.ttf under /usr/share/fonts); "
        "text is not drawn");
    return false;
  }
  auto font = SdlFont::open(*file, kPointSize);
  if (!font) {
    logWarning("UI text is not drawn: " + font.error().message);
    return false;
  }
  font_ = std::move(font.value());
  return true;
}

SdlTextTextures::Image SdlTextTextures::get(const Text& label, int wrapWidth) {
  if (label.text().empty() || !fontReady()) return {};
  auto [it, added] = images_.try_emplace(handleKey(label.handle()));
  Entry& entry = it->second;
  if (added) {
    entry.handle = label.handle();
    entry.text = label.text();
    redraw(entry, wrapWidth);
  } else if (entry.text != label.text() || entry.wrapWidth != wrapWidth) {
    entry.text = label.text();
    redraw(entry, wrapWidth);
  }
  return entry.image;
}

void SdlTextTextures::redraw(Entry& entry, int wrapWidth) {
  if (entry.image.texture != nullptr) SDL_DestroyTexture(entry.image.texture);
  entry.image = {};
  entry.wrapWidth = wrapWidth;
  ++renderCount_;
  SDL_Surface* surface = font_->render(entry.text, SDL_Color{255, 255, 255, 255}, wrapWidth);
  if (surface == nullptr) {
    logWarning("The text \"" + entry.text + "\" cannot be drawn: " + SDL_GetError());
    return;
  }
  entry.image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.image.width = surface->w;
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
  images_.clear();
}

}  // namespace engine
