#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "lorekit/lorekit_scene_loader.h"

// Decides once per run whether this device uses the standard- or the high-definition
// content, by its memory, and fetches a scene out of its content bundle in that variant
// through the run's bundle manager. A fetch reports through two flags, `downloading` and
// `complete`; a failed fetch leaves both false, like a loader that never loaded.
class LoadVariants : public Brimwood::Lorekit::LorekitSceneLoader {
  ENGINE_CLASS(LoadVariants, Brimwood::Lorekit::LorekitSceneLoader)
 public:
  enum class AssetQuality : int32_t { NotDetermined = 0, SD = 1, HD = 2 };

  // Devices that report less memory than this get the standard-definition variant.
  static constexpr uint64_t HD_MEMORY_MB = 513;

  std::vector<std::string> activeVariants;
  bool alreadyInitialized = false;
  bool downloading = false;
  bool complete = false;

  // The run's decision, shared by every loader of the run; NotDetermined until the first
  // loader decides.
  static AssetQuality& quality(engine::Runtime& aRuntime);

  void DetermineQuality();
  void LoadVariantScene(const std::string& aVariantSceneAssetBundle,
                        const std::string& aVariantSceneName) override;
  engine::Routine BeginLoad(std::string aVariantSceneAssetBundle, std::string aVariantSceneName);
  engine::Routine Initialize();
  engine::Routine InitializeLevelAsync(std::string aAssetBundle, std::string aLevelName,
                                       bool aIsAdditive);
  bool IsDownloading() const override { return downloading; }
  bool IsComplete() const override { return complete; }

  static void DeclareFields(engine::FieldList<LoadVariants>& fields) {
    fields.runtime<&LoadVariants::activeVariants>("activeVariants")
        .runtime<&LoadVariants::alreadyInitialized>("alreadyInitialized")
        .runtime<&LoadVariants::downloading>("downloading")
        .runtime<&LoadVariants::complete>("complete");
  }

 protected:
  void Awake() override { DetermineQuality(); }
};

template <>
struct engine::EnumNames<LoadVariants::AssetQuality> {
  using E = LoadVariants::AssetQuality;
  static constexpr std::array<std::pair<std::string_view, E>, 3> values{
      {{"NotDetermined", E::NotDetermined}, {"SD", E::SD}, {"HD", E::HD}}};
};
