#include "engine/story/story_manifest.h"

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/reflection/class_info.h"

namespace engine {

std::string sceneFilePath(const std::string& sceneName) {
  return "scenes/" + sceneName + ".json";
}

Result<StoryManifest> loadStoryManifest(const std::filesystem::path& storyRoot) {
  const auto file = storyRoot / kManifestFile;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return Error{std::string(kManifestFile) + ": cannot be opened (is this a story folder?)"};
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    return Error{std::string(kManifestFile) + ": not valid JSON (" + e.what() + ")"};
  }
  LoadContext context{kManifestFile};
  StoryManifest manifest;
  if (!document.is_object()) {
    context.fail("expected an object, got " + describeJsonType(document));
    return Error{context.report()};
  }
  for (const auto& [key, value] : document.items()) {
    auto scope = context.at(key);
    if (key == "title") {
      FieldCodec<std::string>::load(manifest.title, value, context);
    } else if (key == "scenes") {
      FieldCodec<std::vector<std::string>>::load(manifest.scenes, value, context);
    } else if (key == "settings") {
      std::unordered_map<std::string, std::string> settings;
      if (FieldCodec<std::unordered_map<std::string, std::string>>::load(settings, value, context))
        manifest.settings.insert(settings.begin(), settings.end());
    } else {
      context.fail("unknown key \"" + key + "\" (expected \"title\", \"scenes\", \"settings\")");
    }
  }
  if (context.ok()) {
    auto scope = context.at("scenes");
    if (manifest.scenes.empty()) context.fail("the story needs at least one scene");
    std::set<std::string> seen;
    for (size_t i = 0; i < manifest.scenes.size(); ++i) {
      auto item = context.at(i);
      const auto& name = manifest.scenes[i];
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
          name == "..") {
        context.fail("\"" + name + "\" is not a valid scene name");
      } else if (!seen.insert(name).second) {
        context.fail("scene \"" + name + "\" is listed twice");
      }
    }
  }
  if (!context.ok()) return Error{context.report()};
  return manifest;
}

}  // namespace engine
