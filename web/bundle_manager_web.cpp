// The bundle manager of the browser build. The archive reader (libarchive) and the hash
// (libcrypto) are not built for the web, so this stands in for
// src/engine/bundles/bundle_manager.cpp. The manifest is read as in the native build
// (bundle_manager_manifest.cpp), so the story still knows which scenes are bundled; every
// fetch of a bundled scene fails at once, saying why.

#include <optional>

#include "engine/bundles/bundle_cache.h"
#include "engine/bundles/bundle_manager.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

namespace engine {

struct BundleManager::Load {};

namespace {

constexpr const char* kNoBundles = "content bundles cannot be fetched in the web player";

}  // namespace

// The browser keeps no bundle cache.
std::optional<std::filesystem::path> userBundleCacheDir() {
  return std::nullopt;
}

BundleManager::BundleManager(BundleSettings settings, World& world, HttpClient& http)
    : settings_(std::move(settings)), world_(world), http_(http), cache_(settings_.cacheDir) {}

BundleManager::~BundleManager() = default;

AsyncOperation BundleManager::loadSceneAsync(const std::string& bundle, const std::string& scene,
                                             bool /*additive*/) {
  if (!manifestRead_) initialize();
  const std::string reason =
      hasError() ? error_ : "bundle \"" + bundle + "\" (scene \"" + scene + "\"): " + kNoBundles;
  error_ = reason;
  world_.log().warning("Bundle: " + reason);
  if (world_.trace().enabled())
    world_.trace().record(
        "bundle_fetch_failed",
        {{"bundle", bundle}, {"variant", ""}, {"scene", scene}, {"reason", reason}});
  AsyncOperation operation = AsyncOperation::started();
  operation.complete();
  return operation;
}

void BundleManager::poll() {}

}  // namespace engine
