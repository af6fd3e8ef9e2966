/*
 * Turns the text of a story's bundles.json into a checked BundleManifest, and a manifest back into
 * text. Reading goes from the file to parsed JSON, then down through document, bundle and variant,
 * with one LoadContext passed along to gather the problems. A single problem refuses the whole
 * manifest, so callers get either an error or data that passed the checks.
 */
#include "engine/bundles/bundle_manifest.h"

#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/net/web_url.h"
#include "engine/reflection/load_context.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"

namespace engine {
namespace {

bool isLowerHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A scene name must be a single path component: with separators, "." and ".." refused, it cannot
// point into another folder. Unlike a bundle name it may hold capitals and spaces.
bool isValidSceneName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
         name != "..";
}

void readVariant(const nlohmann::json& value, BundleVariant& variant, LoadContext& context) {
  if (!value.is_object()) {
    context.fail("expected an object with \"url\", \"size\" and \"sha256\"");
    return;
  }
  // Set as soon as a key is met, before its value is checked, so a malformed field is reported
  // once and not also as missing.
  bool hasUrl = false, hasSize = false, hasHash = false;
  for (const auto& [key, field] : value.items()) {
    auto scope = context.at(key);
    if (key == "url") {
      hasUrl = true;
      if (!field.is_string()) {
        context.fail("expected a string");
      } else if (auto parsed = parseWebUrl(field.get<std::string>()); !parsed) {
        context.fail(parsed.error().message);
      } else {
        variant.url = field.get<std::string>();
      }
    } else if (key == "size") {
      hasSize = true;
      // The type test comes first because get would throw on a string or an object. It also
      // refuses -1 and 1.5; zero has its own test.
      if (!field.is_number_unsigned() || field.get<std::uint64_t>() == 0 ||
          field.get<std::uint64_t>() > kMaxBundleBytes)
        context.fail("expected a whole number of bytes from 1 to " +
                     std::to_string(kMaxBundleBytes));
      else
        variant.size = field.get<std::uint64_t>();
    } else if (key == "sha256") {
      hasHash = true;
      // This is the form sha256Hex returns, so the two can be compared as plain strings.
      if (!field.is_string() || field.get<std::string>().size() != 64 ||
          !isLowerHex(field.get<std::string>()))
        context.fail("expected 64 lower-case hex digits");
      else
        variant.sha256 = field.get<std::string>();
    } else {
      context.fail("unknown key \"" + key + "\" (expected \"url\", \"size\", \"sha256\")");
    }
  }
  if (!hasUrl) context.fail("missing \"url\"");
  if (!hasSize) context.fail("missing \"size\"");
  if (!hasHash) context.fail("missing \"sha256\"");
}

void readBundle(const nlohmann::json& value, BundleInfo& bundle, LoadContext& context,
                std::set<std::string>& seenScenes) {
  if (!value.is_object()) {
    context.fail("expected an object with \"scenes\" and \"variants\"");
    return;
  }
  for (const auto& [key, field] : value.items()) {
    auto scope = context.at(key);
    if (key == "scenes") {
      if (!field.is_array() || field.empty()) {
        context.fail("expected a list of one or more scene names");
        continue;
      }
      for (size_t i = 0; i < field.size(); ++i) {
        auto item = context.at(i);
        if (!field[i].is_string() || !isValidSceneName(field[i].get<std::string>())) {
          context.fail("expected a scene name");
        } else if (!seenScenes.insert(field[i].get<std::string>()).second) {
          context.fail("scene \"" + field[i].get<std::string>() + "\" is in more than one bundle");
        } else {
          bundle.scenes.push_back(field[i].get<std::string>());
        }
      }
    } else if (key == "variants") {
      if (!field.is_object() || field.empty()) {
        context.fail("expected an object of one or more variants");
        continue;
      }
      for (const auto& [name, variant] : field.items()) {
        auto item = context.at(name);
        if (!isValidBundleName(name)) {
          context.fail("\"" + name + "\" is not a valid variant name");
          continue;
        }
        readVariant(variant, bundle.variants[name], context);
      }
    } else {
      context.fail("unknown key \"" + key + "\" (expected \"scenes\", \"variants\")");
    }
  }
  if (!value.contains("scenes")) context.fail("missing \"scenes\"");
  if (!value.contains("variants")) context.fail("missing \"variants\"");
}

}  // namespace

const std::string* BundleManifest::bundleOfScene(std::string_view scene) const {
  // A linear search in bundle name order. The result points to the map's own key, so it is valid
  // only while this manifest keeps that entry; replacing the manifest invalidates it.
  for (const auto& [name, bundle] : bundles)
    for (const auto& held : bundle.scenes)
      if (held == scene) return &name;
  return nullptr;
}

bool isValidBundleName(std::string_view name) {
  // "hd.v2" passes; "HD", "a/b" and ".hd" do not. Barring a leading dot also rules out "." and
  // "..", which as folder names would mean the cache folder itself or its parent.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
      return false;
  return true;
}

Result<BundleManifest> parseBundleManifest(std::string_view text, std::string_view fileName) {
  auto parsed = parseJsonDocument(text, fileName);
  if (!parsed) return parsed.error();
  const nlohmann::json& document = *parsed.value();
  LoadContext context{std::string(fileName)};
  BundleManifest manifest;
  if (!document.is_object()) {
    context.fail("expected an object with \"bundles\"");
    return Error{context.report()};
  }
  // Shared by the readBundle calls, so a scene listed twice is refused, whether across bundles or
  // within one; bundleOfScene therefore has one answer.
  std::set<std::string> seenScenes;
  for (const auto& [key, value] : document.items()) {
    auto scope = context.at(key);
    if (key != "bundles") {
      context.fail("unknown key \"" + key + "\" (expected \"bundles\")");
      continue;
    }
    if (!value.is_object()) {
      context.fail("expected an object of bundles by name");
      continue;
    }
    for (const auto& [name, bundle] : value.items()) {
      auto item = context.at(name);
      if (!isValidBundleName(name)) {
        context.fail("\"" + name +
                     "\" is not a valid bundle name (lower-case letters, digits, '_', '-', '.')");
        continue;
      }
      readBundle(bundle, manifest.bundles[name], context, seenScenes);
    }
  }
  // Checked only after the loops, so that problems in later bundles are reported too. An object
  // with no keys passes and gives no bundles.
  if (!context.ok()) return Error{context.report()};
  return manifest;
}

Result<BundleManifest> readBundleManifest(const std::filesystem::path& storyRoot) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a bundles.json that is a dangling link still goes
  // to readStoryFile instead of passing for a story without bundles.
  if (!std::filesystem::exists(
          std::filesystem::symlink_status(storyRoot / kBundleManifestFile, ec)))
    return BundleManifest{};
  auto text = readStoryFile(storyRoot, kBundleManifestFile, kBundleManifestLimit);
  if (!text) return text.error();
  return parseBundleManifest(text.value(), kBundleManifestFile);
}

std::string bundleManifestText(const BundleManifest& manifest) {
  // Starts as an object because a default json value is null: with no bundles this must write {},
  // which parseBundleManifest accepts, where null would be refused.
  nlohmann::json bundles = nlohmann::json::object();
  for (const auto& [name, bundle] : manifest.bundles) {
    nlohmann::json variants = nlohmann::json::object();
    for (const auto& [variantName, variant] : bundle.variants)
      variants[variantName] = {
          {"url", variant.url}, {"size", variant.size}, {"sha256", variant.sha256}};
    bundles[name] = {{"scenes", bundle.scenes}, {"variants", variants}};
  }
  return nlohmann::json{{"bundles", bundles}}.dump(2) + "\n";
}

}  // namespace engine
