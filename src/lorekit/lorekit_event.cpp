#include "lorekit/lorekit_event.h"

#include "engine/runtime/runtime.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitEvent, "Brimwood.Lorekit.LorekitEvent")
ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitAction, "Brimwood.Lorekit.LorekitAction")
ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitTrigger, "Brimwood.Lorekit.LorekitTrigger")
ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitBranch, "Brimwood.Lorekit.LorekitBranch")

namespace Brimwood::Lorekit {
namespace {

engine::Ref<engine::Object> entryOf(const StringObjectDictionary* table, const std::string& key) {
  if (table == nullptr) return {};
  auto it = table->dictionary.find(key);
  return it == table->dictionary.end() ? engine::Ref<engine::Object>() : it->second;
}

engine::Ref<engine::Object> entryOf(const RuntimeTable* table, const std::string& key) {
  if (table == nullptr) return {};
  auto it = table->find(key);
  return it == table->end() ? engine::Ref<engine::Object>() : it->second;
}

}  // namespace

void LorekitEvent::AssignRelaventObjects(StringObjectDictionary& aStatic, RuntimeTable& aRuntime) {
  relaventObjects = &aStatic;
  aStatic.Initialize();
  runtimeObjects = &aRuntime;
}

engine::Ref<engine::Object> LorekitEvent::LorekitObjectParent::resolve() const {
  const LorekitEvent* event = pairedEvent.get();
  if (event == nullptr) return {};
  const engine::World* world = engine::runningWorld();
  const bool strict = world != nullptr && world->activeSceneName() == kStrictBindingScene;
  if (strict) {
    engine::Ref<engine::Object> entry = entryOf(event->relaventObjects, name);
    if (!entry) return {};
    if (referenceType == ReferenceType::Reference) return entry;
    return entryOf(event->runtimeObjects, dictionaryName);
  }
  if (referenceType == ReferenceType::Reference) return entryOf(event->relaventObjects, name);
  return entryOf(event->runtimeObjects, dictionaryName);
}

void LorekitEvent::LorekitObjectParent::store(engine::Object* data) const {
  LorekitEvent* event = pairedEvent.get();
  if (event == nullptr) return;
  if (referenceType == ReferenceType::Reference && event->relaventObjects != nullptr)
    event->relaventObjects->dictionary[name] = engine::Ref<engine::Object>(data);
  if (event->runtimeObjects != nullptr)
    (*event->runtimeObjects)[dictionaryName] = engine::Ref<engine::Object>(data);
}

}  // namespace Brimwood::Lorekit
