#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vector_math.h"
#include "engine/scene/world.h"

namespace lorekit_player {

// Scripted input for headless runs, read from a JSON file: a list of steps, each at a
// "time" (seconds of game time) or a "frame" (1 is the first frame), doing one thing:
//   {"time": 1.5, "tap": [x, y]}                  pointer down there, up in the next frame
//   {"frame": 40, "trigger": "value"}             a trigger value sent to every controller
//   {"time": 2, "trigger": "value", "controller": "id"}   ... to one controller
//   {"time": 3, "back": true}                     the system back key
struct InputStep {
  std::optional<double> time;
  std::optional<uint64_t> frame;
  enum class Kind { Tap, Trigger, Back } kind = Kind::Tap;
  engine::Vector2 position;
  std::string value;
  std::optional<std::string> controller;
};

engine::Result<std::vector<InputStep>> loadInputTimeline(const std::string& file);

// Applies the steps due in the frame about to run (frame number and its game time).
class InputPlayback {
 public:
  explicit InputPlayback(std::vector<InputStep> steps);
  void beforeFrame(engine::World& world, uint64_t frame, double frameTime);

 private:
  std::vector<InputStep> steps_;
  std::vector<bool> done_;
  bool releasePending_ = false;
};

}  // namespace lorekit_player
