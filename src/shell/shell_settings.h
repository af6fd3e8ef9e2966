#pragma once

// The app's build settings, kept in story.json's "settings":
//   "storeEdition"   "google" (the default) or "amazon": which app store the build is for
//   "publisherHost"  the publisher site's host name; its pages are https://<host><path>
//   "sealPageUrl"    the whole http(s) address of the certification seal page
//   "socialPageUrl"  the whole http(s) address of the publisher's social-media page
//   "moreAppsListUrl" the whole http(s) address of the more-apps list; without it the list
//                    is https://<publisherHost>/moreapps/moreApps.json
// Each is checked when the story opens; a setting that is not given leaves its links
// opening nothing (a warning names the link).

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
class World;
}  // namespace engine

namespace shell_settings {

inline constexpr const char* kStoreEdition = "storeEdition";
inline constexpr const char* kPublisherHost = "publisherHost";
inline constexpr const char* kSealPageUrl = "sealPageUrl";
inline constexpr const char* kSocialPageUrl = "socialPageUrl";
inline constexpr const char* kMoreAppsListUrl = "moreAppsListUrl";

// The setting of the story `world` plays; empty when it is not set.
std::string setting(const engine::World& world, const std::string& key);

// The address of a page of the publisher site ("/contact-us"); empty without a host.
std::string publisherPage(const engine::World& world, std::string_view path);

// The problems of the settings, one "<file>: /settings/<key>: <message>" each.
void checkSettings(const std::string& file,
                   const std::vector<std::pair<std::string, std::string>>& settings,
                   std::vector<std::string>& problems);

}  // namespace shell_settings

// Opens an outbound address in the system's browser or store app, for the link named
// `linkName`. An empty address or one that is not http or https opens nothing and logs a
// warning naming the link; so does one the platform refuses. An opened link is traced
// ("link"), all in the run of `runtime`. Addresses go to the platform as they are, never
// through a shell.
void openLink(engine::Runtime& runtime, std::string_view linkName, const std::string& url);
