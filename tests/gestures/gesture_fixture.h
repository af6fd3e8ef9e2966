#pragma once

// A world for gesture tests: fingers, device motion and the frame step set by the test, and
// the trace records the gestures write.
//
//   GestureWorld w;
//   auto* pinch = w.world.createObject("UI")->AddComponent<PinchGesture>();
//   w.fingers({{100, 100}, {300, 100}});
//   w.frame();

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_test_world.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace gesture_test {

class GestureWorld {
 public:
  explicit GestureWorld(std::unique_ptr<engine::Platform> platform = nullptr)
      : runtime({}, std::move(platform)) {}

  engine::Runtime runtime;
  // Tests call the class-wide script calls (GetInstance, canInteract) as scripts do.
  engine::Runtime::Scope current{runtime};
  engine::World& world = runtime.world();
  sound_test::TraceRecorder trace{
      runtime, {"trigger", "pinch_start", "pinch_end", "swipe", "shake", "tilt"}};

  // The fingers down from the next frame on, all in the Moved phase (none lifted).
  void fingers(const std::vector<engine::Vector2>& positions) {
    world.input().touches.clear();
    for (size_t i = 0; i < positions.size(); ++i)
      world.input().touches.push_back(
          {static_cast<int>(i), positions[i], engine::Touch::Phase::Moved});
  }
  void frame(float seconds = 0.125f) { world.step(seconds); }

  // The primary pointer at input pixels (x, y): pressed, held or released in the next frame.
  void press(engine::Vector2 at) { pointer(at, true, true, false); }
  void hold(engine::Vector2 at) { pointer(at, false, true, false); }
  void release(engine::Vector2 at) { pointer(at, false, false, true); }
  void pointer(engine::Vector2 at, bool down, bool held, bool up) {
    engine::Input& input = world.input();
    input.pointerPosition = at;
    input.pointerDown = down;
    input.pointerHeld = held;
    input.pointerUp = up;
  }

  // `key` of every trace record of `type`, as text, in order.
  std::vector<std::string> valuesOf(const std::string& type, const std::string& key) const {
    std::vector<std::string> values;
    for (const nlohmann::json& record : trace.records) {
      if (record.at("type") != type) continue;
      const nlohmann::json& value = record.at(key);
      values.push_back(value.is_string() ? value.get<std::string>() : value.dump());
    }
    return values;
  }

  std::vector<std::string> types() const {
    std::vector<std::string> found;
    for (const nlohmann::json& record : trace.records)
      found.push_back(record.at("type").get<std::string>());
    return found;
  }
};

}  // namespace gesture_test
