/*
 * Reads the app's settings, checks them and opens outbound links. A validator registered during
 * static initialisation hands the manifest's settings to checkSettings, which appends one problem
 * for each bad value and passes over keys it does not know. At run time an unset setting becomes
 * an empty address, and openLink turns that into a warning instead of a browser call.
 */
#include "shell/shell_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/base/quoted.h"
#include "engine/device/url_opener.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/story/story.h"
#include "engine/trace/trace.h"

namespace shell_settings {
namespace {

// Takes a bare host only: a scheme, a port or a path fails because ':' and '/' are outside the
// allowed set.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.' ||
      host.back() == '.')
    return false;
  // The parameter is unsigned char because isalnum is undefined for negative values, which the
  // bytes of non-ASCII text can be.
  return std::all_of(host.begin(), host.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '.'; });
}

std::string checkAddress(const std::string& url) {
  if (engine::Status checked = engine::checkBrowserUrl(url); !checked) return checked.message();
  return {};
}

// Initialising this constant is what registers the validator; its value is not read.
const bool kRegistered = engine::registerStoryValidator(
    "app settings", [](const std::filesystem::path& storyRoot, std::vector<std::string>& errors) {
      std::vector<std::string> ignored;
      auto manifest = engine::readStoryManifest(storyRoot, ignored);
      if (!manifest) return;  // the manifest's own problems are reported by the story check
      const auto& settings = manifest.value().settings;
      checkSettings(engine::kManifestFile, {settings.begin(), settings.end()}, errors);
    });

}  // namespace

std::string setting(const engine::World& world, const std::string& key) {
  return world.setting(key);
}

std::string publisherPage(const engine::World& world, std::string_view path) {
  const std::string host = setting(world, kPublisherHost);
  if (host.empty()) return {};
  return "https://" + host + std::string(path);
}

void checkSettings(const std::string& file,
                   const std::vector<std::pair<std::string, std::string>>& settings,
                   std::vector<std::string>& problems) {
  for (const auto& [key, value] : settings) {
    const std::string place = file + ": /settings/" + key + ": ";
    if (key == kStoreEdition) {
      if (value != "google" && value != "amazon")
        problems.push_back(place + "expected \"google\" or \"amazon\", not " +
                           engine::quoted(value));
    } else if (key == kPublisherHost) {
      // A host given as an empty string is a problem here, while a key left out is not looked at.
      if (!isHostName(value))
        problems.push_back(place + "expected a host name (letters, digits, '-' and '.'), not " +
                           engine::quoted(value));
    } else if (key == kSealPageUrl || key == kSocialPageUrl || key == kMoreAppsListUrl) {
      if (const std::string fault = checkAddress(value); !fault.empty())
        problems.push_back(place + fault);
    }
  }
}

}  // namespace shell_settings

void openLink(engine::Runtime& runtime, std::string_view linkName, const std::string& url) {
  const std::string name(linkName);
  if (url.empty()) {
    runtime.log().warning("The link " + engine::quoted(name) + " has no address; nothing opened");
    return;
  }
  if (engine::Status opened = runtime.platform().browser().open(url); !opened) {
    runtime.log().warning("The link " + engine::quoted(name) +
                          " opened nothing: " + opened.message());
    return;
  }
  if (runtime.trace().enabled()) runtime.trace().record("link", {{"link", name}, {"url", url}});
}
