#pragma once

// The running game: scene objects, the frame loop with the components' lifecycle, routines,
// scenes, the resource store, time, input and randomness. A runtime owns one world for its
// run, and the world knows it: story code reaches the log, the trace, the platform and the
// run's services through its own world (a component's, an event's sequence's), never through
// whichever runtime happens to be current, so two runtimes never mix.
//
// One frame (`step`):
//   1. time advances by the frame delta; the platform then fills the frame's input
//   2. components due to start get Start
//   2b. pointer events on objects (exit, enter, down, up; see pointer_events.h), when a
//       hit test is installed
//   3. per-frame steps (Update) of every active, enabled, started component
//   4. routines are resumed, each at most once
//   5. end of frame: a requested scene load happens (the old scene's objects are destroyed,
//      the new scene is built and awoken), requested asset unloads run, and destroyed
//      objects are freed.
// Destroying an object makes every reference to it dead at once; its memory is freed at
// the end of the frame, so nothing walking the lists in the meantime dangles.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/routine/async_operation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/pointer_events.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"

namespace engine {

class Runtime;

// What a world belongs to: the log and the trace it writes to and the runtime that owns it.
// A world made on its own (a tool, a test of the scene graph) has a log and a trace of its
// own and no runtime.
struct WorldRun {
  Log* log = nullptr;
  Trace* trace = nullptr;
  Runtime* runtime = nullptr;
};

// For story code that is in no world (an object not yet adopted, an event bound to no
// sequence): a log without sinks, which writes to standard error, and a trace without a sink,
// which records nothing. Nothing installs a sink on either.
Log& logOfNoWorld();
Trace& traceOfNoWorld();

// Builds a scene's objects into the world; installed by whoever knows the story's files.
using SceneBuilder = std::function<Status(World& world, const std::string& sceneName)>;
// Reads a scene's objects without putting them in the world, so that a scene that cannot be
// read is known before the current one goes; installed next to the builder.
using SceneReader = std::function<Result<std::vector<std::unique_ptr<GameObject>>>(
    World& world, const std::string& sceneName)>;

struct WorldSettings {
  std::vector<std::string> sceneList;  // build order
  SceneBuilder sceneBuilder;           // none: scenes start empty
  SceneReader sceneReader;             // none: loadReadableScene is loadScene
  // The story path of a scene's file, for reading ahead what it uses; none: nothing is.
  std::function<std::string(const std::string& sceneName)> sceneFile;
  uint64_t randomSeed = 5489u;
  MixerSettings mixer;
  int localYear = 1970;  // the device's local year, from the platform
  // The story's build settings (story.json "settings"): publisher host, store edition...
  std::map<std::string, std::string> settings;
};

class World {
 public:
  explicit World(WorldSettings settings = {}, WorldRun run = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Identifies this world among all worlds of the process, never reused.
  uint64_t id() const { return id_; }
  // The living world with this id; null once it has ended (or for 0).
  static World* withId(uint64_t id);

  // ---- the run
  Log& log() const { return *log_; }
  Trace& trace() const { return *trace_; }
  // The runtime that owns this world; a std::logic_error for a world made on its own.
  Runtime& runtime() const;
  Runtime* runtimeIfAny() const { return runtime_; }
  // The world whose frame is running now (the innermost, when one world's frame steps
  // another), or null between frames. Only debug checks read it.
  static const World* inFrame();

  // ---- frame loop
  // One whole frame. A platform that feeds input splits it: beginFrame (time advances),
  // then the frame's input, then runFrame (everything else).
  void step(float deltaTime) {
    beginFrame(deltaTime);
    runFrame();
  }
  void beginFrame(float deltaTime);
  void runFrame();
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Random& random() { return random_; }
  // A build setting of the story; empty when it is not set.
  const std::string& setting(const std::string& key) const;
  // Story code that gives the back key a meaning calls this when it handles a press, so the
  // frame loop does not end the run on it.
  void markBackKeyHandled() { backKeyHandledFrame_ = time_.frameCount; }
  bool backKeyHandledThisFrame() const { return backKeyHandledFrame_ == time_.frameCount; }
  ResourceStore& resources() { return resources_; }
  // All sound of the world is mixed here; the platform pulls the mix once per frame.
  Mixer& mixer() { return mixer_; }

  // ---- objects
  GameObject* createObject(std::string name);
  // Adds a tree built outside the world as a root of the active scene, then wakes it.
  GameObject* adopt(std::unique_ptr<GameObject> root);
  // Copies a scene object with everything under it (a new root of the active scene).
  // References between objects inside the tree point at the copies; references to
  // anything outside keep their target.
  GameObject* instantiate(const GameObject& original);
  // The same, with the copy placed at a world position and turned to a world rotation
  // (degrees about the depth axis).
  GameObject* instantiate(const GameObject& original, Vector3 position, float rotation);
  // The same, with the copy placed under `parent` as its last child, keeping the copy's own
  // local placement.
  GameObject* instantiateUnder(const GameObject& original, GameObject& parent);
  // Scene object (with its subtree) or component. Dead at once, freed at the end of frame.
  void destroy(Object* object);
  void dontDestroyOnLoad(GameObject* object);

  // ---- finding (active scene objects only)
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  Component* findFirstComponent(const ClassInfo& cls) const;
  std::vector<Component*> findAllComponents(const ClassInfo& cls) const;
  template <class T>
  T* findFirstComponent() const {
    return static_cast<T*>(findFirstComponent(T::StaticClass()));
  }
  template <class T>
  std::vector<T*> findAllComponents() const {
    std::vector<T*> out;
    for (Component* c : findAllComponents(T::StaticClass())) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Every live component of class T (or derived) on an active object of the scene, in scene
  // order (each root's tree depth first, parents before children). Allocates nothing.
  template <class T, class F>
  void forEachActiveComponent(F&& f) const {
    for (const auto& root : roots_) visitActive<T>(*root, f);
  }
  size_t rootCount() const { return roots_.size(); }
  GameObject* rootAt(size_t index) const { return roots_[index].get(); }

  // ---- scenes
  const std::vector<std::string>& sceneList() const { return settings_.sceneList; }
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return activeSceneIndex_; }
  // How many scenes have been loaded so far; reloading the same scene counts again.
  uint64_t sceneLoads() const { return sceneLoads_; }
  // Replaces the current scene at the end of this frame. Unknown names log an error.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  // Reads the scene now and, when it can be read, replaces the current scene with what was
  // read at the end of this frame. A scene that cannot be read leaves the current one in
  // place: the error says why, naming the file and the place.
  Status loadReadableScene(std::string_view name);
  // Loads a scene now (start-up, tests). Returns the builder's status.
  Status loadSceneNow(std::string_view name);
  // Marks the active scene's name without building anything (tests of code that only
  // reads the name).
  void setActiveSceneName(std::string name, int index = -1);
  // Frees every asset that no live object refers to; done at the end of this frame.
  AsyncOperation unloadUnusedAssets();
  // The scene that may come next (the page after this one, a menu's target): its pictures
  // are decoded and its sounds converted ahead, off the story's thread, where the store
  // prepares ahead (see ResourceStore::setPreparesAhead). A scene that cannot be read is
  // left to its loading to report.
  void prepareScene(std::string_view name);

  // ---- used by components
  void wake(Component& component);
  void runRoutineStep(Component& host, Routine::Handle frame);
  void registerRoutineHost(Component& host);
  void notifyEnable(Component& c);
  void notifyDisable(Component& c);
  // A routine was stopped: the routine pass drops it at its end.
  void noteRoutineStopped() { routinesStopped_ = true; }

  // ---- pointer events
  // Which object the pointer is over; without one (the default), no pointer events happen.
  // The runtime installs the camera-and-collider test.
  void setPointerHitTest(PointerHitTest hitTest) { pointerHitTest_ = hitTest; }
  // Calls the component's pointer hook; an exception from it is logged.
  void sendPointerEvent(Component& c, PointerPhase phase, Vector2 screenPosition);

 private:
  template <class T, class F>
  static void visitActive(const GameObject& object, F& f) {
    if (!object.isAlive() || !object.activeSelf()) return;
    for (const auto& c : object.components())
      if (c->isAlive() && c->isA(T::StaticClass())) f(*static_cast<T*>(c.get()));
    for (size_t i = 0; i < object.childCount(); ++i) visitActive<T>(*object.child(i), f);
  }
  friend class GameObject;
  void onActivationChanged(GameObject& object, bool nowActive);
  void queueStart(Component& c);
  void retireTree(GameObject& object);
  void retireComponent(Component& component);
  std::unique_ptr<GameObject> detach(GameObject& object);
  void processStarts();
  void updatePass();
  static UpdateRun updateRunFor(const Component& c);
  static void stepAnyClass(const std::vector<UpdateEntry>& list, size_t& index, size_t count);
  void routinePass();
  void endOfFrame();
  void performSceneLoad(const std::string& name);
  // `read`: the scene's objects read ahead; null builds them with the builder.
  Status replaceScene(const std::string& name, std::vector<std::unique_ptr<GameObject>>* read);
  void sweepUnusedAssets();
  // After a page change: what the new page does not use frees its decoded memory.
  void releaseUnusedDecoded();
  bool routineReady(const Routine::promise_type& routine) const;
  void resumeRoutine(Component& host, Routine::Handle frame);
  [[gnu::noinline, gnu::cold]] void endRoutine(Component& host, Routine::promise_type& routine);
  template <class F>
  void guarded(const Component& c, const char* what, F&& f);

  // A world on its own writes to these; first, so they outlive everything that may log.
  std::unique_ptr<Log> ownLog_;
  std::unique_ptr<Trace> ownTrace_;
  Log* log_;
  Trace* trace_;
  Runtime* runtime_;
  uint64_t id_;
  WorldSettings settings_;
  Time time_;
  Input input_;
  Random random_;
  ResourceStore resources_;
  Mixer mixer_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<UpdateEntry> updateList_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> routineHosts_;
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  bool listsNeedSweep_ = false;   // a component was retired this frame
  bool routinesStopped_ = false;  // some routine ended or was stopped since the last sweep
  std::string activeScene_;
  int activeSceneIndex_ = -1;
  uint64_t sceneLoads_ = 0;
  std::string pendingScene_;
  bool scenePending_ = false;
  // The pending scene's objects when loadReadableScene read them ahead.
  std::vector<std::unique_ptr<GameObject>> pendingRead_;
  bool pendingWasRead_ = false;
  std::vector<AsyncOperation> pendingUnloads_;
  PointerHitTest pointerHitTest_ = nullptr;
  PointerEvents pointerEvents_;
  uint64_t backKeyHandledFrame_ = ~uint64_t{0};
};

}  // namespace engine
