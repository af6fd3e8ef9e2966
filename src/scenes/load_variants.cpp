/*
 * Picks the content variant that suits the device's memory and loads scenes in it through the
 * run's bundle manager. LoadVariantScene raises `downloading` and starts BeginLoad, which runs two
 * routines in turn: one readies the bundles, the other loads the scene and settles the flags. The
 * quality decision sits in a service of the runtime, so loaders share it, while the flags and the
 * variant list belong to one loader.
 */
#include "scenes/load_variants.h"

#include "engine/base/float_text.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"

ENGINE_DEFINE_CLASS(LoadVariants, "LoadVariants")

namespace {

// Every controller finds or adds a loader of this class on its object.
[[maybe_unused]] const bool loaderRegistered =
    Brimwood::Lorekit::LorekitSceneLoader::RegisterLoaderClass(LoadVariants::StaticClass());

struct QualityDecision {
  LoadVariants::AssetQuality quality = LoadVariants::AssetQuality::NotDetermined;
};

}  // namespace

LoadVariants::AssetQuality& LoadVariants::quality(engine::Runtime& aRuntime) {
  return aRuntime.service<QualityDecision>().quality;
}

// Copies the run's decision into this loader, making it first if no loader has. A device that
// reports 512 MB gets "sd", one that reports 513 MB gets "hd". Later calls return at once, so both
// Awake and LoadVariantScene can call it.
void LoadVariants::DetermineQuality() {
  if (alreadyInitialized) return;
  AssetQuality& decided = quality(runtime());
  if (decided == AssetQuality::NotDetermined) {
    const uint64_t memoryMb = runtime().platform().device().systemMemoryMb;
    decided = memoryMb < HD_MEMORY_MB ? AssetQuality::SD : AssetQuality::HD;
  }
  if (decided == AssetQuality::HD) activeVariants = {"hd"};
  if (decided == AssetQuality::SD) activeVariants = {"sd"};
  alreadyInitialized = true;
}

void LoadVariants::LoadVariantScene(const std::string& aVariantSceneAssetBundle,
                                    const std::string& aVariantSceneName) {
  downloading = true;
  complete = false;
  DetermineQuality();
  StartRoutine(BeginLoad(aVariantSceneAssetBundle, aVariantSceneName));
}

// Takes the names by value because the coroutine outlives the call that started it; references
// could dangle after the first wait.
engine::Routine LoadVariants::BeginLoad(std::string aVariantSceneAssetBundle,
                                        std::string aVariantSceneName) {
  const engine::RoutineHandle initializing = StartRoutine(Initialize());
  co_await engine::Until{[this, initializing] { return !isRoutineRunning(initializing); }};
  engine::BundleManager& bundles = runtime().bundles();
  if (bundles.hasError()) {
    downloading = false;
    co_return;
  }
  // Set after initialization and before the load starts, so that the scene is fetched in this
  // loader's variant.
  bundles.setActiveVariants(activeVariants);
  const engine::RoutineHandle loading =
      StartRoutine(InitializeLevelAsync(aVariantSceneAssetBundle, aVariantSceneName, false));
  co_await engine::Until{[this, loading] { return !isRoutineRunning(loading); }};
}

engine::Routine LoadVariants::Initialize() {
  co_await runtime().bundles().initialize();
}

engine::Routine LoadVariants::InitializeLevelAsync(std::string aAssetBundle, std::string aLevelName,
                                                   bool aIsAdditive) {
  const double startTime = world()->time().realtimeSinceStartup;
  co_await runtime().bundles().loadSceneAsync(aAssetBundle, aLevelName, aIsAdditive);
  // Cleared before the error check, so a failed load also stops counting as downloading.
  downloading = false;
  if (runtime().bundles().hasError()) co_return;
  complete = true;
  // Subtracted as doubles and only then narrowed, so a long uptime does not cost the small
  // difference its precision.
  const auto elapsed = static_cast<float>(world()->time().realtimeSinceStartup - startTime);
  log().info("Finished loading scene " + aLevelName + " in " + engine::shortestFloatText(elapsed) +
             " seconds");
}
