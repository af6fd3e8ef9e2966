/*
 * Moves an object with the device's tilt inside a rectangle in world space. EnableTracking puts
 * the object back at its starting position and works out the rectangle from fractions of the
 * screen; Update then adds the gravity reading each frame and clamps the result to it. Both Start
 * and EnableTracking go through prepare, which must have run before the fractions and the starting
 * position are used. DisableTracking leaves the object where it is.
 */
#include "gestures/gyroscope_tracking.h"

#include <algorithm>

#include "engine/camera/view_mapping.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "gestures/trace_rounding.h"

ENGINE_DEFINE_CLASS(GyroscopeTracking, "GyroscopeTracking")

namespace {

// lo below lo, else hi above hi, else v: an area narrower than the box (lo > hi) gives hi
// for everything not below lo.
float clampTo(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Null when there is no world or it has no runtime; the callers then leave the orientation alone.
engine::Display* display(const engine::World* world) {
  engine::Runtime* runtime = world ? world->runtimeIfAny() : nullptr;
  return runtime ? &runtime->platform().display() : nullptr;
}

}  // namespace

void GyroscopeTracking::Start() {
  prepare();
}

void GyroscopeTracking::prepare() {
  // A second pass would scale the percentages again (50 becomes 0.5, then 0.005) and could take an
  // already moved position as the start.
  if (prepared_) return;
  prepared_ = true;
  myCollider = gameObject()->GetComponent<engine::BoxCollider2D>();
  if (!myCollider) {
    keepOnScreenHorizontal = false;
    keepOnScreenVertical = false;
  }
  sizePercentage = {std::clamp(sizePercentage.x, 0.0f, 100.0f) * 0.01f,
                    std::clamp(sizePercentage.y, 0.0f, 100.0f) * 0.01f};
  offsetPercentage = {std::clamp(offsetPercentage.x, -100.0f, 100.0f) * 0.01f,
                      std::clamp(offsetPercentage.y, -100.0f, 100.0f) * 0.01f};
  startingPosition = transform().position();
}

void GyroscopeTracking::EnableTracking() {
  // A script may switch tracking on in the frame the object arrives, before its Start.
  prepare();
  engine::World& scene = *world();
  scene.input().gyroEnabled = true;
  transform().setPosition(startingPosition);

  const engine::ViewMapping view = engine::mainView(scene);
  const float w = view.screenWidth, h = view.screenHeight;
  const float cx = w * 0.5f, cy = h * 0.5f;
  // The area reaches from the screen's centre by a fraction of each half: on a screen 1000 pixels
  // wide, a fraction of 0.5 gives x from 250 to 750.
  upperLeftBounds = view.inputToWorld({cx - cx * sizePercentage.x, cy + cy * sizePercentage.y});
  lowerRightBounds = view.inputToWorld({cx + cx * sizePercentage.x, cy - cy * sizePercentage.y});
  // The offset is a distance, so it is converted as the difference of two mapped points. Its y is
  // negated: a positive offset moves the area down.
  const engine::Vector3 o = view.inputToWorld({0, 0});
  const engine::Vector3 t = view.inputToWorld({offsetPercentage.x * w, offsetPercentage.y * -h});
  const float shiftX = t.x - o.x, shiftY = t.y - o.y;
  upperLeftBounds.x += shiftX;
  upperLeftBounds.y += shiftY;
  lowerRightBounds.x += shiftX;
  lowerRightBounds.y += shiftY;

  if (const engine::BoxCollider2D* box = myCollider.get()) {
    // The box's world half-size and its centre's offset from the origin.
    const engine::Bounds bounds = box->bounds();
    const engine::Vector3 origin = transform().position();
    if (keepOnScreenHorizontal) {
      // Update clamps the object's origin, not its box, so each edge moves in by the box's reach
      // on that side. With a half-width of 2 and a centre 0.5 right of the origin, the left edge
      // moves in by 1.5 and the right by 2.5.
      const float e = bounds.extents.x, f = bounds.center.x - origin.x;
      upperLeftBounds.x += e - f;
      lowerRightBounds.x -= e + f;
    }
    if (keepOnScreenVertical) {
      const float e = bounds.extents.y, f = bounds.center.y - origin.y;
      upperLeftBounds.y -= e + f;
      lowerRightBounds.y += e - f;
    }
  }

  if (engine::Display* screen = display(world())) {
    const engine::ScreenOrientation now = screen->orientation();
    // Holds the landscape side in use, since tilting the device could otherwise flip the screen;
    // in other orientations no lock is set here.
    if (now == engine::ScreenOrientation::LandscapeLeft ||
        now == engine::ScreenOrientation::LandscapeRight)
      screen->lockOrientation(now);
  }
  trackingEnabled = true;
  traceTracking();
}

void GyroscopeTracking::DisableTracking() {
  world()->input().gyroEnabled = false;
  if (engine::Display* screen = display(world())) screen->lockOrientation(std::nullopt);
  trackingEnabled = false;
  traceTracking();
}

void GyroscopeTracking::Update() {
  if (!trackingEnabled) return;
  const engine::Vector3 g = world()->input().gravity;
  const engine::Vector3 now = transform().position();
  const engine::Vector3 p{now.x + g.x * scaler, now.y + g.y * scaler, now.z};
  // For y the lower-right corner gives the minimum, because y grows upwards.
  transform().setPosition({clampTo(p.x, upperLeftBounds.x, lowerRightBounds.x),
                           clampTo(p.y, lowerRightBounds.y, upperLeftBounds.y), p.z});
}

void GyroscopeTracking::traceTracking() const {
  if (!trace().enabled()) return;
  const engine::Vector3 at = transform().position();
  trace().record("tilt", {{"object", std::string(objectName())},
                          {"tracking", trackingEnabled},
                          {"x", traceRounded(at.x)},
                          {"y", traceRounded(at.y)}});
}
