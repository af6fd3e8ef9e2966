// The bundle manager's reading of the story's bundle manifest, apart from its fetching, so
// that a build without downloads or archives (the web player) shares it.

#include "engine/bundles/bundle_manager.h"

namespace engine {

bool BundleManager::readManifest() {
  if (settings_.storyRoot.empty()) {  // a run without a story folder has no bundles
    manifestRead_ = true;
    return true;
  }
  auto manifest = readBundleManifest(settings_.storyRoot);
  if (!manifest) {
    error_ = manifest.error().message;
    return false;
  }
  manifest_ = std::move(manifest.value());
  manifestRead_ = true;
  return true;
}

AsyncOperation BundleManager::initialize() {
  error_.clear();
  readManifest();
  AsyncOperation operation = AsyncOperation::started();
  operation.complete();
  return operation;
}

const std::string* BundleManager::bundleOfScene(const std::string& scene) {
  if (!manifestRead_) {
    const std::string recorded = error_;
    readManifest();
    error_ = recorded;  // a question, not a load: the error shows when a load starts
  }
  return manifest_.bundleOfScene(scene);
}

}  // namespace engine
