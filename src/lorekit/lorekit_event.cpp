/*
 * Finds the objects a script event names, and the world, log, trace and runtime it works in, by
 * going through the sequence it belongs to. A lookup starts at tableOwner, takes the entry under
 * eventGuid in that sequence's cachedObjects, and reads either that static table or the sequence's
 * runtimeObjects. AssignRelaventObjects has to set tableOwner first; until then references resolve
 * to empty and stores change nothing.
 */
#include "lorekit/lorekit_event.h"

#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "lorekit/lorekit_sequence.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitEvent, "Brimwood.Lorekit.LorekitEvent")
ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitAction, "Brimwood.Lorekit.LorekitAction")
ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitTrigger, "Brimwood.Lorekit.LorekitTrigger")
ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitBranch, "Brimwood.Lorekit.LorekitBranch")

namespace Brimwood::Lorekit {
namespace {

// Uses find rather than operator[], so asking for an absent key adds no entry. A null table and an
// absent key both give an empty reference.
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

void LorekitEvent::AssignRelaventObjects(LorekitSequence& aSequence) {
  tableOwner = &aSequence;
  if (StringObjectDictionary* table = relaventObjects()) table->Initialize();
}

// The order of the two Initialize calls matters: the outer map must be built before find can see
// the entry, and the entry's own map before a caller looks up names in it. The result points into
// cachedObjects, so use it at once and don't keep it.
StringObjectDictionary* LorekitEvent::relaventObjects() const {
  LorekitSequence* sequence = tableOwner.get();
  if (sequence == nullptr) return nullptr;
  // A cachedObjects put in place after Initialize is built here, once.
  sequence->cachedObjects.Initialize();
  StringObjectDictionary* table = sequence->cachedObjects.find(eventGuid);
  if (table != nullptr) table->Initialize();
  return table;
}

// The runner wins over the table owner; the owner only serves an event that is bound but has no
// live runner.
engine::World* LorekitEvent::world() const {
  const LorekitSequence* sequence = runner.get();
  if (sequence == nullptr) sequence = tableOwner.get();
  return sequence != nullptr ? sequence->world() : nullptr;
}

engine::Log& LorekitEvent::log() const {
  const engine::World* w = world();
  return w != nullptr ? w->log() : engine::logOfNoWorld();
}

engine::Trace& LorekitEvent::trace() const {
  const engine::World* w = world();
  return w != nullptr ? w->trace() : engine::traceOfNoWorld();
}

engine::Runtime& LorekitEvent::runtime() const {
  const engine::World* w = world();
  if (w == nullptr)
    throw std::logic_error(classInfo().name + " is run by no sequence, so it has no runtime");
  return w->runtime();
}

// A non-null static table also proves that tableOwner refers to a sequence, which the return
// dereferences.
RuntimeTable* LorekitEvent::runtimeObjects() const {
  if (relaventObjects() == nullptr) return nullptr;
  return &tableOwner->runtimeObjects;
}

engine::Ref<engine::Object> LorekitEvent::LorekitObjectParent::resolve() const {
  const LorekitEvent* event = pairedEvent.get();
  if (event == nullptr) return {};
  const StringObjectDictionary* statics = event->relaventObjects();
  if (statics == nullptr) return {};
  const RuntimeTable* runtime = &event->tableOwner->runtimeObjects;
  // The sequence's own world decides, whichever run is current.
  const engine::World* world = event->tableOwner->world();
  const bool strict = world != nullptr && world->activeSceneName() == kStrictBindingScene;
  if (strict) {
    engine::Ref<engine::Object> entry = entryOf(statics, name);
    // With name "door" and dictionaryName "key", a Dictionary reference stops here while "door"
    // has no live static entry, even if the runtime table holds "key".
    if (!entry) return {};
    if (referenceType == ReferenceType::Reference) return entry;
    return entryOf(runtime, dictionaryName);
  }
  if (referenceType == ReferenceType::Reference) return entryOf(statics, name);
  return entryOf(runtime, dictionaryName);
}

void LorekitEvent::LorekitObjectParent::store(engine::Object* data) const {
  LorekitEvent* event = pairedEvent.get();
  if (event == nullptr) return;
  StringObjectDictionary* statics = event->relaventObjects();
  if (statics == nullptr) return;
  // A Reference is written to both tables: resolve reads it back from the static one, while the
  // runtime copy serves Dictionary references that share its dictionaryName.
  if (referenceType == ReferenceType::Reference)
    statics->dictionary[name] = engine::Ref<engine::Object>(data);
  event->tableOwner->runtimeObjects[dictionaryName] = engine::Ref<engine::Object>(data);
}

}  // namespace Brimwood::Lorekit
