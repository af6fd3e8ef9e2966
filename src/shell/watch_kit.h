#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Runtime;
}

// A message the watch companion can send: which object it is about and an identifier.
struct WatchKitMessage {
  using Record = WatchKitMessage;
  static constexpr const char* RecordName = "WatchKitMessage";
  std::string message;
  std::string theObject;
  std::string identifier;

  static void DeclareFields(engine::FieldList<WatchKitMessage>& fields) {
    fields.stored<&WatchKitMessage::message>("message")
        .stored<&WatchKitMessage::theObject>("theObject")
        .stored<&WatchKitMessage::identifier>("identifier");
  }
};

// The data side of the watch companion. The first manager of a run survives every scene
// load; a later scene's copy removes its own object when it wakes.
class WatchKitTesselManager : public engine::Behaviour {
  ENGINE_CLASS(WatchKitTesselManager, engine::Behaviour)
 public:
  std::vector<WatchKitMessage> watchMessages;
  std::string m_appleGroup = "group.company.watchkittessel";
  std::vector<engine::Ref<engine::Animator>> animations;

  // The one live manager of the run; null when there is none.
  static WatchKitTesselManager* instance(engine::Runtime& aRuntime);

  static void DeclareFields(engine::FieldList<WatchKitTesselManager>& fields) {
    fields.stored<&WatchKitTesselManager::watchMessages>("watchMessages")
        .stored<&WatchKitTesselManager::m_appleGroup>("m_appleGroup")
        .stored<&WatchKitTesselManager::animations>("animations");
  }

 protected:
  void Awake() override;
};

// The bridge to the watch companion's app group; it does nothing here.
class WatchKitBridge : public engine::Behaviour {
  ENGINE_CLASS(WatchKitBridge, engine::Behaviour)
};
