#pragma once

// The input timeline file (docs/story-format.md, "The input timeline"): a JSON list of
// steps, each at a "time" (seconds of game time) or a "frame" (1 is the first frame), doing
// one thing:
//   {"time": 1.5, "tap": [x, y]}                  pointer down there, up in the next frame
//   {"frame": 40, "trigger": "value"}             a trigger value sent to every controller
//   {"time": 2, "trigger": "value", "controller": "id"}   ... to one controller
//   {"time": 3, "back": true}                     the system back key
//   {"time": 1, "down": [x, y]}                   the primary pointer goes down there
//   {"time": 1, "move": [x, y]}                   ... moves there (held or hovering)
//   {"time": 1, "up": [x, y]}                     ... goes up there
//   {"time": 1, "drag": {"from": [x, y], "to": [x, y], "seconds": s}}
//   {"time": 1, "touches": [[x, y], ...]}         the fingers held from then on
//   {"time": 1, "pinch": {"center": [x, y], "from": d, "to": d, "seconds": s}}
//                                                 two fingers, side by side, from one
//                                                 spread to another
//   {"time": 1, "acceleration": [x, y, z]}        the device's acceleration from then on
//   {"time": 1, "shake": {"strength": g, "seconds": s}}   a jolt, then back to rest
//   {"time": 1, "tilt": [x, y, z]}                the gyroscope's gravity from then on
//   {"time": 1, "orientation": "portrait"}        the device is turned
// Positions are input pixels (origin bottom-left), or world units with "units": "world".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vector_math.h"
#include "engine/platform/display.h"

namespace engine {

struct InputStep {
  std::optional<double> time;
  std::optional<uint64_t> frame;
  enum class Kind {
    Tap,
    Trigger,
    Back,
    Down,
    Move,
    Up,
    Drag,
    Touches,
    Pinch,
    Acceleration,
    Shake,
    Tilt,
    Orientation
  } kind = Kind::Tap;
  Vector2 position;                    // tap, down, move, up; a drag's start; a pinch's centre
  Vector2 to;                          // a drag's end
  float seconds = 0;                   // how long a drag or a pinch takes
  float fromSpread = 0, toSpread = 0;  // a pinch's finger distances
  Vector3 motion;                      // acceleration or tilt, in standard gravities
  float strength = 0;                  // a shake's acceleration
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  std::vector<Vector2> touches;
  bool worldUnits = false;  // positions are world units, mapped with the frame's main view
  std::string value;
  std::optional<std::string> controller;
};

Result<std::vector<InputStep>> loadInputTimeline(const std::string& file);

}  // namespace engine
