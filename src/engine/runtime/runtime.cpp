/*
 * Sets up a run around its platform and world, takes it apart in dependency order, and keeps the
 * process-wide pointer to the current runtime that static calls read. Scopes nest because each
 * remembers the runtime it replaced, and the list of live runtimes tells it whether that one still
 * exists. Pointer and list are plain globals without a lock, so runtimes and scopes belong on one
 * thread.
 */
#include "engine/runtime/runtime.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/headless/headless_platform.h"
#include "engine/runtime/pointer_hit_test.h"

namespace engine {
namespace {

// In the order they were made.
std::vector<Runtime*> liveRuntimes;
Runtime* currentRuntime = nullptr;

bool isLive(const Runtime* runtime) {
  return std::find(liveRuntimes.begin(), liveRuntimes.end(), runtime) != liveRuntimes.end();
}

WorldSettings withDeviceFacts(WorldSettings settings, const Platform& platform) {
  settings.localYear = platform.device().localDate.year;
  return settings;
}

}  // namespace

Runtime::Runtime(WorldSettings world, std::unique_ptr<Platform> platform)
    : platform_(platform ? std::move(platform) : std::make_unique<HeadlessPlatform>()) {
  liveRuntimes.push_back(this);
  // The log and trace handed over here come from platform_, so the platform must be set before the
  // world is made.
  world_ = std::make_unique<World>(withDeviceFacts(std::move(world), *platform_),
                                   WorldRun{&log(), &trace(), this});
  world_->setPointerHitTest(&objectUnderPointer);
  trace().setClock(&world_->time());
}

Runtime::~Runtime() {
  // The manager was given the world and the platform's http service, so it goes before both.
  bundles_.reset();
  world_.reset();
  while (!services_.empty()) services_.pop_back();
  trace().setClock(nullptr);
  liveRuntimes.erase(std::find(liveRuntimes.begin(), liveRuntimes.end(), this));
  if (currentRuntime == this) currentRuntime = nullptr;
}

BundleManager& Runtime::bundles() {
  // Settings are read once: those given after this first call don't reach the manager already
  // made.
  if (bundles_) return *bundles_;
  BundleSettings settings;
  if (bundleSettings_) {
    settings = *bundleSettings_;
  } else {
    settings.storyRoot = world_->resources().root();
  }
  bundles_ = std::make_unique<BundleManager>(std::move(settings), *world_, platform_->http());
  return *bundles_;
}

Runtime* Runtime::current() {
  return currentRuntime;
}

Runtime& Runtime::forStaticCall(std::string_view who) {
  if (currentRuntime == nullptr)
    throw std::logic_error(std::string(who) + " needs a running story (no runtime is current)");
#ifndef NDEBUG
  // Code in a frame of one runtime's world that reached another runtime would cross-wire
  // the two runs.
  if (const World* stepping = World::inFrame();
      stepping != nullptr && stepping->runtimeIfAny() != currentRuntime)
    throw std::logic_error(std::string(who) +
                           " was called in a frame of a world whose runtime is not current");
#endif
  return *currentRuntime;
}

Runtime::Scope::Scope(Runtime& runtime) : previous_(currentRuntime) {
  currentRuntime = &runtime;
}

// With A current, a scope for B remembers A. If A is destroyed before that scope ends, the current
// runtime becomes null, not a dangling pointer.
Runtime::Scope::~Scope() {
  // The runtime in use before may have ended meanwhile.
  currentRuntime = previous_ != nullptr && isLive(previous_) ? previous_ : nullptr;
}

}  // namespace engine
