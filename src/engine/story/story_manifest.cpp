/*
 * Reads story.json into a StoryManifest and checks each value on the way. readStoryManifest
 * separates two kinds of trouble: what leaves no usable scene is returned as the error, while the
 * rest is appended to the caller's list and the manifest is still delivered. loadStoryManifest is
 * the strict form, which turns any listed problem into a failure. A refused resolution keeps its
 * default, and a refused font is left empty.
 */
#include "engine/story/story_manifest.h"

#include <cctype>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/reflection/class_info.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"
#include "engine/resources/story_path.h"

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
  // Both sides are examined even if the first is bad, and the result is written only when both are
  // good. [800, 10] reports the 10, which is below 16, and leaves 1024 by 768 in place.
  bool ok = true;
  for (size_t i = 0; i < 2; ++i) {
    auto item = context.at(i);
    const nlohmann::json& side = value[i];
    // A value written as 800.0 is refused, since the parser stores it as a floating-point number.
    // An unsigned value too large for int64_t turns negative in the conversion and so fails the
    // lower bound.
    if (!side.is_number_integer() || side.get<int64_t>() < kMinResolution ||
        side.get<int64_t>() > kMaxResolution) {
      context.fail(expected + ", got " + side.dump());
      ok = false;
      continue;
    }
    sides[i] = static_cast<float>(side.get<int64_t>());
  }
  if (ok) resolution = {sides[0], sides[1]};
}

// "font": a TrueType or OpenType file inside the story, checked by its size and signature so
// that a wrong file is a problem of the story, not a warning when the first text is drawn.
void readFont(const std::filesystem::path& storyRoot, const nlohmann::json& value,
              LoadContext& context, std::string& font) {
  if (!FieldCodec<std::string>::load(font, value, context)) return;
  // The message has to be built before the font is cleared, because it quotes the path. The empty
  // path then means the system's font.
  auto fail = [&](const std::string& why) {
    context.fail("\"" + font + "\" " + why);
    font.clear();
  };
  if (const Status text = checkStoryPathText(font); !text) return fail(text.message());
  std::string extension = std::filesystem::path(font).extension().string();
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char. A
  // file ending in ".TTF" passes the test below.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".ttf" && extension != ".otf")
    return fail("is not a font file (expected a .ttf or .otf file)");
  auto file = resolveStoryPath(storyRoot, font);
  if (!file) return fail(file.error().message);
  std::error_code ec;
  // The overload with an error code reports a missing file without throwing. The size is tested
  // before the file is opened.
  const std::uintmax_t bytes = std::filesystem::file_size(file.value(), ec);
  if (ec) return fail("cannot be read: there is no such file");
  if (bytes > kMaxFontBytes) return fail("is larger than the 32 MB a font may be");
  std::ifstream in(file.value(), std::ios::binary);
  char signature[4] = {};
  in.read(signature, sizeof signature);
  // gcount keeps a file shorter than four bytes from being compared with bytes that were never
  // read; its short head matches none of the signatures.
  const std::string_view head(signature, static_cast<size_t>(in.gcount()));
  // The length is given explicitly because the first signature starts with a zero byte, and a
  // plain literal would be taken as an empty string.
  if (head != std::string_view("\0\1\0\0", 4) && head != "OTTO" && head != "true")
    return fail("is not a TrueType or OpenType font");
}

}  // namespace

std::string sceneFilePath(const std::string& sceneName) {
  return "scenes/" + sceneName + ".json";
}

Result<StoryManifest> readStoryManifest(const std::filesystem::path& storyRoot,
                                        std::vector<std::string>& problems) {
  std::error_code ec;
  // symlink_status does not follow links, so a link with a missing target goes on to
  // readStoryFile. The hint about the folder is kept for a name that is not there at all.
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
  // Starts as true so that a file without a "scenes" key reaches the check for an empty list and
  // is reported there. It turns false when the value has the wrong form, which has already been
  // reported.
  bool sceneListRead = true;
  for (const auto& [key, value] : document.items()) {
    auto scope = context.at(key);
    if (key == "title") {
      FieldCodec<std::string>::load(manifest.title, value, context);
    } else if (key == "scenes") {
      sceneListRead = FieldCodec<std::vector<std::string>>::load(manifest.scenes, value, context);
    } else if (key == "settings") {
      std::unordered_map<std::string, std::string> settings;
      if (FieldCodec<std::unordered_map<std::string, std::string>>::load(settings, value, context))
        manifest.settings.insert(settings.begin(), settings.end());
    } else if (key == "resolution") {
      readResolution(value, context, manifest.resolution);
    } else if (key == "font") {
      readFont(storyRoot, value, context, manifest.font);
    } else {
      context.fail("unknown key \"" + key +
                   "\" (expected \"title\", \"scenes\", \"settings\", \"resolution\", "
                   "\"font\")");
    }
  }
  if (!sceneListRead) {
    manifest.scenes.clear();
  } else {
    auto scope = context.at("scenes");
    if (manifest.scenes.empty()) context.fail("the story needs at least one scene");
    std::vector<std::string> usable;
    std::set<std::string> seen;
    for (size_t i = 0; i < manifest.scenes.size(); ++i) {
      // The index is the position in the file, not in usable, so the reported place matches the
      // text. ["a", "b", "a"] reports /scenes/2 and keeps "a" and "b".
      auto item = context.at(i);
      const auto& name = manifest.scenes[i];
      // A name becomes part of a path in sceneFilePath: "../x" would give "scenes/../x.json",
      // outside the scenes folder.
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
  // Only this successful path fills the caller's list; the failing returns above carry their
  // problems in the Error instead.
  problems.insert(problems.end(), context.errors().begin(), context.errors().end());
  return manifest;
}

Result<StoryManifest> loadStoryManifest(const std::filesystem::path& storyRoot) {
  std::vector<std::string> problems;
  auto manifest = readStoryManifest(storyRoot, problems);
  // A failed read is passed on as it is, so the report below is built only for a manifest that was
  // read but has problems.
  if (!manifest || problems.empty()) return manifest;
  std::string report;
  for (const auto& problem : problems) report += (report.empty() ? "" : "\n") + problem;
  return Error{report};
}

}  // namespace engine
