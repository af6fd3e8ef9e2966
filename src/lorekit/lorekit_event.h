#pragma once

// Script events: the three kinds (actions act at once, triggers wait, branches jump) and
// the typed object references through which events name the scene's objects.

#include <string>
#include <unordered_map>

#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "lorekit/serializable_dictionary.h"
#include "lorekit/trigger_interest.h"

namespace Brimwood::Lorekit {

class LorekitSequence;
class LorekitEvent;

// A sequence's runtime table: filled by events while the script runs, shared by all events
// of that sequence.
using RuntimeTable = std::unordered_map<std::string, engine::Ref<engine::Object>>;

// The scene whose bindings are read more strictly: a Dictionary reference there also needs
// a live static entry under its name.
inline constexpr const char* kStrictBindingScene = "02_Emporium";

class LorekitEvent : public engine::DataAsset {
  ENGINE_CLASS(LorekitEvent, engine::DataAsset)
 public:
  enum class EventType : int32_t { Action = 0, Trigger = 1, Branch = 2 };
  enum class ReferenceType : int32_t { Reference = 0, Dictionary = 1 };

  // A reference stored inside an event: resolved by name through the static table, or by
  // dictionary name through the runtime table.
  struct LorekitObjectParent {
    using Record = LorekitObjectParent;
    static constexpr const char* RecordName = "LorekitObjectParent";

    std::string name;
    engine::Ref<LorekitEvent>
        pairedEvent;  // the event holding this reference (its clone, in a clone)
    ReferenceType referenceType = ReferenceType::Reference;
    std::string dictionaryName;

    static void DeclareFields(engine::FieldList<LorekitObjectParent>& fields) {
      fields.stored<&LorekitObjectParent::name>("name")
          .owner<&LorekitObjectParent::pairedEvent>("pairedEvent")
          .stored<&LorekitObjectParent::referenceType>("referenceType")
          .stored<&LorekitObjectParent::dictionaryName>("dictionaryName");
    }

   protected:
    // Resolves the reference without a target class (see LorekitObject::GetData).
    engine::Ref<engine::Object> resolve() const;
    void store(engine::Object* data) const;
  };

  // The typed reference. Resolved on every call; nothing is cached, so a destroyed object or
  // a replaced runtime entry is seen at the next call.
  template <class T>
  struct LorekitObject : LorekitObjectParent {
    // In "02_Emporium": empty unless the static entry under `name` is live; then the entry
    // itself (Reference) or the runtime entry under `dictionaryName` (Dictionary).
    // Elsewhere: the static entry (Reference) or the runtime entry (Dictionary); a
    // destroyed object comes back as a dead reference, which tests like an empty one.
    // An entry of another class than T resolves to empty.
    engine::Ref<T> GetData() const { return engine::Ref<T>::cast(resolve()); }
    // Reference: stores in the static table under `name`; both kinds: in the runtime
    // table under `dictionaryName` (insert or replace).
    void SetData(T* aData) const { store(aData); }
  };

  EventType eventType() const { return eventType_; }
  std::string eventGuid;
  // The sequence whose tables this event reads. The tables are looked up through it at each
  // use rather than pointed at: the sequence may replace its `cachedObjects` at any time.
  engine::Ref<LorekitSequence> tableOwner;
  // The sequence that runs this event (bound or not): its world is the event's.
  engine::Ref<LorekitSequence> runner;

  // Binds the event to `aSequence`'s tables and builds its static table.
  void AssignRelaventObjects(LorekitSequence& aSequence);
  // The event's static table: the entry under `eventGuid` in its sequence's cachedObjects
  // as it is now; null when unbound or when there is no such entry.
  StringObjectDictionary* relaventObjects() const;
  // Its sequence's runtime table; null whenever relaventObjects() is.
  RuntimeTable* runtimeObjects() const;
  const std::string& GetEventGuid() const { return eventGuid; }
  // The world the event runs in: its runner's; null while no sequence runs it.
  engine::World* world() const;
  // Its world's log and trace (see engine::logOfNoWorld for an event no sequence runs), and
  // its world's runtime (a std::logic_error for an event no sequence runs).
  engine::Log& log() const;
  engine::Trace& trace() const;
  engine::Runtime& runtime() const;

  static void DeclareFields(engine::FieldList<LorekitEvent>& fields) {
    fields.runtime<&LorekitEvent::eventType_>("eventType")
        .stored<&LorekitEvent::eventGuid>("eventGuid")
        .runtime<&LorekitEvent::tableOwner>("tableOwner")
        .runtime<&LorekitEvent::runner>("runner");
  }

 protected:
  // Only the three kinds make events, so every event is exactly one kind; a bare event
  // cannot be created (nor named in a script file).
  explicit LorekitEvent(EventType aEventType) : eventType_(aEventType) {}

 private:
  EventType eventType_;
};

class LorekitAction : public LorekitEvent {
  ENGINE_CLASS(LorekitAction, LorekitEvent)
 public:
  LorekitAction() : LorekitEvent(EventType::Action) {}
  virtual void DoEnable(LorekitSequence& aParentSequence) { (void)aParentSequence; }
};

class LorekitTrigger : public LorekitEvent {
  ENGINE_CLASS(LorekitTrigger, LorekitEvent)
 public:
  LorekitTrigger() : LorekitEvent(EventType::Trigger) {}
  // aObject is the trigger value, or null for "no value".
  virtual void ActivateTrigger(const std::string* aObject) { (void)aObject; }
  virtual bool CheckConditions() { return false; }
  virtual void ResetConditions() {}
  // Which values ActivateTrigger could act on now (see TriggerInterest): every value unless a
  // trigger knows better. A trigger that narrows it calls triggerInterestChanged() whenever
  // its state may widen it again.
  virtual TriggerInterest valueInterest() const { return TriggerInterest::every(); }
};

class LorekitBranch : public LorekitEvent {
  ENGINE_CLASS(LorekitBranch, LorekitEvent)
 public:
  LorekitBranch() : LorekitEvent(EventType::Branch) {}
  virtual int32_t Evaluate() { return -1; }
};

// Typed references to engine objects.
struct LorekitGameObject : LorekitEvent::LorekitObject<engine::GameObject> {};

}  // namespace Brimwood::Lorekit

template <>
struct engine::EnumNames<Brimwood::Lorekit::LorekitEvent::ReferenceType> {
  using E = Brimwood::Lorekit::LorekitEvent::ReferenceType;
  static constexpr std::array<std::pair<std::string_view, E>, 2> values{
      {{"Reference", E::Reference}, {"Dictionary", E::Dictionary}}};
};

template <>
struct engine::EnumNames<Brimwood::Lorekit::LorekitEvent::EventType> {
  using E = Brimwood::Lorekit::LorekitEvent::EventType;
  static constexpr std::array<std::pair<std::string_view, E>, 3> values{
      {{"Action", E::Action}, {"Trigger", E::Trigger}, {"Branch", E::Branch}}};
};
