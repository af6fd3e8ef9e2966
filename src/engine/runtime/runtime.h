#pragma once

// One run of a story. The runtime owns everything a run has: the platform with its device
// services, the world (scene objects, resources, mixer, random numbers), the log and the
// trace, and the services of the layers above the engine (the trigger dispatch, the sound
// manager's slot, the localization state), made on first use.
//
// Story code reaches its run through its own world (World::runtime()), so several runtimes
// live side by side in one process and never mix. The class-wide GetInstance() calls that
// scripts use have no world to ask: they forward to the current runtime, which a Scope, and
// every frame the frame loop runs, makes current for a while. Nothing else reads it. Making
// a runtime does not make it current.

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bundles/bundle_manager.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

namespace engine {

class Runtime {
 public:
  // Without a platform the run gets a headless one with its default settings. The world's
  // local year comes from the platform's device facts.
  explicit Runtime(WorldSettings world = {}, std::unique_ptr<Platform> platform = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime made current by a Scope (the frame loop's), or null: only for the static
  // GetInstance calls.
  static Runtime* current();
  // The current runtime for the static call `who`; with none, a std::logic_error naming it.
  // Debug builds also check that code running in a world's frame is that world's runtime's.
  static Runtime& forStaticCall(std::string_view who);

  // Makes a runtime current while the scope lives.
  class Scope {
   public:
    explicit Scope(Runtime& runtime);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Runtime* previous_;
  };

  World& world() { return *world_; }
  // Null while the world is being torn down.
  World* worldIfAny() { return world_.get(); }
  Log& log() { return platform_->log(); }
  Trace& trace() { return platform_->trace(); }
  Platform& platform() { return *platform_; }
  const Platform& platform() const { return *platform_; }

  // The run's content bundles, made on first use with the settings given before (the
  // player's), or else for the world's story folder with a cache that ends with the run.
  BundleManager& bundles();
  BundleManager* bundlesIfAny() { return bundles_.get(); }
  void setBundleSettings(BundleSettings settings) { bundleSettings_ = std::move(settings); }

  // A service of a layer above the engine, made by `make` (returning std::unique_ptr<T>) on
  // first use. Services end with the runtime, after its world, the last made first.
  template <class T, class Make>
  T& service(Make&& make) {
    if (T* found = findService<T>()) return *found;
    std::unique_ptr<T> made = make();
    T* raw = made.get();
    services_.push_back(
        {serviceKey<T>(), std::unique_ptr<void, void (*)(void*)>(
                              made.release(), [](void* p) { delete static_cast<T*>(p); })});
    return *raw;
  }
  template <class T>
  T& service() {
    return service<T>([] { return std::make_unique<T>(); });
  }
  template <class T>
  T* findService() const {
    for (const ServiceSlot& slot : services_)
      if (slot.key == serviceKey<T>()) return static_cast<T*>(slot.object.get());
    return nullptr;
  }

  // Story code that ends the app (the back key on the title page) asks for this; the frame
  // loop stops after the current frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  struct ServiceSlot {
    const void* key;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  template <class T>
  static const void* serviceKey() {
    static const char key = 0;
    return &key;
  }
  // Declared in the order they are needed: the world's teardown may still log (to the
  // platform's log).
  std::unique_ptr<Platform> platform_;
  std::vector<ServiceSlot> services_;
  std::unique_ptr<World> world_;
  std::optional<BundleSettings> bundleSettings_;
  std::unique_ptr<BundleManager> bundles_;
  bool quitRequested_ = false;
};

}  // namespace engine
