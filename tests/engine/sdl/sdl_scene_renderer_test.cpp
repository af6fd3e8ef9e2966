#include "engine/sdl/sdl_scene_renderer.h"
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/camera/camera.h"
#include "engine/log/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/sdl/sdl_test_support.h"
#include "engine/sdl/system_font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using sdl_test::kBlue;
using sdl_test::kGreen;
using sdl_test::kRed;
using sdl_test::Rgba;

constexpr Rgba kBackground{engine::SdlSceneRenderer::kBackground.r,
                           engine::SdlSceneRenderer::kBackground.g,
                           engine::SdlSceneRenderer::kBackground.b, 255};

// Draws into a software renderer on a 400 x 200 surface and reads the pixels back. With the
// default view (orthographicSize 5) one world unit is 20 pixels, so a 100-pixel sprite at
// scale 1 covers 20 x 20 screen pixels.
class SceneRendering : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 200;

  SceneRendering()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        pixels_(static_cast<size_t>(kWidth) * kHeight * 4) {
    scene_ = std::make_unique<engine::SdlSceneRenderer>(renderer_);
  }
  ~SceneRendering() override {
    scene_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  void draw() {
    scene_->draw(world);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(),
                                   kWidth * 4),
              0)
        << SDL_GetError();
  }
  // x from the left, y from the top.
  Rgba pixel(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
  }

  engine::Sprite* addSprite(const std::string& name, std::unique_ptr<engine::Sprite> sprite) {
    return static_cast<engine::Sprite*>(
        world.resources().add("Sprites/" + name, std::move(sprite)));
  }
  engine::SpriteRenderer* place(engine::Sprite* sprite, engine::Vector3 position) {
    engine::GameObject* object = world.createObject("sprite");
    object->transform().localPosition = position;
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->setSprite(sprite);
    return renderer;
  }
  engine::Image* placeImage(engine::Sprite* sprite, engine::Vector3 position) {
    auto* image = world.createObject("image")->AddComponent<engine::Image>();
    image->transform().localPosition = position;
    image->setSprite(sprite);
    return image;
  }

  engine::Runtime runtime;

  engine::World& world = runtime.world();
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<engine::SdlSceneRenderer> scene_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(SceneRendering, SpriteLandsAtItsWorldPositionThroughTheDefaultView) {
  place(addSprite("red", sdl_test::solidSprite(100, 100, kRed)), {0, 0, 0});
  draw();
  EXPECT_EQ(pixel(200, 100), kRed);  // the origin is the middle of the screen
  EXPECT_EQ(pixel(191, 91), kRed);
  EXPECT_EQ(pixel(208, 108), kRed);
  EXPECT_EQ(pixel(188, 100), kBackground);
  EXPECT_EQ(pixel(200, 112), kBackground);
  EXPECT_EQ(pixel(5, 5), kBackground);
}

TEST_F(SceneRendering, FirstEnabledCameraMovesAndZoomsTheView) {
  auto* off = world.createObject("off camera")->AddComponent<engine::Camera>();
  off->orthographicSize = 100;
  off->setEnabled(false);
  auto* camera = world.createObject("camera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 2;  // 50 pixels per unit
  camera->transform().localPosition = {2, 1, -10};
  place(addSprite("red", sdl_test::solidSprite(100, 100, kRed)), {3, 1, 0});
  place(addSprite("blue", sdl_test::solidSprite(100, 100, kBlue)), {2, 2, 0});
  draw();
  EXPECT_EQ(pixel(250, 100), kRed);  // one unit right of the camera
  EXPECT_EQ(pixel(228, 100), kRed);  // 50 pixels wide
  EXPECT_EQ(pixel(222, 100), kBackground);
  EXPECT_EQ(pixel(200, 50), kBlue);  // one unit up is 50 pixels towards the top
  EXPECT_EQ(pixel(200, 100), kBackground);
}

TEST_F(SceneRendering, CameraWithoutASizeFallsBackToTheDefaultView) {
  world.createObject("camera")->AddComponent<engine::Camera>()->orthographicSize = 0;
  place(addSprite("red", sdl_test::solidSprite(100, 100, kRed)), {0, 0, 0});
  draw();
  EXPECT_EQ(pixel(191, 100), kRed);
  EXPECT_EQ(pixel(188, 100), kBackground);
}

TEST_F(SceneRendering, RotationTurnsCounterClockwiseAndNegativeScaleMirrors) {
  engine::Sprite* sprite = addSprite("halves", sdl_test::twoColourSprite(100, 100, kRed, kBlue));
  // Quadrants around the sprite's middle, in screen terms (top is up on the screen).
  struct Case {
    float rotation;
    float scaleX;
    Rgba topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {0, 1, kRed, kBlue, kRed, kBlue},   {0, -1, kBlue, kRed, kBlue, kRed},  // mirrored
      {90, 1, kBlue, kBlue, kRed, kRed},   // the left half turns down
      {-90, 1, kRed, kRed, kBlue, kBlue},  // the left half turns up
      {180, 1, kBlue, kRed, kBlue, kRed},
  };
  engine::SpriteRenderer* renderer = place(sprite, {0, 0, 0});
  for (const Case& c : cases) {
    renderer->transform().localRotation = c.rotation;
    renderer->transform().localScale = {c.scaleX, 1, 1};
    draw();
    SCOPED_TRACE("rotation " + std::to_string(c.rotation) + ", scale " + std::to_string(c.scaleX));
    EXPECT_EQ(pixel(195, 95), c.topLeft);
    EXPECT_EQ(pixel(205, 95), c.topRight);
    EXPECT_EQ(pixel(195, 105), c.bottomLeft);
    EXPECT_EQ(pixel(205, 105), c.bottomRight);
  }
}

TEST_F(SceneRendering, ParentScaleAndPositionCarryOverToChildren) {
  engine::GameObject* parent = world.createObject("parent");
  parent->transform().localPosition = {-5, 0, 0};
  parent->transform().localScale = {2, 2, 1};
  auto* child = parent->addChild(std::make_unique<engine::GameObject>("child"));
  child->transform().localPosition = {1, 0, 0};  // world x = -5 + 2 * 1 = -3
  child->AddComponent<engine::SpriteRenderer>()->setSprite(
      addSprite("red", sdl_test::solidSprite(100, 100, kRed)));
  draw();
  EXPECT_EQ(pixel(140, 100), kRed);  // -3 units = 60 pixels left of the middle
  EXPECT_EQ(pixel(121, 100), kRed);  // 40 pixels wide
  EXPECT_EQ(pixel(118, 100), kBackground);
}

TEST_F(SceneRendering, NearerSpritesCoverFartherOnesWhateverTheTreeOrder) {
  place(addSprite("blue", sdl_test::solidSprite(100, 100, kBlue)), {0, 0, 0});
  place(addSprite("red", sdl_test::solidSprite(200, 200, kRed)), {0, 0, 5});  // farther, bigger
  draw();
  EXPECT_EQ(pixel(200, 100), kBlue);
  EXPECT_EQ(pixel(185, 100), kRed);  // the part of the far one that shows
}

TEST_F(SceneRendering, UiImagesSitAtPixelsFromTheBottomLeftOverTheScene) {
  engine::Sprite* green = addSprite("green", sdl_test::solidSprite(10, 10, kGreen));
  placeImage(green, {200, 100, 0});  // on top of the sprite below, though made first
  place(addSprite("blue", sdl_test::solidSprite(100, 100, kBlue)), {0, 0, 0});
  engine::Image* corner = placeImage(green, {20, 30, 0});
  corner->transform().localScale = {2, 1, 1};
  draw();
  EXPECT_EQ(pixel(200, 100), kGreen);
  EXPECT_EQ(pixel(207, 100), kBlue);
  EXPECT_EQ(pixel(20, kHeight - 30), kGreen);
  EXPECT_EQ(pixel(11, kHeight - 30), kGreen);  // 20 pixels wide at scale 2
  EXPECT_EQ(pixel(20, kHeight - 37), kBackground);
}

TEST_F(SceneRendering, HiddenAndDeadThingsAreNotDrawn) {
  engine::Sprite* red = addSprite("red", sdl_test::solidSprite(100, 100, kRed));
  place(red, {-8, 0, 0});                                  // control
  place(red, {-4, 0, 0})->gameObject()->SetActive(false);  // inactive object
  place(red, {0, 0, 0})->setEnabled(false);                // disabled renderer
  place(nullptr, {4, 0, 0});                               // no sprite
  engine::SpriteRenderer* doomed = place(red, {8, 0, 0});
  draw();
  ASSERT_EQ(pixel(360, 100), kRed);
  world.destroy(doomed->gameObject());  // dead now, freed at the end of the frame
  draw();
  EXPECT_EQ(pixel(40, 100), kRed);
  EXPECT_EQ(pixel(120, 100), kBackground);
  EXPECT_EQ(pixel(200, 100), kBackground);
  EXPECT_EQ(pixel(280, 100), kBackground);
  EXPECT_EQ(pixel(360, 100), kBackground);
}

TEST_F(SceneRendering, SpriteTexturesAreSharedPerAssetAndFreedWithIt) {
  engine::Sprite* red = addSprite("red", sdl_test::solidSprite(100, 100, kRed));
  engine::Sprite* blue = addSprite("blue", sdl_test::solidSprite(100, 100, kBlue));
  place(red, {-4, 0, 0});
  place(red, {0, 0, 0});
  placeImage(red, {10, 10, 0});
  engine::SpriteRenderer* blueRenderer = place(blue, {4, 0, 0});
  draw();
  draw();
  EXPECT_EQ(scene_->spriteTextures().size(), 2u);

  world.resources().Release(blue);
  draw();
  EXPECT_EQ(scene_->spriteTextures().size(), 1u);
  EXPECT_FALSE(blueRenderer->sprite());

  // A new asset in the freed slot is a new texture, not the old one's.
  place(addSprite("green", sdl_test::solidSprite(100, 100, kGreen)), {4, 0, 0});
  draw();
  EXPECT_EQ(pixel(280, 100), kGreen);
}

TEST_F(SceneRendering, SpriteWithTooFewPixelsWarnsOnceAndIsSkipped) {
  auto broken = sdl_test::solidSprite(100, 100, kRed);
  broken->height = 200;
  place(addSprite("broken", std::move(broken)), {0, 0, 0});
  engine::LogCapture capture;
  draw();
  draw();
  draw();
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines().front(),
            (engine::LogLine{engine::LogLevel::Warning,
                             "The sprite broken is not drawn: it holds 40000 bytes for 100 x 200 "
                             "pixels"}));
  EXPECT_EQ(pixel(200, 100), kBackground);
}

// Needs DejaVu Sans (fonts-dejavu-core), which scripts/install-deps installs.
class TextRendering : public SceneRendering {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::findSystemFont()) << "no system font installed (run scripts/install-deps)";
  }
  bool inkAround(int x, int y, int radius) const {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const Rgba p = pixel(x + dx, y + dy);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) return true;
      }
    }
    return false;
  }
};

TEST_F(TextRendering, LabelIsDrawnAtItsPositionAndRedrawnOnlyWhenItsTextChanges) {
  auto* label = world.createObject("label")->AddComponent<engine::Text>();
  label->setText("Hello");
  label->transform().localPosition = {100, 150, 0};
  engine::LogCapture capture;
  draw();
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().message;
  EXPECT_TRUE(inkAround(100, kHeight - 150, 12));
  EXPECT_FALSE(inkAround(300, kHeight - 150, 12));
  draw();
  draw();
  EXPECT_EQ(scene_->textTextures().renderCount(), 1u);

  label->setText("Goodbye");
  draw();
  label->setText("Goodbye");
  draw();
  EXPECT_EQ(scene_->textTextures().renderCount(), 2u);

  label->setText("");
  draw();
  EXPECT_FALSE(inkAround(100, kHeight - 150, 12));

  world.destroy(label->gameObject());
  draw();
  EXPECT_EQ(scene_->textTextures().size(), 0u);
}

// A story may place things at 3e38: the pixels worked out for them are clamped before they
// become whole numbers (the sanitized build traps a cast out of range), and nothing shows.
TEST_F(TextRendering, ThingsPlacedBeyondAnyScreenDrawNothingAndOverflowNothing) {
  constexpr float kFar = 3e38f;
  place(addSprite("red", sdl_test::solidSprite(100, 100, kRed)), {kFar, -kFar, 0});
  placeImage(addSprite("blue", sdl_test::solidSprite(10, 10, kBlue)), {-kFar, kFar, 0});
  auto* label = world.createObject("label")->AddComponent<engine::Text>();
  label->setText("far away");
  label->transform().localPosition = {kFar, kFar, 0};
  label->size = {kFar, kFar};
  draw();
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{399, 199}, std::pair{5, 195}})
    EXPECT_EQ(pixel(x, y), kBackground) << x << ", " << y;
}

TEST_F(SceneRendering, SteadyFrameAllocatesNothing) {
  engine::Sprite* red = addSprite("red", sdl_test::solidSprite(100, 100, kRed));
  for (int i = 0; i < 20; ++i)
    place(red, {static_cast<float>(i) - 10, 0, static_cast<float>(i % 3)});
  placeImage(red, {50, 50, 0});
  world.createObject("camera")->AddComponent<engine::Camera>();
  // Drawn when a font is installed; either way the frame must not allocate.
  auto* label = world.createObject("label")->AddComponent<engine::Text>();
  label->setText("A caption that stays");
  for (int i = 0; i < 3; ++i) draw();

  size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) scene_->draw(world);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
}

}  // namespace

namespace {

TEST_F(SceneRendering, ASpritesColourTintsItAndItsOpacityBlendsItWithWhatLiesBehind) {
  engine::Sprite* white = addSprite("white", sdl_test::solidSprite(100, 100, {255, 255, 255, 255}));
  place(white, {-4, 0, 0})->color = {1, 0, 0, 1};    // tinted red
  place(white, {4, 0, 0})->color = {1, 1, 1, 0};     // fully transparent
  place(white, {0, 0, 0})->color = {0, 0, 1, 0.5f};  // half-transparent blue
  engine::Sprite* shared = white;
  place(shared, {0, 3, 0});  // untinted: the texture's colour is set again for each draw
  draw();
  EXPECT_EQ(pixel(120, 100), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pixel(280, 100), kBackground);
  const Rgba blended = pixel(200, 100);
  EXPECT_NEAR(blended[0], kBackground[0] / 2, 2);
  EXPECT_NEAR(blended[2], (kBackground[2] + 255) / 2, 2);
  EXPECT_EQ(pixel(200, 40), (Rgba{255, 255, 255, 255}));
}

}  // namespace

namespace {

TEST_F(SceneRendering, SortingOrderComesBeforeDepthAndDepthBeforeTreeOrder) {
  // Drawn back to front: red (order -1, though nearest), blue (order 0, far), green (order 0,
  // as far, later in the tree), yellow (order 2, farthest of all).
  constexpr Rgba kYellow{255, 255, 0, 255};
  place(addSprite("red", sdl_test::solidSprite(300, 300, kRed)), {0, 0, -5})->sortingOrder = -1;
  place(addSprite("blue", sdl_test::solidSprite(200, 200, kBlue)), {0, 0, 5});
  place(addSprite("green", sdl_test::solidSprite(100, 100, kGreen)), {0, 0, 5});
  place(addSprite("yellow", sdl_test::solidSprite(40, 40, kYellow)), {0, 0, 50})->sortingOrder = 2;
  draw();
  EXPECT_EQ(pixel(200, 100), kYellow);
  EXPECT_EQ(pixel(207, 100), kGreen);
  EXPECT_EQ(pixel(215, 100), kBlue);
  EXPECT_EQ(pixel(225, 100), kRed);
}

TEST_F(SceneRendering, TheStorysScreenIsLetterboxedIntoAWiderTarget) {
  // A 200 x 200 story on the 400 x 200 target: scale 1, bars 100 pixels wide on both sides.
  const engine::Letterbox frame = engine::Letterbox::fit({200, 200}, {kWidth, kHeight});
  constexpr Rgba kBars{0, 0, 0, 255};
  place(addSprite("red", sdl_test::solidSprite(100, 100, kRed)), {0, 0, 0});
  // Half of it hangs over the story's left edge, where it must be cut off.
  placeImage(addSprite("green", sdl_test::solidSprite(20, 20, kGreen)), {0, 100, 0});
  scene_->draw(world, frame);
  ASSERT_EQ(
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), kWidth * 4),
      0);
  EXPECT_EQ(pixel(200, 100), kRed);  // the story's middle is the target's
  EXPECT_EQ(pixel(191, 100), kRed);  // 20 pixels per unit: the view is the story's height
  EXPECT_EQ(pixel(188, 100), kBackground);
  EXPECT_EQ(pixel(105, 100), kGreen);
  EXPECT_EQ(pixel(95, 100), kBars);
  EXPECT_EQ(pixel(99, 10), kBars);
  EXPECT_EQ(pixel(100, 10), kBackground);
  EXPECT_EQ(pixel(299, 190), kBackground);
  EXPECT_EQ(pixel(300, 190), kBars);

  // Twice the size on a target twice as large: the same picture at scale 2.
  const engine::Letterbox doubled = engine::Letterbox::fit({200, 100}, {kWidth, kHeight});
  ASSERT_EQ(doubled.scale, 2);
  scene_->draw(world, doubled);
  ASSERT_EQ(
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), kWidth * 4),
      0);
  EXPECT_EQ(pixel(200, 100), kRed);
  EXPECT_EQ(pixel(191, 100), kRed);  // 10 story pixels a unit, drawn 20 wide
  EXPECT_EQ(pixel(188, 100), kBackground);
  EXPECT_EQ(pixel(200, 50), kBackground);
}

TEST_F(TextRendering, TextIsWrappedAndCutToItsBoxInItsColour) {
  auto* label = world.createObject("caption")->AddComponent<engine::Text>();
  label->setText("A caption long enough to need several lines in a narrow box");
  label->transform().localPosition = {200, 100, 0};
  label->size = {160, 40};
  label->fontSize = 20;
  label->color = {1, 0, 0, 1};
  draw();
  // The box spans x 120..280 and y 80..120 from the top.
  int inkInside = 0;
  int inkOutside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba p = pixel(x, y);
      const bool ink = p[0] > 160 && p[1] < 60 && p[2] < 60;
      if (!ink) continue;
      (x >= 120 && x < 280 && y >= 80 && y < 120 ? inkInside : inkOutside)++;
    }
  }
  EXPECT_GT(inkInside, 200);
  EXPECT_EQ(inkOutside, 0);
  // More lines than fit: they run on past both edges of the box, so ink reaches its top and
  // bottom rows, where it is cut.
  auto redInRow = [&](int y) {
    for (int x = 120; x < 280; ++x)
      if (pixel(x, y)[0] > 160 && pixel(x, y)[1] < 60) return true;
    return false;
  };
  EXPECT_TRUE(redInRow(80) || redInRow(81));
  EXPECT_TRUE(redInRow(119) || redInRow(118));
}

TEST_F(TextRendering, ABiggerFontSizeDrawsBiggerLetters) {
  auto* label = world.createObject("label")->AddComponent<engine::Text>();
  label->setText("Hi");
  label->transform().localPosition = {200, 100, 0};
  auto inkWidth = [&] {
    int left = kWidth;
    int right = -1;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (pixel(x, y)[0] > 200 && pixel(x, y)[1] > 200) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left;
  };
  label->fontSize = 20;
  draw();
  const int small = inkWidth();
  label->fontSize = 60;
  draw();
  const int large = inkWidth();
  EXPECT_GT(small, 5);
  EXPECT_NEAR(large, 3 * small, small);
}

}  // namespace
