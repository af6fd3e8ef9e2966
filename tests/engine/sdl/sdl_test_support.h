#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/render/sprite.h"

namespace sdl_test {

// Sets (or, with no value, removes) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// SDL's dummy video and audio drivers, so the tests run where there is no display or sound
// card. Set before SDL starts; SDL is stopped when the object goes, whatever a test left.
class DummySdl {
 public:
  ~DummySdl() {
    if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0) SDL_Quit();
  }

 private:
  ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
};

using Rgba = std::array<std::uint8_t, 4>;

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};

// A sprite whose left half is `left` and right half `right`.
inline std::unique_ptr<engine::Sprite> twoColourSprite(int width, int height, Rgba left,
                                                       Rgba right) {
  auto sprite = std::make_unique<engine::Sprite>();
  sprite->width = width;
  sprite->height = height;
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba& c = x < width / 2 ? left : right;
      pixels.insert(pixels.end(), c.begin(), c.end());
    }
  }
  sprite->setPixels(std::move(pixels));
  return sprite;
}

inline std::unique_ptr<engine::Sprite> solidSprite(int width, int height, Rgba colour) {
  return twoColourSprite(width, height, colour, colour);
}

}  // namespace sdl_test
