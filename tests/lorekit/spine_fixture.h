#pragma once

// Events and helpers for tests of the sequence runner, controller and dispatch.

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "lorekit/lorekit_controller.h"
#include "lorekit/lorekit_script_data.h"
#include "lorekit/lorekit_sequence.h"

namespace spine_test {

// Every RecordAction appends its label here when it runs.
std::vector<std::string>& journal();

class RecordAction : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(RecordAction, Brimwood::Lorekit::LorekitAction)
 public:
  std::string label;
  void DoEnable(Brimwood::Lorekit::LorekitSequence&) override { journal().push_back(label); }
  static void DeclareFields(engine::FieldList<RecordAction>& f) {
    f.stored<&RecordAction::label>("label");
  }
};

// Passes when `open` is set; records every value handed to it.
class GateTrigger : public Brimwood::Lorekit::LorekitTrigger {
  ENGINE_CLASS(GateTrigger, Brimwood::Lorekit::LorekitTrigger)
 public:
  bool open = false;
  std::vector<std::string> received;
  int resets = 0;
  void ActivateTrigger(const std::string* value) override {
    if (value) received.push_back(*value);
    if (value && *value == "open") open = true;
  }
  bool CheckConditions() override { return open; }
  void ResetConditions() override {
    ++resets;
    open = false;
  }
  static void DeclareFields(engine::FieldList<GateTrigger>& f) {
    f.stored<&GateTrigger::open>("open").runtime<&GateTrigger::resets>("resets");
  }
};

// Reads its reference and records what it found.
class ProbeAction : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(ProbeAction, Brimwood::Lorekit::LorekitAction)
 public:
  Brimwood::Lorekit::LorekitGameObject target;
  void DoEnable(Brimwood::Lorekit::LorekitSequence&) override {
    auto found = target.GetData();
    journal().push_back(found ? "found " + found->name() : "none");
  }
  static void DeclareFields(engine::FieldList<ProbeAction>& f) {
    f.stored<&ProbeAction::target>("target");
  }
};

inline std::unique_ptr<RecordAction> record(std::string label, std::string guid = "") {
  auto a = std::make_unique<RecordAction>();
  a->label = std::move(label);
  a->eventGuid = std::move(guid);
  return a;
}

// Builds a script asset from events and files it under the sequence's resource path.
inline void addScript(engine::World& world, const std::string& guid,
                      std::vector<std::unique_ptr<Brimwood::Lorekit::LorekitEvent>> events) {
  auto script = std::make_unique<Brimwood::Lorekit::LorekitScriptData>();
  script->scriptEvents = std::move(events);
  world.resources().add(Brimwood::Lorekit::scriptResourcePath(guid), std::move(script));
}

template <class... E>
std::vector<std::unique_ptr<Brimwood::Lorekit::LorekitEvent>> events(std::unique_ptr<E>... e) {
  std::vector<std::unique_ptr<Brimwood::Lorekit::LorekitEvent>> list;
  (list.push_back(std::move(e)), ...);
  return list;
}

// A scene object carrying a sequence for the script `guid`.
inline Brimwood::Lorekit::LorekitSequence* addSequence(engine::World& world,
                                                       const std::string& name,
                                                       const std::string& guid) {
  engine::GameObject* object = world.createObject(name);
  auto* sequence = object->AddComponent<Brimwood::Lorekit::LorekitSequence>();
  sequence->assetGUID = guid;
  return sequence;
}

inline constexpr float kFrame = 1.0f / 30;

}  // namespace spine_test
