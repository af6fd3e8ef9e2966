/*
 * Keeps a frame's texture copies in drawing order, each with the clip that was set when it was
 * recorded, and replays them on the renderer. lastCover() finds where replaying may begin, and
 * execute() starts from such an index.
 */
#include "engine/sdl/sdl_draw_list.h"

namespace engine {
namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// `opaque` is not compared, since it describes the image that `texture` and `content` already
// identify.
bool SdlDrawList::Copy::operator==(const Copy& other) const {
  return texture == other.texture && content == other.content && rect.x == other.rect.x &&
         rect.y == other.rect.y && rect.w == other.rect.w && rect.h == other.rect.h &&
         angle == other.angle && flip == other.flip && colour.r == other.colour.r &&
         colour.g == other.colour.g && colour.b == other.colour.b && colour.a == other.colour.a &&
         sameRect(clip, other.clip);
}

void SdlDrawList::copy(SDL_Texture* texture, std::uint64_t content, bool opaque,
                       const SDL_FRect& rect, double angle, SDL_RendererFlip flip,
                       SDL_Color colour) {
  copies_.push_back({texture, content, opaque, rect, angle, flip, colour, clip_});
}

// Searches from the top copy down, so the first match hides the most. The result for no cover is
// one past the end, and execute() would draw nothing from there: a caller has to start at 0 in
// that case.
std::size_t SdlDrawList::lastCover(const SDL_Rect& screen) const {
  for (std::size_t i = copies_.size(); i-- > 0;) {
    const Copy& c = copies_[i];
    if (!c.opaque || c.colour.a != 255 || c.angle != 0.0 || !sameRect(c.clip, screen)) continue;
    if (c.rect.x <= static_cast<float>(screen.x) && c.rect.y <= static_cast<float>(screen.y) &&
        c.rect.x + c.rect.w >= static_cast<float>(screen.x + screen.w) &&
        c.rect.y + c.rect.h >= static_cast<float>(screen.y + screen.h))
      return i;
  }
  return copies_.size();
}

void SdlDrawList::execute(SDL_Renderer* renderer, std::size_t first) const {
  const SDL_Rect* clipped = nullptr;
  for (std::size_t i = first; i < copies_.size(); ++i) {
    const Copy& c = copies_[i];
    // The first copy sets its clip in any case; after that the renderer is told only when the clip
    // changes.
    if (clipped == nullptr || !sameRect(*clipped, c.clip)) {
      SDL_RenderSetClipRect(renderer, &c.clip);
      clipped = &c.clip;
    }
    // Modulation is stored in the texture, so it is set before each copy: one texture may be
    // recorded with several colours.
    SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
    SDL_SetTextureAlphaMod(c.texture, c.colour.a);
    SDL_RenderCopyExF(renderer, c.texture, nullptr, &c.rect, c.angle, nullptr, c.flip);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
