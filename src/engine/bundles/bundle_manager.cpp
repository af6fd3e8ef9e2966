/*
 * Fetches scene bundles, checks them against the manifest and hands their scenes to the world.
 * loadSceneAsync() validates a request and either notes a cached folder or starts a download;
 * poll(), called repeatedly, then moves each pending load on. A finished download is checked for
 * size and hash, stored in the cache and mounted, while a cached bundle goes straight to mounting.
 * Every failure runs through fail(), which records the reason in the shared error_ and completes
 * the operation, so a completed operation alone does not mean success.
 */
#include "engine/bundles/bundle_manager.h"

#include <algorithm>
#include <system_error>

#include "engine/bundles/sha256.h"
#include "engine/log/log.h"
#include "engine/net/web_url.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

namespace engine {

namespace {

// A progress record at most this often (game time), so a long download writes a few per
// second rather than one per frame.
constexpr double kProgressInterval = 0.25;

// Where a scene's file lies inside a bundle: as in the story folder.
std::string sceneFileInBundle(const std::string& scene) {
  return "scenes/" + scene + ".json";
}

}  // namespace

// One requested scene load, kept in loads_ until its operation is done. A pending load has either
// `cached` or `request` set, and poll() picks its path by which one it finds.
struct BundleManager::Load {
  std::string bundle;
  std::string variant;
  std::string scene;
  BundleVariant source;
  AsyncOperation operation;
  std::shared_ptr<WebRequest> request;
  // A cached bundle, loaded on the next poll(): the scene is asked for in a later frame
  // than the load, as after a download, so whoever waits sees the operation end before
  // the scene is replaced.
  std::filesystem::path cached;
  double lastProgressTime = 0;
  std::uint64_t lastProgressBytes = 0;
};

// The cache takes its folder from settings_, as the parameter has been moved from by then;
// settings_ must therefore be declared before cache_.
BundleManager::BundleManager(BundleSettings settings, World& world, HttpClient& http)
    : settings_(std::move(settings)), world_(world), http_(http), cache_(settings_.cacheDir) {}

// Only a temporary folder made by ensureCache() is deleted; a configured cache stays for later
// runs. The error_code overload keeps a file system error from throwing out of the destructor.
BundleManager::~BundleManager() {
  for (auto& load : loads_)
    if (load->request) load->request->cancel();
  if (temporaryCache_) {
    std::error_code ec;
    std::filesystem::remove_all(cache_.root(), ec);
  }
}

// An empty root means no cache folder was configured, so the first load that needs one creates it
// and later loads reuse it. On false the load has already been failed, and the caller only has to
// return.
bool BundleManager::ensureCache(Load& load) {
  if (!cache_.root().empty()) return true;
  auto folder = makeTemporaryBundleCacheDir();
  if (!folder) {
    fail(load, folder.error().message);
    return false;
  }
  cache_ = BundleCache(folder.value());
  temporaryCache_ = true;
  return true;
}

AsyncOperation BundleManager::loadSceneAsync(const std::string& bundle, const std::string& scene,
                                             bool additive) {
  auto load = std::make_unique<Load>();
  load->bundle = bundle;
  load->scene = scene;
  load->operation = AsyncOperation::started();
  AsyncOperation operation = load->operation;
  // The Load lives on the heap, so this reference stays good after the pointer moves into loads_.
  // It is listed before the checks so that a load refused below is cleared away by the next poll()
  // like any other.
  Load& current = *load;
  loads_.push_back(std::move(load));

  if (!manifestRead_) initialize();
  if (hasError()) {
    fail(current, error_);
    return operation;
  }
  if (additive) {
    fail(current, "additive scene loads are not supported (scene \"" + scene + "\")");
    return operation;
  }
  const auto found = manifest_.bundles.find(bundle);
  if (found == manifest_.bundles.end()) {
    fail(current, std::string(kBundleManifestFile) + " names no bundle \"" + bundle + "\"");
    return operation;
  }
  const BundleInfo& info = found->second;
  if (std::find(info.scenes.begin(), info.scenes.end(), scene) == info.scenes.end()) {
    fail(current, "bundle \"" + bundle + "\" holds no scene \"" + scene + "\"");
    return operation;
  }
  // The first active variant the bundle has; a bundle made in one variant only has no choice.
  for (const auto& wanted : activeVariants_)
    if (info.variants.count(wanted) > 0) {
      current.variant = wanted;
      break;
    }
  if (current.variant.empty() && info.variants.size() == 1)
    current.variant = info.variants.begin()->first;
  if (current.variant.empty()) {
    std::string names;
    for (const auto& wanted : activeVariants_) names += (names.empty() ? "" : ", ") + wanted;
    fail(current, "bundle \"" + bundle + "\" has none of the variants " +
                      (names.empty() ? "(none chosen)" : names));
    return operation;
  }
  current.source = info.variants.at(current.variant);
  if (!ensureCache(current)) return operation;

  // The hash is part of the entry's key, so a manifest that names new contents misses the old
  // entry and downloads again.
  if (cache_.holds(bundle, current.variant, current.source.sha256)) {
    if (traceEnabled())
      traceEvent(
          "bundle_cache_hit",
          {{"bundle", bundle}, {"variant", current.variant}, {"sha256", current.source.sha256}});
    current.cached = cache_.entry(bundle, current.variant, current.source.sha256);
    return operation;
  }
  auto url = parseWebUrl(current.source.url);
  if (url && url.value().scheme == "http" && !settings_.allowPlainHttp) {
    fail(current, "refused the plain http address " + current.source.url + " of bundle \"" +
                      bundle + "\" (the story's settings do not allow http bundles)");
    return operation;
  }
  if (traceEnabled())
    traceEvent("bundle_fetch_start", {{"bundle", bundle},
                                      {"variant", current.variant},
                                      {"url", current.source.url},
                                      {"bytes", current.source.size}});
  current.lastProgressTime = world_.time().time;
  current.request = http_.get(current.source.url);
  progress_ = {true, bundle, current.variant, 0, current.source.size};
  return operation;
}

// Loads refused in loadSceneAsync() are already done; they are skipped here and erased at the end.
void BundleManager::poll() {
  for (auto& load : loads_) {
    if (load->operation.isDone()) continue;
    if (!load->cached.empty()) {
      mountAndLoad(*load, load->cached);
      continue;
    }
    if (!load->request) continue;
    WebRequest& request = *load->request;
    // Stops an oversized download early instead of letting it run on. A count equal to the
    // manifest's size is still allowed, and a finished request gets the exact comparison in
    // finishDownload().
    if (!request.isDone() && request.bytesReceived() > load->source.size) {
      request.cancel();
      fail(*load, "bundle \"" + load->bundle + "\" (" + load->variant + ") from " + request.url() +
                      ": got more bytes than the " + std::to_string(load->source.size) + " " +
                      kBundleManifestFile + " says");
      continue;
    }
    if (request.isDone()) {
      finishDownload(*load);
      continue;
    }
    progress_.bytesReceived = request.bytesReceived();
    // Both tests must pass: with a last record at 10.0 s, nothing is written at 10.1 s, and at
    // 10.25 s only if more bytes have arrived.
    if (world_.time().time - load->lastProgressTime >= kProgressInterval &&
        request.bytesReceived() != load->lastProgressBytes)
      traceProgress(*load, request.bytesReceived());
  }
  // Erased after the loop, since removing an entry while iterating would invalidate the iteration.
  std::erase_if(loads_, [](const std::unique_ptr<Load>& load) { return load->operation.isDone(); });
  progress_.active = !loads_.empty();
}

// The marks move even with tracing off, so the interval keeps its pace whether or not a record is
// written.
void BundleManager::traceProgress(Load& load, std::uint64_t received) {
  load.lastProgressTime = world_.time().time;
  load.lastProgressBytes = received;
  if (traceEnabled())
    traceEvent("bundle_progress", {{"bundle", load.bundle},
                                   {"variant", load.variant},
                                   {"received", received},
                                   {"bytes", load.source.size}});
}

// The checks run from transport error to size to hash, and only bytes that pass them all reach the
// cache, where an entry would be reused by later loads.
void BundleManager::finishDownload(Load& load) {
  const WebRequest& request = *load.request;
  const std::string what =
      "bundle \"" + load.bundle + "\" (" + load.variant + ") from " + request.url();
  if (!request.succeeded()) {
    fail(load, what + ": " + request.error());
    return;
  }
  // Writes the closing count that the interval may have held back, unless the last record already
  // had it.
  if (request.bytesReceived() != load.lastProgressBytes)
    traceProgress(load, request.bytesReceived());
  progress_.bytesReceived = request.bytesReceived();
  if (request.bytesReceived() != load.source.size) {
    fail(load, what + ": got " + std::to_string(request.bytesReceived()) + " bytes, not the " +
                   std::to_string(load.source.size) + " " + kBundleManifestFile + " says");
    return;
  }
  const Result<std::string> hash = sha256Hex(request.bytes());
  if (!hash) {
    fail(load, what + ": " + hash.error().message);
    return;
  }
  if (hash.value() != load.source.sha256) {
    fail(load, what + ": its SHA-256 is " + hash.value() + ", " + kBundleManifestFile + " says " +
                   load.source.sha256);
    return;
  }
  auto stored = cache_.store(load.bundle, load.variant, load.source.sha256, request.bytes(),
                             load.bundle + " (" + load.variant + ")");
  if (!stored) {
    fail(load, stored.error().message);
    return;
  }
  if (traceEnabled())
    traceEvent(
        "bundle_fetch_done",
        {{"bundle", load.bundle}, {"variant", load.variant}, {"bytes", request.bytesReceived()}});
  // Frees the downloaded bytes before the scene is loaded. `request` refers to this object, so it
  // must not be used below this line.
  load.request.reset();
  mountAndLoad(load, stored.value());
}

void BundleManager::mountAndLoad(Load& load, const std::filesystem::path& folder) {
  std::error_code ec;
  // symlink_status() does not follow links, so a link in place of the scene file is refused. A
  // missing file gives a status that is not a regular file either, so `ec` needs no look. The
  // check comes before mount(), so a bundle without the scene adds nothing to the resources.
  if (!std::filesystem::is_regular_file(
          std::filesystem::symlink_status(folder / sceneFileInBundle(load.scene), ec))) {
    fail(load, "bundle \"" + load.bundle + "\" (" + load.variant + ") has no file " +
                   sceneFileInBundle(load.scene));
    return;
  }
  world_.resources().mount(folder);
  // The scene is read before the current one goes: a bundle whose scene cannot be read is a
  // failed load, and the page that asked for it stays to try again.
  if (const Status read = world_.loadReadableScene(load.scene); !read) {
    const std::string where = "bundle \"" + load.bundle + "\" (" + load.variant + "): ";
    const std::string reason = where + "scene \"" + load.scene + "\" cannot be read";
    logWarning("Bundle: " + reason);
    std::string_view problems = read.message();
    // Logs one error per line of the message. For "a\nb" the first pass logs "a" and drops two
    // characters, the second logs "b" and empties the view; a trailing newline adds no blank
    // entry.
    while (!problems.empty()) {
      const size_t end = std::min(problems.find('\n'), problems.size());
      logError("Bundle: " + where + std::string(problems.substr(0, end)));
      problems.remove_prefix(std::min(end + 1, problems.size()));
    }
    // `false` because the warning was logged above, ahead of its problems; error_ and the trace
    // still get the full text.
    fail(load, reason + ": " + read.message(), false);
    return;
  }
  load.operation.complete();
}

// Ends a load without success. The Load itself stays in loads_ until poll() erases it, so the
// caller's reference remains valid, but its request is gone.
void BundleManager::fail(Load& load, const std::string& reason, bool logReason) {
  // `reason` may be error_ itself, when loadSceneAsync() repeats an earlier error; assigning a
  // string to itself leaves it unchanged.
  error_ = reason;
  load.request.reset();
  if (logReason) logWarning("Bundle: " + reason);
  if (traceEnabled())
    traceEvent("bundle_fetch_failed", {{"bundle", load.bundle},
                                       {"variant", load.variant},
                                       {"scene", load.scene},
                                       {"reason", reason}});
  // Completed on failure too, or whoever waits on the operation would wait forever.
  load.operation.complete();
}

}  // namespace engine
