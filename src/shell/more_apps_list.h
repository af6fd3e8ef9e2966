#pragma once

// The more-apps list the publisher site serves: a JSON object with one member per app of the
// publisher, named by the app's key; this app reads the array under its own key, one object
// per promoted app with the string members "appID", "imageURL", "androidStorePageURL" and
// "trailerURL" (other members are ignored).

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace more_apps_list {

// More entries than a panel can show make the list count as broken.
inline constexpr std::size_t kMaxEntries = 100;
inline constexpr const char* kEntryMembers[] = {"appID", "imageURL", "androidStorePageURL",
                                                "trailerURL"};

// What is wrong with `document` as a list for the app `appKey`, naming the place
// ("/quillhop/2/imageURL is a number, not a string"); empty when it is a good list.
std::string problem(const nlohmann::json& document, std::string_view appKey);

// The list's address: the story setting "moreAppsListUrl" when it is given, else `path` on
// the publisher site (https://<publisherHost><path>); empty without either.
std::string address(const engine::World& world, std::string_view path);

}  // namespace more_apps_list
