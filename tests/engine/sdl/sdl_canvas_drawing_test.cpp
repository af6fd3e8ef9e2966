/*
 * Draws UI canvases through the scene renderer into a memory surface and compares single pixels.
 * Each test builds a CanvasWindow, adds canvases with one coloured square each, and reads a pixel
 * with at(), which draws the world afresh, so a change to a component shows in the next call. The
 * squares share one place, so the colour found there tells which canvas was drawn last.
 */
#include "engine/sdl/sdl_canvas_drawing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/sdl/sdl_scene_renderer.h"
#include "engine/sdl/sdl_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"

namespace {

using sdl_test::kBlue;
using sdl_test::kRed;
using sdl_test::Rgba;

constexpr Rgba kBackground{engine::SdlSceneRenderer::kBackground.r,
                           engine::SdlSceneRenderer::kBackground.g,
                           engine::SdlSceneRenderer::kBackground.b, 255};

// A 400 x 200 window showing canvases of a 200 x 100 reference screen: every reference
// pixel is two screen pixels.
struct CanvasWindow {
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 200;
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  // The surface, the renderer and the scene are declared in this order because each initialiser
  // uses the one before.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::unique_ptr<engine::SdlSceneRenderer> scene =
      std::make_unique<engine::SdlSceneRenderer>(renderer);
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kWidth * kHeight * 4);
  int squares = 0;

  ~CanvasWindow() {
    // Torn down in reverse: the scene works on the renderer, and the renderer draws into the
    // surface.
    scene.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  engine::Canvas* canvas(int order) {
    auto* made = world.createObject("Canvas")->AddComponent<engine::Canvas>();
    made->sortingOrder = order;
    made->referenceResolution = {200, 100};
    return made;
  }
  // A 20 x 20 image of `colour` centred at the reference point (50, 50).
  void square(engine::Canvas& on, Rgba colour) {
    engine::GameObject* object =
        on.gameObject()->addChild(std::make_unique<engine::GameObject>("Square"));
    object->transform().localPosition = {50, 50, 0};
    auto sprite = sdl_test::solidSprite(20, 20, colour);
    auto* image = object->AddComponent<engine::Image>();
    // The counter gives each square a resource path of its own, such as Sprites/square1 and
    // Sprites/square2.
    image->setSprite(static_cast<engine::Sprite*>(
        world.resources().add("Sprites/square" + std::to_string(++squares), std::move(sprite))));
  }
  Rgba at(int x, int y) {
    scene->draw(world);
    EXPECT_EQ(
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4),
        0);
    // Four bytes a pixel, rows from the top: (100, 100) starts at byte (100 * 400 + 100) * 4 =
    // 160400.
    const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

TEST(CanvasDrawing, CanvasesScaleToTheScreenAndDrawInSortingOrderWithTheirGroupsAlpha) {
  CanvasWindow w;
  engine::Canvas* front = w.canvas(3);
  w.square(*front, kBlue);
  engine::Canvas* back = w.canvas(1);
  w.square(*back, kRed);
  // (50, 50) of the reference is (100, 100) on screen; 20 reference pixels are 40.
  EXPECT_EQ(w.at(100, 100), kBlue);
  // The square covers 80 to 120 on both axes, so this is just inside its top right corner and x =
  // 122 is just outside.
  EXPECT_EQ(w.at(119, 81), kBlue);
  EXPECT_EQ(w.at(122, 100), kBackground);

  // The front canvas is still there, but at alpha 0 the red square behind it shows through.
  front->gameObject()->AddComponent<engine::UIGroup>()->alpha = 0;
  EXPECT_EQ(w.at(100, 100), kRed);
}

TEST(CanvasDrawing, ACanvasOnACameraShowsOnlyWhileTheCameraIsOn) {
  CanvasWindow w;
  engine::Canvas* loading = w.canvas(9);
  auto* camera = loading->gameObject()->AddComponent<engine::Camera>();
  loading->camera = camera;
  w.square(*loading, kRed);
  camera->setEnabled(false);
  EXPECT_EQ(w.at(100, 100), kBackground);
  camera->setEnabled(true);
  EXPECT_EQ(w.at(100, 100), kRed);
}

}  // namespace
