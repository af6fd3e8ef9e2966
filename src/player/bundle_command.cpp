/*
 * Turns the variant folders of a story into archives and a manifest that describes them.
 * packStoryBundles settles the base address and the output folder first, then walks bundles and
 * variants in sorted order, checks each one and has it packed, measured and hashed. Problems are
 * gathered instead of ending the walk. The manifest is written last and only when there are none,
 * so a failed run leaves an earlier manifest alone, though new archives may already be in the
 * output folder.
 */
#include "player/bundle_command.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/bundles/bundle_archive.h"
#include "engine/bundles/bundle_manifest.h"
#include "engine/bundles/sha256.h"
#include "engine/net/web_url.h"
#include "engine/story/story_manifest.h"
#include "player/play_options.h"

namespace lorekit_player {
namespace {

constexpr const char* kBundleBaseUrlSetting = "bundleBaseUrl";

// Directory iteration has no set order, so the names are sorted to give every run the same order.
// symlink_status does not follow links, so a link to a folder is left out. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> sortedFolders(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec))
    if (std::filesystem::is_directory(item.symlink_status()))
      names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The scenes a variant folder holds: its scenes/<name>.json files.
std::vector<std::string> scenesIn(const std::filesystem::path& variantFolder) {
  std::vector<std::string> scenes;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(variantFolder / "scenes", ec))
    if (item.path().extension() == ".json" &&
        std::filesystem::is_regular_file(item.symlink_status()))
      scenes.push_back(item.path().stem().string());
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

// Writes to a neighbouring .partial file and renames it over the target, so a write that fails
// halfway leaves the old file whole.
engine::Status writeWhole(const std::filesystem::path& file, const std::string& text) {
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing pushes buffered text out before the state is tested; otherwise a full disk could go
    // unnoticed until the destructor, which reports nothing.
    out.flush();
    if (!out) return engine::Error{partial.string() + ": cannot be written"};
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) return engine::Error{file.string() + ": cannot be written: " + ec.message()};
  return {};
}

// The size and hash come from the archive read back from disk, so they describe the file as
// written. variant is assigned only after every step has succeeded.
engine::Status packBundle(const std::filesystem::path& source, const std::filesystem::path& archive,
                          const std::string& url, engine::BundleVariant& variant) {
  if (engine::Status packed = engine::packBundleArchive(source, archive); !packed) return packed;
  std::ifstream in(archive, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) return engine::Error{archive.string() + ": cannot be read back"};
  auto hash = engine::sha256Hex(bytes);
  if (!hash) return hash.error();
  variant = {url, bytes.size(), std::move(hash.value())};
  return {};
}

}  // namespace

int packStoryBundles(const BundleCommand& command) {
  auto story = engine::loadStoryManifest(command.story);
  if (!story) {
    std::cerr << "lorekit: the story in " << command.story.string() << " cannot be read:\n"
              << story.error().message << "\n";
    return kExitStoryError;
  }
  // --base-url wins over the story setting. Trailing slashes go, since one is added before each
  // file name; a value of slashes alone therefore ends up empty and is refused as missing.
  std::string baseUrl = command.baseUrl;
  if (baseUrl.empty()) {
    auto setting = story.value().settings.find(kBundleBaseUrlSetting);
    if (setting != story.value().settings.end()) baseUrl = setting->second;
  }
  while (baseUrl.ends_with('/')) baseUrl.pop_back();
  if (baseUrl.empty()) {
    std::cerr << "lorekit: give --base-url or the story setting " << kBundleBaseUrlSetting
              << ": the address the bundles will be served from\n";
    return kExitUsage;
  }
  if (auto parsed = engine::parseWebUrl(baseUrl + "/"); !parsed) {
    std::cerr << "lorekit: --base-url: " << parsed.error().message << "\n";
    return kExitUsage;
  }

  const std::filesystem::path bundlesFolder = command.story / "bundles";
  const std::filesystem::path out =
      command.out.empty() ? command.story / "bundles.out" : command.out;
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "lorekit: " << out.string() << ": cannot be made: " << ec.message() << "\n";
    return kExitUsage;
  }
  const auto& storyScenes = story.value().scenes;
  engine::BundleManifest manifest;
  std::vector<std::string> problems;
  for (const std::string& name : sortedFolders(bundlesFolder)) {
    const std::string where = "bundles/" + name;
    if (!engine::isValidBundleName(name)) {
      problems.push_back(where +
                         ": not a valid bundle name (lower-case letters, digits, '_', '-', '.')");
      continue;
    }
    engine::BundleInfo bundle;
    bool first = true;
    for (const std::string& variantName : sortedFolders(bundlesFolder / name)) {
      const std::string variantWhere = where + "/" + variantName;
      if (!engine::isValidBundleName(variantName)) {
        problems.push_back(variantWhere + ": not a valid variant name");
        continue;
      }
      const auto scenes = scenesIn(bundlesFolder / name / variantName);
      if (scenes.empty()) {
        problems.push_back(variantWhere + ": holds no scenes/<name>.json");
        continue;
      }
      // The first variant with a valid name and scenes sets the bundle's scene list, and later
      // ones must match it exactly. Both lists are sorted, so file order cannot matter: after
      // {cave, forest}, a variant with only {forest} is refused.
      if (first) {
        bundle.scenes = scenes;
        first = false;
      } else if (scenes != bundle.scenes) {
        problems.push_back(variantWhere + ": holds other scenes than the bundle's first variant");
        continue;
      }
      // An unknown scene is recorded but does not skip the variant, so packing problems show up in
      // the same run.
      for (const auto& scene : scenes)
        if (std::find(storyScenes.begin(), storyScenes.end(), scene) == storyScenes.end())
          problems.push_back(variantWhere + ": scene \"" + scene +
                             "\" is not in the scene list of " + engine::kManifestFile);
      // Bundle "forest" with variant "hd" becomes forest-hd.tar.gz, both on disk and at the end of
      // its address.
      const std::string fileName = name + "-" + variantName + ".tar.gz";
      // This creates the map entry that packBundle fills in place. A failed pack leaves it
      // unfilled, but it never reaches the manifest because the problem recorded below stops the
      // write.
      engine::BundleVariant& variant = bundle.variants[variantName];
      if (engine::Status packed = packBundle(bundlesFolder / name / variantName, out / fileName,
                                             baseUrl + "/" + fileName, variant);
          !packed) {
        problems.push_back(packed.message());
        continue;
      }
      std::cout << fileName << ": " << variant.size << " bytes, sha256 " << variant.sha256 << "\n";
    }
    if (bundle.variants.empty()) {
      if (first) problems.push_back(where + ": has no variant folders");
      continue;
    }
    manifest.bundles.emplace(name, std::move(bundle));
  }
  if (!problems.empty()) {
    for (const auto& problem : problems) std::cerr << "lorekit: " << problem << "\n";
    return kExitStoryError;
  }
  if (engine::Status written = writeWhole(command.story / engine::kBundleManifestFile,
                                          engine::bundleManifestText(manifest));
      !written) {
    std::cerr << "lorekit: " << written.message() << "\n";
    return kExitStoryError;
  }
  return kExitPlayed;
}

}  // namespace lorekit_player
