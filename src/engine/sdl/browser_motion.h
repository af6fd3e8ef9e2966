#pragma once

// The device's motion and screen orientation as the browser reports them (the web build).
// The page (web/lorekit-page.js) keeps the latest DeviceMotionEvent and DeviceOrientationEvent
// in Module.lorekitMotion; these read it once per frame, without allocating.
// [x] acceleration with gravity, in m/s^2 along the device's axes, as SDL's accelerometer
//     reports it: a device lying face up at rest reads (0, 0, +9.81)
// [x] without motion events, the same reading made from the orientation's tilt (beta, gamma),
//     which carries gravity but no jolts
// [x] the screen's orientation from screen.orientation, and locking it through the Screen
//     Orientation API where the browser allows it (fullscreen, installed apps); a refusal
//     leaves the screen free and is logged once
// Elsewhere every reading is absent.

#include <optional>

#include "engine/platform/display.h"

namespace engine {

// False while the browser has reported no motion (no sensor, no permission, a desktop).
bool readBrowserAcceleration(float (&metresPerSecond2)[3]);

// nullopt where the browser does not say.
std::optional<ScreenOrientation> browserScreenOrientation();

// Keeps the screen in `orientation`; nullopt lets it turn again.
void lockBrowserOrientation(std::optional<ScreenOrientation> orientation);

}  // namespace engine
