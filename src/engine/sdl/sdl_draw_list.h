#pragma once

// The texture copies of one frame, recorded before any is made. A frame whose list equals
// the one last drawn shows nothing new (the window then presents nothing), and the copies
// under an opaque one that covers the whole story's screen are never made.

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

class SdlDrawList {
 public:
  struct Copy {
    SDL_Texture* texture;
    // Which image the texture holds: a texture made again (or at a freed texture's address)
    // has a new number, so the same pointer with other pixels never compares equal.
    std::uint64_t content;
    bool opaque;  // every pixel of the image has full alpha
    SDL_FRect rect;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color colour;  // colour and alpha modulation
    SDL_Rect clip;

    bool operator==(const Copy& other) const;
  };

  SdlDrawList() { copies_.reserve(256); }

  void clear() { copies_.clear(); }
  // The clip rectangle of the copies recorded from now on.
  void setClip(const SDL_Rect& clip) { clip_ = clip; }
  const SDL_Rect& clip() const { return clip_; }
  void copy(SDL_Texture* texture, std::uint64_t content, bool opaque, const SDL_FRect& rect,
            double angle, SDL_RendererFlip flip, SDL_Color colour);

  const std::vector<Copy>& copies() const { return copies_; }
  // The last copy that hides everything under it on `screen`: opaque, unfaded, not turned,
  // covering it and clipped to it. copies().size() when there is none.
  std::size_t lastCover(const SDL_Rect& screen) const;
  // Makes the copies from `first` on, in order.
  void execute(SDL_Renderer* renderer, std::size_t first) const;

  bool operator==(const SdlDrawList& other) const { return copies_ == other.copies_; }
  void swap(SdlDrawList& other) {
    copies_.swap(other.copies_);
    std::swap(clip_, other.clip_);
  }

 private:
  std::vector<Copy> copies_;
  SDL_Rect clip_{};
};

}  // namespace engine
