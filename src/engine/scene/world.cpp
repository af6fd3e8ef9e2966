/*
 * Keeps a tree of scene objects and drives it frame by frame: queued Start calls, pointer events,
 * Updates, routines, then the end-of-frame work. Objects come in through adopt, which wakes them,
 * and leave through destroy, which runs their last handlers at once but holds their storage until
 * endOfFrame. The update list, start queue and routine hosts hold plain component pointers, so
 * endOfFrame sweeps them before it frees that storage. Scene changes and asset sweeps that are
 * asked for during a frame also wait for its end. beginFrame has to advance the clock and frame
 * count before each runFrame, as waiting routines compare against both.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/log/log.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"
#include "engine/trace/trace.h"

namespace engine {
namespace {

// Entry of the process-wide table that turns a world's id back into a pointer while that world
// exists.
struct LiveWorld {
  uint64_t id;
  World* world;
};
std::vector<LiveWorld> liveWorlds;
// Counts up and is not reset, so the id of a destroyed world cannot come to mean a newer one.
uint64_t nextWorldId = 1;
// Set for the duration of runFrame and put back afterwards; null outside any frame.
const World* worldInFrame = nullptr;

// Visits parents before children. With activeOnly, an inactive object hides its whole subtree, but
// the parents above `root` are not asked. The child count is read again on each turn, so `f` may
// add children.
template <class F>
void forEachInTree(GameObject& root, bool activeOnly, F&& f) {
  if (!root.isAlive() || (activeOnly && !root.activeSelf())) return;
  f(root);
  for (size_t i = 0; i < root.childCount(); ++i) forEachInTree(*root.child(i), activeOnly, f);
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here:
// log_ has to be declared before resources_, and settings_ before random_ and mixer_, because the
// later ones read the earlier.
World::World(WorldSettings settings, WorldRun run)
    : ownLog_(run.log ? nullptr : std::make_unique<Log>()),
      ownTrace_(run.trace ? nullptr : std::make_unique<Trace>()),
      log_(run.log ? run.log : ownLog_.get()),
      trace_(run.trace ? run.trace : ownTrace_.get()),
      runtime_(run.runtime),
      id_(nextWorldId++),
      settings_(std::move(settings)),
      random_(settings_.randomSeed),
      resources_(*log_),
      mixer_(settings_.mixer) {
  // Only a trace made here is tied to this world's clock; one passed in by the run keeps the clock
  // it has.
  if (ownTrace_) ownTrace_->setClock(&time_);
  time_.localYear = settings_.localYear;
  resources_.setSoundRate(mixer_.outputRate());
  liveWorlds.push_back({id_, this});
}

World::~World() {
  // Objects go first, while the world is still in the live table, so withId still finds it during
  // their destructors.
  roots_.clear();
  deadObjects_.clear();
  deadComponents_.clear();
  std::erase_if(liveWorlds, [this](const LiveWorld& live) { return live.world == this; });
}

// One log, made on first use and shared by everything that lies outside a world.
Log& logOfNoWorld() {
  static Log log;
  return log;
}

Trace& traceOfNoWorld() {
  static Trace trace;
  return trace;
}

Runtime& World::runtime() const {
  if (runtime_ == nullptr) throw std::logic_error("this world belongs to no runtime");
  return *runtime_;
}

const World* World::inFrame() {
  return worldInFrame;
}

// Gives null once the world is destroyed, so a holder of an id can ask without risking a dangling
// pointer.
World* World::withId(uint64_t id) {
  for (const LiveWorld& live : liveWorlds)
    if (live.id == id) return live.world;
  return nullptr;
}

// Runs one handler and turns a std::exception into a log line, so the caller's loop goes on with
// the next component. The message can still read `c` after a handler that destroyed it, as its
// storage lasts until endOfFrame.
template <class F>
void World::guarded(const Component& c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log_->error(std::string(e.what()) + " (in " + what + " of " + c.classInfo().name + " on \"" +
                std::string(c.objectName()) + "\")");
  }
}

// ---- lifecycle

void World::wake(Component& c) {
  if (c.awoken_ || !c.isAlive()) return;
  // Set before the handler runs, so an Awake that leads back here does not wake the component
  // twice.
  c.awoken_ = true;
  // Listed before Awake runs, so a component comes ahead of those its own Awake creates. It is not
  // stepped until it is enabled and started.
  if (c.classInfo().hasUpdate) updateList_.push_back({&c, updateRunFor(c)});
  guarded(c, "Awake", [&] { c.Awake(); });
  // Asked after Awake, which may have switched the component or its object off.
  if (c.isActiveAndEnabled()) notifyEnable(c);
}

void World::notifyEnable(Component& c) {
  if (c.enabledNotified_) return;
  // The flag changes before the handler is called, here and in notifyDisable, so a nested call
  // returns at once and OnEnable and OnDisable stay paired.
  c.enabledNotified_ = true;
  guarded(c, "OnEnable", [&] { c.OnEnable(); });
  // If OnEnable switched the component off again it is still queued; processStarts sees the
  // cleared flag and passes over it.
  if (!c.started_) queueStart(c);
}

void World::notifyDisable(Component& c) {
  if (!c.enabledNotified_) return;
  c.enabledNotified_ = false;
  guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::queueStart(Component& c) {
  // Keeps one entry per component: switched off and on again before its Start, it holds its first
  // place in the queue.
  if (c.queuedForStart_) return;
  c.queuedForStart_ = true;
  startQueue_.push_back(&c);
}

// Tells a subtree that its top object became active or inactive in the hierarchy. An inactive
// object below the top is skipped with all its children, because its effective state does not
// change. Example: when a parent goes off, its active child gets OnDisable and its already
// inactive child gets nothing.
void World::onActivationChanged(GameObject& object, bool nowActive) {
  auto visit = [&](auto& self, GameObject& node, bool isTop) -> void {
    if (!node.isAlive() || (!isTop && !node.activeSelf())) return;
    // Walked by index, as a handler may add components and make the vector reallocate.
    for (size_t i = 0; i < node.components_.size(); ++i) {
      Component& c = *node.components_[i];
      if (!c.isAlive()) continue;
      if (nowActive) {
        if (!c.awoken_) {
          // wake sends OnEnable itself, so a component that first wakes here must not also take
          // the other branch.
          wake(c);
        } else if (c.isEnabled()) {
          notifyEnable(c);
        }
      } else if (c.awoken_) {
        notifyDisable(c);
        c.StopAllRoutines();
      }
    }
    for (size_t i = 0; i < node.children_.size(); ++i) self(self, *node.children_[i], false);
  };
  visit(visit, object, true);
}

// Ends a component's life without freeing it. Its handlers run while it still counts as alive,
// then it is invalidated. One that never awoke gets neither OnDisable nor OnDestroy.
void World::retireComponent(Component& c) {
  if (!c.isAlive()) return;
  // Other lists may still point at this component; the flag makes endOfFrame drop those entries
  // before the storage goes.
  listsNeedSweep_ = true;
  if (c.awoken_) {
    notifyDisable(c);
    guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  c.StopAllRoutines();
  c.invalidate();
}

// An object's own components are retired before its children, and the object is invalidated last,
// so it is still alive during each OnDestroy in its tree.
void World::retireTree(GameObject& object) {
  if (!object.isAlive()) return;
  for (size_t i = 0; i < object.components_.size(); ++i) retireComponent(*object.components_[i]);
  for (size_t i = 0; i < object.children_.size(); ++i) retireTree(*object.children_[i]);
  object.invalidate();
}

// Takes the object out of its parent's children or the roots and hands its ownership to the
// caller, keeping the order of the siblings. Null when the list does not hold it.
std::unique_ptr<GameObject> World::detach(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == &object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      siblings.erase(it);
      owned->parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

// ---- objects

GameObject* World::createObject(std::string name) {
  return adopt(std::make_unique<GameObject>(std::move(name)));
}

// Takes over a tree built outside the world. The whole tree gets its world pointer and the root
// joins roots_ before the first Awake, so handlers can reach the world and find any active object
// of the tree. If an Awake destroys the root, the pointer returned is good until endOfFrame, but
// isAlive is false.
GameObject* World::adopt(std::unique_ptr<GameObject> root) {
  GameObject* raw = root.get();
  forEachInTree(*raw, false, [&](GameObject& o) { o.world_ = this; });
  raw->parent_ = nullptr;
  roots_.push_back(std::move(root));
  // With no parent, the root's own flag decides. An inactive tree stays asleep until it is
  // activated.
  if (raw->activeInHierarchy()) onActivationChanged(*raw, true);
  return raw;
}

namespace {

struct ClonePair {
  const Component* original;
  Component* copy;
};

// First half of cloning: builds objects and components with no field values yet, and records each
// original with its copy. Dead components and dead children are left out.
std::unique_ptr<GameObject> copyTree(const GameObject& original, CloneContext& context,
                                     std::vector<ClonePair>& pairs) {
  auto copy = std::make_unique<GameObject>(original.name());
  copy->setTag(original.tag());
  if (!original.activeSelf()) copy->SetActive(false);
  context.map(&original, copy.get());
  for (const auto& component : original.components()) {
    if (!component->isAlive()) continue;
    Component* target = nullptr;
    // Every object is made with its Transform, so that one is paired up; adding another would
    // break the rule of one per object.
    if (component.get() == &original.transform()) {
      target = &copy->transform();
    } else {
      target = copy->AddComponent(component->classInfo());
    }
    if (target == nullptr) continue;
    context.map(component.get(), target);
    pairs.push_back({component.get(), target});
  }
  for (size_t i = 0; i < original.childCount(); ++i) {
    const GameObject* child = original.child(i);
    if (child->isAlive()) copy->addChild(copyTree(*child, context, pairs));
  }
  return copy;
}

// The copy of a tree, not yet in the world.
std::unique_ptr<GameObject> cloneTree(const GameObject& original) {
  // Every copy must exist before any field is copied, so that a reference to an object
  // later in the tree already finds its copy.
  CloneContext context;
  std::vector<ClonePair> pairs;
  std::unique_ptr<GameObject> copy = copyTree(original, context, pairs);
  for (const ClonePair& pair : pairs) {
    // One context serves the whole tree, so its owner has to be set again for each component
    // copied.
    context.owner = pair.copy;
    cloneFieldsOf(pair.original->classInfo(), instancePointer(const_cast<Component&>(*pair.copy)),
                  instancePointer(const_cast<Component&>(*pair.original)), context);
  }
  // Only the top object is renamed; its children keep their names, so lookups by child name work
  // in the copy too.
  copy->setName(original.name() + "(Clone)");
  return copy;
}

}  // namespace

GameObject* World::instantiate(const GameObject& original) {
  return adopt(cloneTree(original));
}

// The copy becomes a root, so the local position and rotation set here are its world ones as well.
GameObject* World::instantiate(const GameObject& original, Vector3 position, float rotation) {
  std::unique_ptr<GameObject> copy = cloneTree(original);
  // Placed before it joins the world, so its Awake already sees where it is.
  copy->transform().localPosition = position;
  copy->transform().localRotation = rotation;
  return adopt(std::move(copy));
}

// The copy keeps the original's local position, rotation and scale, which now count from `parent`.
GameObject* World::instantiateUnder(const GameObject& original, GameObject& parent) {
  return parent.addChild(cloneTree(original));
}

// Null and already destroyed objects are ignored, so destroying twice in a frame does no harm. An
// object goes with its whole tree, and a component leaves its owner's list. Anything else is only
// invalidated, and its storage stays with whoever owns it.
void World::destroy(Object* object) {
  if (object == nullptr || !object->isAlive()) return;
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    retireTree(*gameObject);
    // Kept rather than freed, because the call may come from a method of the very object being
    // destroyed.
    if (auto owned = detach(*gameObject)) deadObjects_.push_back(std::move(owned));
    return;
  }
  if (auto* component = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(component) != nullptr) {
      log_->warning("A Transform cannot be destroyed on its own; destroy its scene object");
      return;
    }
    retireComponent(*component);
    GameObject* owner = component->gameObject();
    // The list is searched only after the handlers have run, since they may have added or removed
    // components and left an earlier iterator stale.
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == component) {
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
        break;
      }
    }
    return;
  }
  object->invalidate();
}

void World::dontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || !object->isAlive()) return;
  // The mark goes on the root because a scene change looks at persistent_ on roots only; the whole
  // tree survives with it.
  object->root()->persistent_ = true;
}

// ---- finding

GameObject* World::find(std::string_view name) const {
  GameObject* found = nullptr;
  for (const auto& root : roots_) {
    forEachInTree(*root, true, [&](GameObject& o) {
      // The walk cannot be cut short, so the null check keeps the first match in depth-first
      // order.
      if (found == nullptr && o.name() == name) found = &o;
    });
    if (found) break;
  }
  return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
  for (const auto& root : roots_) {
    GameObject* found = nullptr;
    forEachInTree(*root, true, [&](GameObject& o) {
      if (found == nullptr && o.tag() == tag) found = &o;
    });
    if (found) return found;
  }
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& root : roots_) {
    forEachInTree(*root, true, [&](GameObject& o) {
      if (o.tag() == tag) out.push_back(&o);
    });
  }
  return out;
}

Component* World::findFirstComponent(const ClassInfo& cls) const {
  for (const auto& root : roots_) {
    Component* found = nullptr;
    forEachInTree(*root, true, [&](GameObject& o) {
      if (found == nullptr) found = o.GetComponent(cls);
    });
    if (found) return found;
  }
  return nullptr;
}

// Activity is asked of the objects only: a component that is switched off on an active object is
// still listed.
std::vector<Component*> World::findAllComponents(const ClassInfo& cls) const {
  std::vector<Component*> out;
  for (const auto& root : roots_) {
    forEachInTree(*root, true, [&](GameObject& o) {
      for (const auto& c : o.components()) {
        if (c->isAlive() && c->isA(cls)) out.push_back(c.get());
      }
    });
  }
  return out;
}

// ---- scenes

void World::loadScene(std::string_view name) {
  // Only notes the request; the change happens in endOfFrame. A second call in the same frame
  // replaces the first.
  pendingScene_ = std::string(name);
  scenePending_ = true;
  // Objects read for an earlier request belong to that scene and must not be adopted into this
  // one.
  pendingRead_.clear();
  pendingWasRead_ = false;
}

// Reads the scene at once, so a failure comes back to the caller while the current scene, and any
// request already pending, stays as it was. The objects read are not adopted until the change
// itself.
Status World::loadReadableScene(std::string_view name) {
  if (!settings_.sceneReader) {
    loadScene(name);
    return {};
  }
  const std::string sceneName(name);
  const auto& list = settings_.sceneList;
  if (!list.empty() && std::find(list.begin(), list.end(), sceneName) == list.end())
    return Error{"Scene \"" + sceneName + "\" is not in the story's scene list"};
  auto read = settings_.sceneReader(*this, sceneName);
  if (!read) return read.error();
  loadScene(name);
  // Has to follow loadScene, which clears both of these members.
  pendingRead_ = std::move(read.value());
  pendingWasRead_ = true;
  return {};
}

void World::loadScene(int buildIndex) {
  // With three scenes, 0 to 2 are accepted; -1 and 3 are logged and any pending request is left
  // alone.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(settings_.sceneList.size())) {
    log_->error("Scene index " + std::to_string(buildIndex) + " is out of range: the story has " +
                std::to_string(settings_.sceneList.size()) + " scenes");
    return;
  }
  loadScene(settings_.sceneList[static_cast<size_t>(buildIndex)]);
}

// Replaces the scene during the call. The old objects are dead on return, though their storage
// lasts until endOfFrame.
Status World::loadSceneNow(std::string_view name) {
  return replaceScene(std::string(name), nullptr);
}

// With `read` null the scene builder makes the objects; otherwise the given ones are adopted, and
// an empty vector is a scene without objects. The name is checked before anything is destroyed, so
// an unknown scene leaves the old one running.
Status World::replaceScene(const std::string& sceneName,
                           std::vector<std::unique_ptr<GameObject>>* read) {
  const auto& list = settings_.sceneList;
  const auto it = std::find(list.begin(), list.end(), sceneName);
  if (it == list.end() && !list.empty())
    return Error{"Scene \"" + sceneName + "\" is not in the story's scene list"};
  // Collected first, because destroy erases from roots_. The pointers stay good even if a handler
  // destroys another of these roots, as storage is kept and destroy skips the dead.
  std::vector<GameObject*> doomed;
  for (const auto& root : roots_) {
    if (!root->persistent_) doomed.push_back(root.get());
  }
  for (GameObject* root : doomed) destroy(root);
  activeScene_ = sceneName;
  // An empty scene list accepts any name, and the index is then -1.
  activeSceneIndex_ = it == list.end() ? -1 : static_cast<int>(it - list.begin());
  ++sceneLoads_;
  if (trace_->enabled())
    trace_->record("scene", {{"name", activeScene_}, {"index", activeSceneIndex_}});
  if (read != nullptr) {
    // Each root wakes as it is adopted, so its Awake cannot yet find the roots that come after it.
    for (auto& root : *read) adopt(std::move(root));
    read->clear();
    return {};
  }
  if (settings_.sceneBuilder) return settings_.sceneBuilder(*this, sceneName);
  return {};
}

void World::performSceneLoad(const std::string& name) {
  // Moved into a local because handlers run by the change may call loadScene, which clears
  // pendingRead_ while this list is being walked.
  std::vector<std::unique_ptr<GameObject>> read = std::move(pendingRead_);
  const bool wasRead = pendingWasRead_;
  pendingRead_.clear();
  pendingWasRead_ = false;
  Status status = replaceScene(name, wasRead ? &read : nullptr);
  if (!status) log_->error(status.message());
  releaseUnusedDecoded();
}

namespace {

// Every asset that `roots` reference, directly or through other assets (a script asset's
// clips), by handle key.
struct AssetMarker : RefVisitor {
  std::unordered_set<uint64_t> used;
  // Slot in the high half, generation in the low: slot 3, generation 2 gives 0x0000000300000002.
  // With the generation in the key, a stale handle does not match a newer object in the same slot.
  static uint64_t key(ObjectHandle h) { return (uint64_t{h.slot} << 32) | h.generation; }
  void reference(ObjectHandle h) override {
    // The key is inserted before the asset's own fields are followed, so assets that refer to each
    // other in a circle end the recursion here.
    if (h.empty() || !used.insert(key(h)).second) return;
    if (auto* asset = dynamic_cast<Asset*>(resolveHandle(h)))
      visitFieldsOf(asset->classInfo(), instancePointer(*asset), *this);
  }
  void mark(Asset& asset) { reference(asset.handle()); }
  bool marked(const Asset& asset) const { return used.count(key(asset.handle())) > 0; }
};

// Strings of a JSON document that may name assets: every string value, and the paths of
// {"asset": path}.
void collectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
  } else if (value.is_structured()) {
    for (const auto& item : value) collectStrings(item, out);
  }
}

}  // namespace

// Marks from inactive objects and switched-off components too, since they may be shown later
// without a new load.
void World::releaseUnusedDecoded() {
  AssetMarker marker;
  for (const auto& root : roots_) {
    if (!root->isAlive()) continue;
    forEachInTree(*root, false, [&](GameObject& o) {
      for (const auto& c : o.components()) {
        if (c->isAlive()) visitFieldsOf(c->classInfo(), instancePointer(*c), marker);
      }
    });
  }
  resources_.releaseUnused([&](const Asset& asset) { return marker.marked(asset); });
}

// Works ahead of a scene change and alters no scene state, so each failure simply ends it.
void World::prepareScene(std::string_view name) {
  if (!resources_.preparesAhead() || !settings_.sceneFile || name.empty()) return;
  const std::string file = settings_.sceneFile(std::string(name));
  auto text = readStoryFile(resources_.rootFor(file), file, kSceneFileLimit);
  if (!text) return;  // the page change itself reports it
  auto document = parseJsonFile(text.value(), file);
  if (!document) return;
  std::vector<std::string> strings;
  collectStrings(document.value(), strings);
  AssetMarker marker;
  for (const std::string& path : strings)
    if (Asset* asset = resources_.find(path)) marker.mark(*asset);
  // Includes assets reached through the named ones. The handle is rebuilt by undoing
  // AssetMarker::key: the shift gives the slot, and the narrowing cast keeps the generation.
  for (uint64_t key : marker.used) {
    const ObjectHandle handle{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
    if (auto* asset = dynamic_cast<Asset*>(resolveHandle(handle))) resources_.prepareAhead(*asset);
  }
}

void World::setActiveSceneName(std::string name, int index) {
  activeScene_ = std::move(name);
  activeSceneIndex_ = index;
}

// Only queues the request; endOfFrame sweeps once for all that are queued and then completes each.
AsyncOperation World::unloadUnusedAssets() {
  pendingUnloads_.push_back(AsyncOperation::started());
  return pendingUnloads_.back();
}

void World::sweepUnusedAssets() {
  struct Marker : RefVisitor {
    std::unordered_set<uint64_t> used;
    void reference(ObjectHandle h) override {
      if (!h.empty()) used.insert((uint64_t{h.slot} << 32) | h.generation);
    }
  } marker;
  for (const auto& root : roots_) {
    forEachInTree(*root, false, [&](GameObject& o) {
      for (const auto& c : o.components()) {
        if (c->isAlive()) visitFieldsOf(c->classInfo(), instancePointer(*c), marker);
      }
    });
  }
  resources_.sweep([&](const Asset& asset) {
    const ObjectHandle h = asset.handle();
    return marker.used.count((uint64_t{h.slot} << 32) | h.generation) > 0;
  });
}

// ---- routines

void World::registerRoutineHost(Component& host) {
  if (host.inRoutineHosts_) return;
  host.inRoutineHosts_ = true;
  routineHosts_.push_back(&host);
}

bool World::routineReady(const Routine::promise_type& routine) const {
  // A routine suspended in frame 10 is not ready before frame 11, whatever it waits for.
  if (routine.stopped || routine.running || time_.frameCount <= routine.suspendedFrame)
    return false;
  switch (routine.waitKind) {
    case WaitKind::NextFrame:
      return true;
    // By now waitSeconds is a point in time, not a length: resumeRoutine added the clock when the
    // routine suspended. A 2 second wait begun at 5.0 is due at 7.0.
    case WaitKind::Seconds:
      // A small tolerance keeps sums of float frame steps from missing an exact deadline.
      return time_.time + 1e-6 >= routine.waitSeconds;
    case WaitKind::Operation:
      return routine.waitOperation.isDone();
    case WaitKind::Condition:
      // An empty condition counts as met, so the routine goes on in the next frame.
      return !routine.waitCondition || routine.waitCondition();
  }
  return true;
}

void World::runRoutineStep(Component& host, Routine::Handle frame) {
  resumeRoutine(host, frame);
}

// Inlined into the routine pass, which resumes every waiting routine every frame. The
// routine's record is in its frame, which stays where it is while the step runs, whatever the
// step starts or stops.
[[gnu::always_inline]] inline void World::resumeRoutine(Component& host, Routine::Handle frame) {
  Routine::promise_type& routine = frame.promise();
  // Keeps a routine from being resumed again while its own step is still on the stack.
  routine.running = true;
  frame.resume();
  routine.running = false;
  if (frame.done()) [[unlikely]] {
    endRoutine(host, routine);
    return;
  }
  routine.suspendedFrame = time_.frameCount;
  // Turns the length of the wait into a deadline. This must happen once per suspension, or the
  // wait would grow.
  if (routine.waitKind == WaitKind::Seconds) routine.waitSeconds += time_.time;
}

// Out of the resuming path, which runs for every routine every frame, so that it stays small.
void World::endRoutine(Component& host, Routine::promise_type& routine) {
  // An exception from the routine's body waits in its record and is thrown again here only to read
  // its message; it does not leave this method.
  if (auto error = routine.error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      log_->error(std::string(e.what()) + " (in a routine of " + host.classInfo().name + " on \"" +
                  std::string(host.objectName()) + "\")");
    } catch (...) {
      log_->error("A routine of " + host.classInfo().name + " on \"" +
                  std::string(host.objectName()) + "\" failed");
    }
  }
  // Only marked: the frame is still in use by the caller, so routinePass destroys it after its
  // walk.
  routine.stopped = true;
  routinesStopped_ = true;
}

// How many hosts ahead of the walk each stage of fetching runs: a host's first routine is
// found through the host, so the host is asked for one stage before its routine's frame,
// whose two cache lines are asked for together.
constexpr size_t kRoutinePrefetchStage = 8;

void World::routinePass() {
  // Hosts that register during the pass wait for the next frame. A routine added to a host being
  // walked is reached, but the frame check below passes over it if it suspended in this frame.
  const size_t hostCount = routineHosts_.size();
  for (size_t i = 0; i < hostCount; ++i) {
    if (i + 2 * kRoutinePrefetchStage < hostCount)
      __builtin_prefetch(routineHosts_[i + 2 * kRoutinePrefetchStage]);
    if (i + kRoutinePrefetchStage < hostCount) {
      if (const Routine::Handle ahead =
              routineHosts_[i + kRoutinePrefetchStage]->routines_.first()) {
        const auto* frame = static_cast<const char*>(ahead.address());
        __builtin_prefetch(frame);
        __builtin_prefetch(frame + kCacheLine);
      }
    }
    Component* host = routineHosts_[i];
    if (!host->isAlive()) continue;
    for (size_t j = 0; j < host->routines_.size(); ++j) {
      const Routine::Handle frame = host->routines_[j];
      const Routine::promise_type& routine = frame.promise();
      if (routine.stopped || routine.running || time_.frameCount <= routine.suspendedFrame)
        continue;
      // The common wait, for the next frame, is decided here without a call.
      if (routine.waitKind == WaitKind::NextFrame || routineReady(routine))
        resumeRoutine(*host, frame);
    }
  }
  // Drop finished and stopped routines; frames are destroyed here, when none is running.
  if (!routinesStopped_) return;
  routinesStopped_ = false;
  // Packs the remaining hosts to the front in their order: of A, B and C with B finished, A and C
  // stay and `kept` ends at 2. B's flag is cleared so that it can register again.
  size_t kept = 0;
  for (size_t i = 0; i < routineHosts_.size(); ++i) {
    Component* host = routineHosts_[i];
    host->routines_.destroyStopped();
    if (host->isAlive() && host->routines_.size() > 0) {
      routineHosts_[kept++] = host;
    } else {
      host->inRoutineHosts_ = false;
    }
  }
  routineHosts_.resize(kept);
}

// ---- frame

void World::processStarts() {
  // The size is read on each turn, so components that become enabled during a Start get their own
  // Start in the same frame.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared even when Start is not due, so a component now switched off can be queued again when
    // it is next enabled.
    c->queuedForStart_ = false;
    if (!c->isAlive() || c->started_ || !c->enabledNotified_ || !c->isActiveAndEnabled()) continue;
    // Set before the call: a Start that throws counts as done and is not repeated.
    c->started_ = true;
    guarded(*c, "Start", [&] { c->Start(); });
  }
  startQueue_.clear();
}

UpdateRun World::updateRunFor(const Component& c) {
  // Components are made only from their class's record (AddComponent), so the record's
  // class is the component's own.
  const ClassInfo& cls = c.classInfo();
  // A class with no stepping function of its own falls back to the one that makes virtual calls.
  return cls.updateRun != nullptr ? cls.updateRun : &World::stepAnyClass;
}

void World::stepAnyClass(const std::vector<UpdateEntry>& list, size_t& index, size_t) {
  ENGINE_PREFETCH_UPDATE_ENTRY(list, index)
  Component& c = *list[index].component;
  if (c.enabledNotified_ && c.started_ && c.isEnabled()) c.Update();
  // Reached only if Update returned, so after a throw `index` still names the component at fault,
  // as updatePass expects.
  ++index;
}

// The list holds only components whose class has a per-frame step, in the order they woke;
// each entry steps on through the entries of its own class that follow it.
void World::updatePass() {
  // Components that wake during the pass are added past this count and first step next frame.
  // Entries are removed only in endOfFrame, so the indices hold.
  const size_t count = updateList_.size();
  size_t i = 0;
  while (i < count) {
    // The try block is entered again only after a throw. If entry 2 of 5 throws, it is logged and
    // stepping goes on at entry 3.
    try {
      while (i < count) updateList_[i].run(updateList_, i, count);
    } catch (const std::exception& e) {
      const Component& c = *updateList_[i].component;
      log_->error(std::string(e.what()) + " (in Update of " + c.classInfo().name + " on \"" +
                  std::string(c.objectName()) + "\")");
      ++i;
    }
  }
}

void World::endOfFrame() {
  if (scenePending_) {
    // Cleared before the load, so a loadScene from a handler it runs sets the flag again for the
    // end of the next frame.
    scenePending_ = false;
    performSceneLoad(pendingScene_);
  }
  // Comes after the scene change, so assets used by the new scene count as used and those of the
  // old one do not.
  if (!pendingUnloads_.empty()) {
    sweepUnusedAssets();
    for (auto& operation : pendingUnloads_) operation.complete();
    pendingUnloads_.clear();
  }
  // The lists are swept only in a frame that destroyed something.
  if (listsNeedSweep_) {
    listsNeedSweep_ = false;
    auto dead = [](Component* c) { return !c->isAlive(); };
    std::erase_if(updateList_, [](const UpdateEntry& e) { return !e.component->isAlive(); });
    std::erase_if(startQueue_, dead);
    for (Component* host : routineHosts_) {
      if (!host->isAlive()) host->inRoutineHosts_ = false;
    }
    std::erase_if(routineHosts_, dead);
  }
  // Must stay after the sweep above, which still reads isAlive through pointers into this storage.
  deadObjects_.clear();
  deadComponents_.clear();
}

const std::string& World::setting(const std::string& key) const {
  // Static, so the reference returned for an unknown key outlives the call.
  static const std::string kUnset;
  const auto found = settings_.settings.find(key);
  return found == settings_.settings.end() ? kUnset : found->second;
}

void World::beginFrame(float deltaTime) {
  time_.deltaTime = deltaTime;
  time_.time += deltaTime;
  time_.realtimeSinceStartup += deltaTime;
  // Routines compare this count with the frame they suspended in; if it did not advance, none
  // would resume.
  ++time_.frameCount;
}

// Gives PointerEvents a way to the protected handlers, which World may call as a friend of
// Component. Each call is guarded by itself, so one failing handler does not keep the event from
// the object's other components.
void World::sendPointerEvent(Component& c, PointerPhase phase, Vector2 screenPosition) {
  switch (phase) {
    case PointerPhase::Down:
      guarded(c, "OnPointerDown", [&] { c.OnPointerDown(screenPosition); });
      break;
    case PointerPhase::Up:
      guarded(c, "OnPointerUp", [&] { c.OnPointerUp(screenPosition); });
      break;
    case PointerPhase::Enter:
      guarded(c, "OnPointerEnter", [&] { c.OnPointerEnter(screenPosition); });
      break;
    case PointerPhase::Exit:
      guarded(c, "OnPointerExit", [&] { c.OnPointerExit(screenPosition); });
      break;
  }
}

void World::runFrame() {
  // Remembered so that a frame run inside another world's frame gives the outer world back at its
  // end.
  const World* outer = worldInFrame;
  worldInFrame = this;
  // A destructor does the restoring, so it also happens when an exception leaves the frame.
  struct Restore {
    const World* outer;
    ~Restore() { worldInFrame = outer; }
  } restore{outer};
  // Start comes before pointer events and Update, so a component enabled by now has started before
  // either reaches it. Input is closed last, after every pass has seen the same frame's input.
  processStarts();
  if (pointerHitTest_ != nullptr) pointerEvents_.deliver(*this, pointerHitTest_);
  updatePass();
  routinePass();
  endOfFrame();
  input_.endFrame();
}

}  // namespace engine
