/*
 * Keeps a process-wide list of living runtimes and one current pointer, and switches the log and
 * trace together with that pointer. The constructor selects its runtime before building the world;
 * the destructor selects it again while taking it apart, then passes the role on if it held it.
 * Scopes nest by remembering the runtime that was current before them.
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

void Runtime::makeCurrent(Runtime* runtime) {
  currentRuntime = runtime;
  Log::setCurrent(runtime ? &runtime->log_ : nullptr);
  Trace::setCurrent(runtime ? &runtime->trace_ : nullptr);
}

Runtime::Runtime(WorldSettings world, std::unique_ptr<Platform> platform)
    : platform_(platform ? std::move(platform) : std::make_unique<HeadlessPlatform>()) {
  liveRuntimes.push_back(this);
  // Comes before the world is built, so that code run by the World constructor already finds this
  // runtime; runningWorld() is still null at that point.
  makeCurrent(this);
  world_ = std::make_unique<World>(withDeviceFacts(std::move(world), *platform_));
  world_->setPointerHitTest(&objectUnderPointer);
  trace_.setClock(&world_->time());
}

Runtime::~Runtime() {
  {
    Scope teardown(*this);
    // The bundle manager was built on the world, so it goes first.
    bundles_.reset();
    world_.reset();
    while (!services_.empty()) services_.pop_back();
  }
  liveRuntimes.erase(std::find(liveRuntimes.begin(), liveRuntimes.end(), this));
  // With A, B and C made in that order and C current, ending C selects B, while ending A leaves C
  // current.
  if (currentRuntime == this) makeCurrent(liveRuntimes.empty() ? nullptr : liveRuntimes.back());
}

BundleManager& Runtime::bundles() {
  if (bundles_) return *bundles_;
  BundleSettings settings;
  if (bundleSettings_) {
    settings = *bundleSettings_;
  } else {
    settings.storyRoot = world_->resources().root();
  }
  // The settings are read only here, so setBundleSettings has no effect once the manager exists.
  bundles_ = std::make_unique<BundleManager>(std::move(settings), *world_, platform_->http());
  return *bundles_;
}

Runtime* Runtime::current() {
  return currentRuntime;
}

Runtime& Runtime::require(std::string_view who) {
  if (currentRuntime == nullptr)
    throw std::logic_error(std::string(who) + " needs a running story (no runtime exists)");
  return *currentRuntime;
}

Runtime::Scope::Scope(Runtime& runtime) : previous_(currentRuntime) {
  makeCurrent(&runtime);
}

Runtime::Scope::~Scope() {
  // The runtime in use before may have ended meanwhile.
  if (previous_ != nullptr && !isLive(previous_))
    previous_ = liveRuntimes.empty() ? nullptr : liveRuntimes.back();
  makeCurrent(previous_);
}

World* runningWorld() {
  return currentRuntime ? currentRuntime->worldIfAny() : nullptr;
}

}  // namespace engine
