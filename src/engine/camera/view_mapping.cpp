/*
 * Builds the view mapping from the world's main camera and screen size, and casts input rays
 * through it.
 */
#include "engine/camera/view_mapping.h"

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

ViewMapping viewFor(const Camera* camera, float screenWidth, float screenHeight) {
  ViewMapping view;
  view.screenWidth = screenWidth;
  view.screenHeight = screenHeight;
  float size = kDefaultOrthographicSize;
  if (camera != nullptr) {
    if (camera->orthographicSize > 0) size = camera->orthographicSize;
    const Vector3 position = camera->transform().position();
    view.cameraPosition = {position.x, position.y};
    view.cameraDepth = position.z;
  }
  // The view is 2 x size units high: 768 pixels at size 5 give 76.8 pixels per unit.
  view.pixelsPerUnit = screenHeight / (2 * size);
  return view;
}

const Camera* mainCamera(const World& world) {
  const Camera* found = nullptr;
  world.forEachActiveComponent<Camera>([&](const Camera& camera) {
    // The visit runs on after a match, so the null test is what keeps the first enabled camera.
    if (found == nullptr && camera.isEnabled()) found = &camera;
  });
  return found;
}

ViewMapping mainView(const World& world) {
  const Vector2 screen = world.input().screenSize;
  return viewFor(mainCamera(world), screen.x, screen.y);
}

Ray screenPointToRay(const World& world, Vector2 input) {
  const ViewMapping view = mainView(world);
  // Passing cameraDepth as z puts the origin on the camera's plane.
  return {view.inputToWorld(input, view.cameraDepth), {0, 0, 1}};
}

}  // namespace engine
