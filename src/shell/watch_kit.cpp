/*
 * Keeps one manager for each runtime, in a service slot. The first to wake takes the slot and its
 * root object persists; a later one finds the slot held and destroys its own object.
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

// Null without a world or a runtime, in which case Awake neither registers nor persists the
// manager.
WatchKitInstance* slot(engine::World* world) {
  engine::Runtime* runtime = world ? world->runtimeIfAny() : nullptr;
  return runtime ? &runtime->service<WatchKitInstance>() : nullptr;
}

}  // namespace

WatchKitTesselManager* WatchKitTesselManager::instance(engine::Runtime& aRuntime) {
  return aRuntime.service<WatchKitInstance>().instance.get();
}

void WatchKitTesselManager::Awake() {
  WatchKitInstance* held = slot(world());
  if (held == nullptr) return;
  WatchKitTesselManager* kept = held->instance.get();
  if (kept != nullptr && kept != this) {
    world()->destroy(gameObject());
    return;
  }
  held->instance = this;
  world()->dontDestroyOnLoad(gameObject()->root());
}
