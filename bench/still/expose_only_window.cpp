// The yardstick for a still page: a bare SDL2 program that shows one full-window picture and
// draws it again only when the window is exposed, waiting for events in between, for
// SECONDS seconds (the first argument). bench/still.sh measures its CPU time against the
// player's on a page where nothing moves.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "expose_only_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("still", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1400, 1000, 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "expose_only_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  constexpr int kWidth = 1400;
  constexpr int kHeight = 1000;
  std::vector<Uint32> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[static_cast<size_t>(y) * kWidth + x] =
          0xFF000000u | (static_cast<Uint32>(x & 255) << 16) | (static_cast<Uint32>(y & 255) << 8);
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
  SDL_UpdateTexture(picture, nullptr, pixels.data(), kWidth * static_cast<int>(sizeof(Uint32)));
  auto draw = [&] {
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  };
  draw();
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  bool open = true;
  while (open) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= end) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(end - now)) == 0) continue;
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
  }
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
