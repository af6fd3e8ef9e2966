/*
 * Checks the mapping between screen pixels and world positions for worlds with and without a
 * camera, and which camera counts as the main one. Each table row builds a fresh world, maps a
 * pixel to the world and back, then compares the renderer's row and the picking ray for the same
 * pixel.
 */
#include "engine/camera/view_mapping.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Without a camera the position and size columns are not used.
struct ViewCase {
  const char* name;
  bool hasCamera;
  Vector3 cameraPosition;
  float orthographicSize;
  Vector2 input;          // pixels on a 1000 x 500 screen, origin bottom-left
  Vector3 expectedWorld;  // at depth 0
};

TEST(ViewMapping, InputPixelsAndWorldMapBothWays) {
  // The orthographic size is half the view's height, so size 5 shows 10 units on 500 pixels, or 50
  // pixels a unit. In "camera moved, corner", x is 3 - 500 / 50 = -7 and y is -2 + 250 / 50 = 3.
  // Size 10 halves the scale to 25 pixels a unit.
  const ViewCase cases[] = {
      // No camera: 10 units high centred on the origin, so 50 pixels a unit.
      {"no camera, centre", false, {}, 0, {500, 250}, {0, 0, 0}},
      {"no camera, bottom-left", false, {}, 0, {0, 0}, {-10, -5, 0}},
      {"no camera, top-right", false, {}, 0, {1000, 500}, {10, 5, 0}},
      {"camera moved", true, {3, -2, -10}, 5, {500, 250}, {3, -2, 0}},
      {"camera moved, corner", true, {3, -2, -10}, 5, {0, 500}, {-7, 3, 0}},
      {"bigger view", true, {0, 0, -10}, 10, {1000, 0}, {20, -10, 0}},
      {"size zero falls back to 5", true, {0, 0, -10}, 0, {1000, 500}, {10, 5, 0}},
  };
  for (const ViewCase& c : cases) {
    engine::World world;
    world.input().screenSize = {1000, 500};
    if (c.hasCamera) {
      auto* camera = world.createObject("camera")->AddComponent<engine::Camera>();
      camera->orthographicSize = c.orthographicSize;
      camera->transform().localPosition = c.cameraPosition;
    }
    const engine::ViewMapping view = engine::mainView(world);
    const Vector3 world3 = view.inputToWorld(c.input);
    EXPECT_NEAR(world3.x, c.expectedWorld.x, 1e-4) << c.name;
    EXPECT_NEAR(world3.y, c.expectedWorld.y, 1e-4) << c.name;
    const Vector2 back = view.worldToInput(world3);
    // Looser than the world check because one unit is up to 50 pixels, so a rounding error grows
    // on the way back.
    EXPECT_NEAR(back.x, c.input.x, 1e-3) << c.name << " (round trip)";
    EXPECT_NEAR(back.y, c.input.y, 1e-3) << c.name << " (round trip)";
    // The renderer counts rows from the top.
    EXPECT_NEAR(view.worldToScreen(world3).y, 500 - c.input.y, 1e-3) << c.name;

    const engine::Ray ray = engine::screenPointToRay(world, c.input);
    EXPECT_NEAR(ray.origin.x, c.expectedWorld.x, 1e-4) << c.name;
    EXPECT_NEAR(ray.origin.y, c.expectedWorld.y, 1e-4) << c.name;
    // The ray starts at the camera's depth, or at -10 when there is no camera, and points along
    // +z.
    EXPECT_EQ(ray.origin.z, c.hasCamera ? c.cameraPosition.z : -10) << c.name;
    EXPECT_EQ(ray.direction, (Vector3{0, 0, 1})) << c.name;
  }
}

// A camera can drop out in two ways, by being disabled itself or by sitting on an inactive object,
// and the first two cover one each. Among the rest, creation order decides.
TEST(ViewMapping, TheMainCameraIsTheFirstEnabledOneOnAnActiveObject) {
  engine::World world;
  auto* off = world.createObject("off")->AddComponent<engine::Camera>();
  off->setEnabled(false);
  auto* hidden = world.createObject("hidden")->AddComponent<engine::Camera>();
  hidden->gameObject()->SetActive(false);
  auto* main = world.createObject("main")->AddComponent<engine::Camera>();
  world.createObject("later")->AddComponent<engine::Camera>();
  EXPECT_EQ(engine::mainCamera(world), main);
  // No frame runs before the next check, so a destroyed camera must stop counting at once.
  world.destroy(main->gameObject());
  EXPECT_EQ(engine::mainCamera(world)->gameObject()->name(), "later");
}

}  // namespace
