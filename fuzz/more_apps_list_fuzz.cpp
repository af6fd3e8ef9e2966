// A downloaded more-apps list of any bytes is either refused with a reason or a list whose
// every entry has its four string members.

#include <cstdlib>
#include <string>

#include "engine/resources/story_json.h"
#include "fuzz_target.h"
#include "shell/more_apps.h"
#include "shell/more_apps_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > FileDownloader::MAX_JSON_BYTES) return 0;
  auto document = engine::parseJsonFile(fuzz::asText(data, size), "moreApps.json");
  if (!document) return 0;
  if (!more_apps_list::problem(document.value(), MoreApps::APP_KEY).empty()) return 0;
  for (const nlohmann::json& entry : document.value().at(MoreApps::APP_KEY))
    for (const char* member : more_apps_list::kEntryMembers)
      if (!entry.at(member).is_string()) std::abort();
  return 0;
}
