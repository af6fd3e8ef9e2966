/*
 * Keeps one manager per run in a service of the current runtime. The first to wake stores itself
 * there and marks its root object to survive scene loads; a later one finds it and destroys its
 * own object. Without a runtime, instance() gives null and Awake changes nothing.
 */
#include "shell/watch_kit.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(WatchKitTesselManager, "WatchKitTesselManager")
ENGINE_DEFINE_CLASS(WatchKitBridge, "WatchKitBridge")

namespace {

// Each run keeps its own manager.
struct WatchKitInstance {
  engine::Ref<WatchKitTesselManager> instance;
};

WatchKitInstance* slot() {
  engine::Runtime* runtime = engine::Runtime::current();
  return runtime ? &runtime->service<WatchKitInstance>() : nullptr;
}

}  // namespace

WatchKitTesselManager* WatchKitTesselManager::instance() {
  WatchKitInstance* held = slot();
  return held ? held->instance.get() : nullptr;
}

void WatchKitTesselManager::Awake() {
  WatchKitInstance* held = slot();
  if (held == nullptr) return;
  WatchKitTesselManager* kept = held->instance.get();
  if (kept != nullptr && kept != this) {
    world()->destroy(gameObject());
    return;
  }
  held->instance = this;
  world()->dontDestroyOnLoad(gameObject()->root());
}
