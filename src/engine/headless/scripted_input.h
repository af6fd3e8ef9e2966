#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vector_math.h"
#include "engine/platform/input_source.h"
#include "engine/scene/world.h"

namespace engine {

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
  Vector2 position;
  std::string value;
  std::optional<std::string> controller;
};

Result<std::vector<InputStep>> loadInputTimeline(const std::string& file);

// Sends a trigger value into the story (to every controller, or to one by identifier).
using TriggerSender =
    std::function<void(const std::string& value, const std::optional<std::string>& controller)>;

// Plays a timeline: before each frame, applies the steps due in it.
class ScriptedInput final : public InputSource {
 public:
  ScriptedInput(std::vector<InputStep> steps, TriggerSender sendTrigger);
  void beforeFrame(World& world, uint64_t frame, double frameTime) override;

 private:
  std::vector<InputStep> steps_;
  TriggerSender sendTrigger_;
  std::vector<bool> done_;
  bool releasePending_ = false;
};

}  // namespace engine
