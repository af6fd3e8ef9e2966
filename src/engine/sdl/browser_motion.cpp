#include "engine/sdl/browser_motion.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

// 1 with the three values written, 0 when there is nothing to read. The orientation's angles
// (degrees) give the reaction to gravity in the device's frame: rotating the up vector by
// beta about x and gamma about y gives 9.81 * (-cos b sin g, sin b, cos b cos g).
// clang-format off
EM_JS(int, lorekit_web_acceleration, (float* out), {
  const motion = Module.lorekitMotion;
  if (!motion) return 0;
  let x, y, z;
  if (motion.acceleration) {
    x = motion.acceleration[0];
    y = motion.acceleration[1];
    z = motion.acceleration[2];
  } else if (motion.tilt) {
    const rad = Math.PI / 180, beta = motion.tilt[0] * rad, gamma = motion.tilt[1] * rad;
    const g = 9.80665;
    x = -g * Math.cos(beta) * Math.sin(gamma);
    y = g * Math.sin(beta);
    z = g * Math.cos(beta) * Math.cos(gamma);
  } else {
    return 0;
  }
  if (!Number.isFinite(x) || !Number.isFinite(y) || !Number.isFinite(z)) return 0;
  HEAPF32[out >> 2] = x;
  HEAPF32[(out >> 2) + 1] = y;
  HEAPF32[(out >> 2) + 2] = z;
  return 1;
});

// 0 landscape-primary, 1 landscape-secondary, 2 portrait-primary, 3 portrait-secondary,
// -1 unknown.
EM_JS(int, lorekit_web_orientation, (), {
  const type = screen.orientation && screen.orientation.type;
  return ["landscape-primary", "landscape-secondary", "portrait-primary",
          "portrait-secondary"].indexOf(type || "");
});

// -1 unlocks. A browser that refuses (not fullscreen, not installed, a desktop) answers with
// a rejected promise: said once in the log, and the screen stays free.
EM_JS(void, lorekit_web_lock_orientation, (int which), {
  const orientation = screen.orientation;
  if (!orientation) return;
  if (which < 0) {
    if (orientation.unlock) orientation.unlock();
    return;
  }
  const type = ["landscape-primary", "landscape-secondary", "portrait-primary",
                "portrait-secondary"][which];
  if (!orientation.lock) return;
  orientation.lock(type).catch((error) => {
    if (Module.lorekitLockRefused) return;
    Module.lorekitLockRefused = true;
    Module.print("The browser keeps the screen free to turn (" + error.name + "): " +
                 "the orientation is locked only in fullscreen or from the home screen");
  });
});
// clang-format on

}  // namespace

bool readBrowserAcceleration(float (&metresPerSecond2)[3]) {
  return lorekit_web_acceleration(metresPerSecond2) != 0;
}

std::optional<ScreenOrientation> browserScreenOrientation() {
  switch (lorekit_web_orientation()) {
    case 0:
      return ScreenOrientation::LandscapeLeft;
    case 1:
      return ScreenOrientation::LandscapeRight;
    case 2:
      return ScreenOrientation::Portrait;
    case 3:
      return ScreenOrientation::PortraitUpsideDown;
    default:
      return std::nullopt;
  }
}

void lockBrowserOrientation(std::optional<ScreenOrientation> orientation) {
  lorekit_web_lock_orientation(orientation ? static_cast<int>(*orientation) : -1);
}

#else

bool readBrowserAcceleration(float (&)[3]) {
  return false;
}

std::optional<ScreenOrientation> browserScreenOrientation() {
  return std::nullopt;
}

void lockBrowserOrientation(std::optional<ScreenOrientation>) {}

#endif

}  // namespace engine
