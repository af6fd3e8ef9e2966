#pragma once

// A world for interaction tests: objects with a box collider at a place, the trigger values
// and other trace records the run writes, and frames of 1/30 s.
//
//   InteractionWorld w;
//   auto* tap = w.object("Bell", {0, 0, 0})->AddComponent<LorekitTriggerOnClick>();
//   w.frame();                          // Start runs
//   tap->OnPointerUp({});
//   EXPECT_EQ(w.triggers(), (std::vector<std::string>{"bell"}));

#include <string>
#include <vector>

#include "audio/sound_test_world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "interaction/lorekit_interactable.h"

namespace interaction_test {

inline constexpr float kFrame = 1.0f / 30;

class InteractionWorld {
 public:
  engine::Runtime runtime;
  // Tests call the class-wide script calls (GetInstance, canInteract) as scripts do.
  engine::Runtime::Scope current{runtime};
  engine::World& world = runtime.world();
  sound_test::TraceRecorder trace{runtime, {"trigger", "sound", "drop", "receiver_count"}};

  // An object at `position` with a box collider of `size` centred on it.
  engine::GameObject* object(const std::string& name, engine::Vector3 position,
                             engine::Vector2 size = {1, 1}) {
    engine::GameObject* made = world.createObject(name);
    made->transform().setPosition(position);
    made->AddComponent<engine::BoxCollider2D>()->size = size;
    return made;
  }

  void frame() { world.step(kFrame); }

  // The trigger values sent so far, in order.
  std::vector<std::string> triggers() const { return valuesOf("trigger", "value"); }
  // `key` of every trace record of `type`, as strings, in order.
  std::vector<std::string> valuesOf(const std::string& type, const std::string& key) const {
    std::vector<std::string> values;
    for (const nlohmann::json& record : trace.records) {
      if (record.at("type") != type) continue;
      const nlohmann::json& value = record.at(key);
      values.push_back(value.is_string() ? value.get<std::string>() : value.dump());
    }
    return values;
  }
};

}  // namespace interaction_test
