#pragma once

// Runs one script on one sequence, frame by frame, without a controller: a world, a scene
// object "Sequence" carrying a LorekitSequence, the script filed under the sequence's
// resource path, and the sequence advanced once per frame inside the frame (so frame time
// and this frame's input are what its events see).
//
//   SequenceFixture fx;
//   fx.bind("e1", "door", door);                  // static table of event "e1"
//   fx.startJson(R"([{"class": "WaitForSeconds", "secondsToWait": 1}])");
//   fx.step();                                    // one frame of 1/30 s
//   fx.send("tap");                               // a trigger value, as the dispatch hands it
//
// Scripts come as the JSON list of events of a script file, or as events built in code
// (give their references a holder with `byName` / `byKey`).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflection/load_context.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "lorekit/lorekit_script_data.h"
#include "lorekit/lorekit_sequence.h"

namespace sequence_test {

inline constexpr float kFrame = 1.0f / 30;

// Points a reference held by `holder` at the static table entry `name`.
template <class Reference>
void byName(Reference& reference, Brimwood::Lorekit::LorekitEvent& holder, std::string name) {
  reference.pairedEvent = &holder;
  reference.referenceType = Brimwood::Lorekit::LorekitEvent::ReferenceType::Reference;
  reference.name = std::move(name);
}

// Points a reference held by `holder` at the runtime table entry `key`.
template <class Reference>
void byKey(Reference& reference, Brimwood::Lorekit::LorekitEvent& holder, std::string key) {
  reference.pairedEvent = &holder;
  reference.referenceType = Brimwood::Lorekit::LorekitEvent::ReferenceType::Dictionary;
  reference.dictionaryName = std::move(key);
}

// An event of class E with the given id.
template <class E>
std::unique_ptr<E> makeEvent(std::string eventGuid = "") {
  auto event = std::make_unique<E>();
  event->eventGuid = std::move(eventGuid);
  return event;
}

inline engine::Routine advanceEachFrame(Brimwood::Lorekit::LorekitSequence* sequence,
                                        bool* finished, int* frames) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*frames;
    *finished = sequence->SequenceUpdate();
  }
}

class SequenceFixture {
 public:
  static constexpr const char* kScriptGuid = "fixture";

  explicit SequenceFixture(engine::WorldSettings settings = {}) : runtime(std::move(settings)) {
    object_ = world.createObject("Sequence");
    sequence = object_->AddComponent<Brimwood::Lorekit::LorekitSequence>();
    sequence->assetGUID = kScriptGuid;
  }

  engine::Runtime runtime;
  // Tests call the class-wide script calls (GetInstance, canInteract) as scripts do.
  engine::Runtime::Scope current{runtime};

  engine::World& world = runtime.world();
  Brimwood::Lorekit::LorekitSequence* sequence = nullptr;

  // Before start: files `object` in the static table of event `eventGuid` under
  // `referenceName`. A null object only gives the event its tables (an event without a
  // static table has no runtime table either).
  void bind(const std::string& eventGuid, const std::string& referenceName,
            engine::Object* object) {
    StringObjectDictionary& table = staticTable(eventGuid);
    if (object == nullptr) return;
    table.keyList.push_back(referenceName);
    table.valueList.push_back(engine::Ref<engine::Object>(object));
  }
  void giveTables(const std::string& eventGuid) { bind(eventGuid, "", nullptr); }

  void start(std::vector<std::unique_ptr<Brimwood::Lorekit::LorekitEvent>> events) {
    auto script = std::make_unique<Brimwood::Lorekit::LorekitScriptData>();
    script->scriptEvents = std::move(events);
    startWith(std::move(script));
  }

  // `scriptEvents` is the JSON list of events, as in a script file.
  void startJson(std::string_view scriptEvents) {
    nlohmann::json document{{"scriptEvents", nlohmann::json::parse(scriptEvents)}};
    engine::LoadContext context("script");
    std::unique_ptr<engine::Object> loaded = engine::loadOwnedObject(
        document, Brimwood::Lorekit::LorekitScriptData::StaticClass(), context);
    ASSERT_TRUE(context.ok()) << context.report();
    ASSERT_NE(loaded, nullptr);
    startWith(std::unique_ptr<Brimwood::Lorekit::LorekitScriptData>(
        static_cast<Brimwood::Lorekit::LorekitScriptData*>(loaded.release())));
  }

  // One frame; true once the sequence has run to its end.
  bool step(float deltaTime = kFrame) {
    world.step(deltaTime);
    return finished_;
  }
  // Frames stepped until the sequence finished (counting the one in which it did), or -1
  // when it had not after `maxFrames`.
  int stepUntilFinished(int maxFrames, float deltaTime = kFrame) {
    const int before = frames_;
    for (int i = 0; i < maxFrames && !finished_; ++i) step(deltaTime);
    return finished_ ? frames_ - before : -1;
  }
  bool finished() const { return finished_; }
  // Frames in which the sequence was advanced so far.
  int frames() const { return frames_; }

  // A trigger value reaching the sequence between frames, as the dispatch delivers it.
  void send(const std::string& value) { sequence->Trigger(value); }

  // The running clone of the script's event at `index`.
  template <class E>
  E* event(size_t index) const {
    return dynamic_cast<E*>((*sequence->allActions)[index].get());
  }

 private:
  StringObjectDictionary& staticTable(const std::string& eventGuid) {
    auto& guids = sequence->cachedObjects.keyList;
    for (size_t i = 0; i < guids.size(); ++i) {
      if (guids[i] == eventGuid) return sequence->cachedObjects.valueList[i];
    }
    guids.push_back(eventGuid);
    return sequence->cachedObjects.valueList.emplace_back();
  }

  void startWith(std::unique_ptr<Brimwood::Lorekit::LorekitScriptData> script) {
    world.resources().add(Brimwood::Lorekit::scriptResourcePath(kScriptGuid), std::move(script));
    sequence->Initialize();
    sequence->StartRoutine(advanceEachFrame(sequence, &finished_, &frames_));
  }

  engine::GameObject* object_ = nullptr;
  bool finished_ = false;
  int frames_ = 0;
};

}  // namespace sequence_test
