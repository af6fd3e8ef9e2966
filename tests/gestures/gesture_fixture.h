#pragma once

// A world for gesture tests: fingers, device motion and the frame step set by the test, and
// the trace records the gestures write.
//
//   GestureWorld w;
//   auto* pinch = w.world.createObject("UI")->AddComponent<PinchGesture>();
//   w.fingers({{100, 100}, {300, 100}});
//   w.frame();

#include <string>
#include <vector>

#include "audio/sound_test_world.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace gesture_test {

class GestureWorld {
 public:
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  sound_test::TraceRecorder trace{
      {"trigger", "pinch_start", "pinch_end", "swipe", "shake", "tilt"}};

  // The fingers down from the next frame on, all in the Moved phase (none lifted).
  void fingers(const std::vector<engine::Vector2>& positions) {
    world.input().touches.clear();
    for (size_t i = 0; i < positions.size(); ++i)
      world.input().touches.push_back(
          {static_cast<int>(i), positions[i], engine::Touch::Phase::Moved});
  }
  void frame(float seconds = 0.125f) { world.step(seconds); }

  std::vector<std::string> types() const {
    std::vector<std::string> found;
    for (const nlohmann::json& record : trace.records)
      found.push_back(record.at("type").get<std::string>());
    return found;
  }
};

}  // namespace gesture_test
