/*
 * Works out the scale and centre that place a camera's view on the screen, with defaults when
 * there is no camera.
 */
#include "engine/sdl/view_mapping.h"

#include "engine/camera/camera.h"
#include "engine/scene/game_object.h"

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
  }
  // The size is half the view's height: 1000 pixels at size 5 give 1000 / 10 = 100 pixels per
  // unit.
  view.pixelsPerUnit = screenHeight / (2 * size);
  return view;
}

}  // namespace engine
