#pragma once

// Fetches content bundles and loads scenes out of them, for one run.
// [x] the story's bundles.json names each bundle's scenes and, per variant, its address,
//     size and SHA-256; a download of another size or hash is refused
// [x] downloads go through the platform's HttpClient, advanced by poll() once per frame,
//     so no frame waits; https always, plain http only when the story allows it
// [x] unpacked bundles are kept in a cache (one entry per bundle, variant and hash) and
//     not fetched again; their files are found before the story folder's
// [x] progress in bytes, for the loading screen and the trace
// [ ] additive scene loads: the world has one scene at a time

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/bundle_cache.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/net/http_client.h"
#include "engine/routine/async_operation.h"

namespace engine {

class World;

struct BundleSettings {
  std::filesystem::path storyRoot;
  // Empty: a new temporary folder, made when the first bundle is needed and removed when
  // the manager ends, so the run keeps nothing.
  std::filesystem::path cacheDir;
  // Plain http addresses are refused unless the story allows them; the hash is checked
  // either way.
  bool allowPlainHttp = false;
};

// What the loading screen shows while a bundle downloads.
struct LoadingProgress {
  bool active = false;
  std::string bundle;
  std::string variant;
  std::uint64_t bytesReceived = 0;
  std::uint64_t bytesExpected = 0;  // the manifest's size
  // 0..1 by bytes; 0 when nothing is expected.
  float fraction() const {
    return bytesExpected == 0 ? 0.0f
                              : static_cast<float>(static_cast<double>(bytesReceived) /
                                                   static_cast<double>(bytesExpected));
  }
};

class BundleManager {
 public:
  BundleManager(BundleSettings settings, World& world, HttpClient& http);
  ~BundleManager();
  BundleManager(const BundleManager&) = delete;
  BundleManager& operator=(const BundleManager&) = delete;

  // Reads the story's bundle manifest again and clears the recorded error. Done before it
  // returns; the operation is for waiting on like any other.
  AsyncOperation initialize();
  // True while a failure (manifest, download, check, unpacking) is recorded; the next
  // initialize() clears it.
  bool hasError() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Which variant to use of a bundle that has several, most preferred first.
  void setActiveVariants(std::vector<std::string> variants) {
    activeVariants_ = std::move(variants);
  }
  const std::vector<std::string>& activeVariants() const { return activeVariants_; }

  // Fetches the bundle (or finds it in the cache) and asks the world to load `scene` from
  // it. The operation ends in the frame the load is requested (the scene replaces the
  // current one at the end of that frame) or when it fails, with hasError() set.
  AsyncOperation loadSceneAsync(const std::string& bundle, const std::string& scene, bool additive);
  // The bundle that holds `scene` per the manifest (read now if it has not been); null
  // when none does or the manifest cannot be read.
  const std::string* bundleOfScene(const std::string& scene);

  // Advances downloads; the frame loop calls it once per frame.
  void poll();
  const LoadingProgress& progress() const { return progress_; }
  const BundleCache& cache() const { return cache_; }

 private:
  struct Load;
  bool readManifest();
  bool ensureCache(Load& load);
  // `logReason`: the warning "Bundle: <reason>" is logged here; otherwise the caller logged.
  void fail(Load& load, const std::string& reason, bool logReason = true);
  void finishDownload(Load& load);
  void mountAndLoad(Load& load, const std::filesystem::path& folder);
  void traceProgress(Load& load, std::uint64_t received);

  BundleSettings settings_;
  World& world_;
  HttpClient& http_;
  BundleCache cache_;
  bool temporaryCache_ = false;
  BundleManifest manifest_;
  bool manifestRead_ = false;
  std::vector<std::string> activeVariants_;
  std::string error_;
  std::vector<std::unique_ptr<Load>> loads_;
  LoadingProgress progress_;
};

}  // namespace engine
