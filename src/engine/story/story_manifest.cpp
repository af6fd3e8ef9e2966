/*
 * Reads and checks the story manifest, and derives scene file paths from scene names. Problems
 * collect in a LoadContext while the keys are read, then the scene list is filtered down to usable
 * names. `readStoryManifest` tolerates problems as long as a scene remains and hands them to the
 * caller; `loadStoryManifest` builds on it and turns any problem into an error.
 */
#include "engine/story/story_manifest.h"

#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/reflection/class_info.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"

namespace engine {
namespace {

// "resolution": [width, height], whole numbers of pixels within the bounds.
void readResolution(const nlohmann::json& value, LoadContext& context, Vector2& resolution) {
  const std::string expected = "expected [width, height] in whole pixels, each from " +
                               std::to_string(kMinResolution) + " to " +
                               std::to_string(kMaxResolution);
  if (!value.is_array() || value.size() != 2) {
    context.fail(expected + ", got " + describeJsonType(value));
    return;
  }
  float sides[2] = {0, 0};
  // Both sides are checked before anything is stored, so each bad side gets its own message. For
  // [1920, 10] the second side is below 16, and `resolution` keeps its former value on both axes.
  bool ok = true;
  for (size_t i = 0; i < 2; ++i) {
    auto item = context.at(i);
    const nlohmann::json& side = value[i];
    // The type test comes first and refuses fractions and also 1024.0, which JSON parsing stores
    // as a floating-point number.
    if (!side.is_number_integer() || side.get<int64_t>() < kMinResolution ||
        side.get<int64_t>() > kMaxResolution) {
      context.fail(expected + ", got " + side.dump());
      ok = false;
      continue;
    }
    // Exact, because a float holds every whole number up to the upper bound of 8192.
    sides[i] = static_cast<float>(side.get<int64_t>());
  }
  if (ok) resolution = {sides[0], sides[1]};
}

}  // namespace

std::string sceneFilePath(const std::string& sceneName) {
  return "scenes/" + sceneName + ".json";
}

Result<StoryManifest> readStoryManifest(const std::filesystem::path& storyRoot,
                                        std::vector<std::string>& problems) {
  std::error_code ec;
  // Looks at the entry itself and does not follow a link, so a link with a missing target passes
  // here and is left to `readStoryFile`. The `ec` overload keeps file system errors from throwing.
  if (!std::filesystem::exists(std::filesystem::symlink_status(storyRoot / kManifestFile, ec)))
    return Error{std::string(kManifestFile) + ": cannot be opened (is this a story folder?)"};
  auto text = readStoryFile(storyRoot, kManifestFile, kManifestFileLimit);
  if (!text) return text.error();
  auto parsed = parseJsonDocument(text.value(), kManifestFile);
  if (!parsed) return parsed.error();
  const nlohmann::json& document = *parsed.value();
  LoadContext context{kManifestFile};
  StoryManifest manifest;
  if (!document.is_object()) {
    context.fail("expected an object, got " + describeJsonType(document));
    return Error{context.report()};
  }
  // Starts true so that a missing "scenes" key reaches the "at least one scene" message below; a
  // list that fails to load skips that message.
  bool sceneListRead = true;
  for (const auto& [key, value] : document.items()) {
    auto scope = context.at(key);
    if (key == "title") {
      FieldCodec<std::string>::load(manifest.title, value, context);
    } else if (key == "scenes") {
      sceneListRead = FieldCodec<std::vector<std::string>>::load(manifest.scenes, value, context);
    } else if (key == "settings") {
      // Loaded into a temporary map and copied only on success, so a failed load leaves the
      // manifest's settings empty.
      std::unordered_map<std::string, std::string> settings;
      if (FieldCodec<std::unordered_map<std::string, std::string>>::load(settings, value, context))
        manifest.settings.insert(settings.begin(), settings.end());
    } else if (key == "resolution") {
      readResolution(value, context, manifest.resolution);
    } else {
      context.fail("unknown key \"" + key +
                   "\" (expected \"title\", \"scenes\", \"settings\", \"resolution\")");
    }
  }
  if (!sceneListRead) {
    // Drops whatever a failed load may have left, which leads to the error return below.
    manifest.scenes.clear();
  } else {
    // Opened again because the loop's scope has ended; it also gives the place when the key is
    // absent.
    auto scope = context.at("scenes");
    if (manifest.scenes.empty()) context.fail("the story needs at least one scene");
    std::vector<std::string> usable;
    std::set<std::string> seen;
    for (size_t i = 0; i < manifest.scenes.size(); ++i) {
      auto item = context.at(i);
      const auto& name = manifest.scenes[i];
      // The name becomes part of a path, so it must be a single plain name: "a/b" would lead to
      // "scenes/a/b.json", in another folder.
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
          name == "..") {
        context.fail("\"" + name + "\" is not a valid scene name");
      } else if (!seen.insert(name).second) {
        context.fail("scene \"" + name + "\" is listed twice");
      } else {
        usable.push_back(name);
      }
    }
    manifest.scenes = std::move(usable);
  }
  // Without scenes there is no scene file to go on to.
  if (manifest.scenes.empty()) return Error{context.report()};
  // Reached only with a usable scene left; in the error returns above, the problems are in the
  // returned error and `problems` is untouched.
  problems.insert(problems.end(), context.errors().begin(), context.errors().end());
  return manifest;
}

Result<StoryManifest> loadStoryManifest(const std::filesystem::path& storyRoot) {
  std::vector<std::string> problems;
  auto manifest = readStoryManifest(storyRoot, problems);
  // A failed read passes its own error on; a manifest with problems is replaced by their joined
  // text.
  if (!manifest || problems.empty()) return manifest;
  std::string report;
  for (const auto& problem : problems) report += (report.empty() ? "" : "\n") + problem;
  return Error{report};
}

}  // namespace engine
